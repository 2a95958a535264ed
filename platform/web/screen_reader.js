// The page's screen reader: the text screen mirrored in words that
// assistive technology reads, and a live region that says what changed (a
// new screen whole; rows that grew, such as the countdown's steps or a
// typed name, only by what they gained). During a stage nothing is said:
// its title and countdown come before it, its result after it. The
// program hands over the screen's words (page_bridge.cpp) whenever they
// change. Also the labels of the canvas and the page's controls.

var VorkyReader = {
  rows: [],
  mirror: null,
  live: null,

  LABELS: {
    screen: 'Vorky. The keys: U, T and L at the title, 1, 2 or 3 for the processor, Esc after a stage ' +
      'and at the list; the mouse buttons steer. What the screen says is read out.',
    mirror: 'The text screen',
    upload: 'A list file to load',
  },

  el: function (id) { return document.getElementById(id); },

  start: function () {
    var R = VorkyReader;
    var style = document.createElement('style');
    style.textContent =
      '.vorky-reader { position: absolute; width: 1px; height: 1px; margin: -1px; padding: 0; border: 0;' +
      ' overflow: hidden; clip: rect(0 0 0 0); white-space: pre-line; }';
    document.head.appendChild(style);

    R.mirror = document.createElement('div');
    R.mirror.id = 'reader-screen';
    R.mirror.className = 'vorky-reader';
    R.mirror.setAttribute('role', 'region');
    R.mirror.setAttribute('aria-label', R.LABELS.mirror);
    R.live = document.createElement('div');
    R.live.id = 'reader-live';
    R.live.className = 'vorky-reader';
    R.live.setAttribute('aria-live', 'polite');
    R.live.setAttribute('aria-atomic', 'true');
    // Inside the page's one landmark, as all of its content is.
    var main = document.querySelector('main') || document.body;
    main.appendChild(R.mirror);
    main.appendChild(R.live);

    // The canvas takes the game's keys itself: an application, named and
    // described by the words on its screen.
    var screen = R.el('screen');
    if (screen) {
      screen.setAttribute('role', 'application');
      screen.setAttribute('aria-label', R.LABELS.screen);
      screen.setAttribute('aria-describedby', R.mirror.id);
    }
    var upload = R.el('upload-file');
    if (upload) upload.setAttribute('aria-label', R.LABELS.upload);
    var ended = R.el('ended');
    if (ended) ended.setAttribute('role', 'alert');
    R.setLanguage('fi');
  },

  // The screens' language, as the program was told it ("fi", "en").
  setLanguage: function (code) {
    var R = VorkyReader;
    if (!R.live) return;
    R.mirror.lang = code;
    R.live.lang = code;
    var screen = R.el('screen');
    if (screen) screen.lang = 'en';  // its label is in English
  },

  // The text screen's rows, '\n' between them.
  screen: function (words) {
    var R = VorkyReader;
    if (!R.live) return;
    var rows = words === '' ? [] : words.split('\n');
    var said = R.changes(R.rows, rows);
    R.rows = rows;
    R.mirror.textContent = words;
    if (said.length > 0) R.live.textContent = said.join('\n');
  },

  // What is new in `rows` after `before`: the rows' growth when every row
  // before is where it was with only text added, else the screen whole.
  // Rows without a letter or a digit (the title's line of asterisks) say
  // nothing.
  changes: function (before, rows) {
    var grew = before.length > 0 && before.length <= rows.length;
    for (var i = 0; grew && i < before.length; ++i) grew = rows[i].indexOf(before[i]) === 0;
    var said = [];
    for (var j = 0; j < rows.length; ++j) {
      var part = grew && j < before.length ? rows[j].substring(before[j].length) : rows[j];
      if (/[\p{L}\p{N}]/u.test(part)) said.push(part.trim());
    }
    return said;
  },
};

if (typeof document !== 'undefined' && document.getElementById('screen')) VorkyReader.start();
