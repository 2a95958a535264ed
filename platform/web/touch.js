// The page's keys and fingers. Keys stand in for the keys the text screen
// in front of the player names, each with what it does (in the screens'
// language and the page's); on a touch screen fingers on the picture are
// the mouse buttons, and so, on a phone held upright during a stage, are
// the two steering pads below it; a text field brings up the device's own
// keyboard for a typed line (the name). The page turns to touch at its
// first touch, or at once where the device's main pointer is a finger.

var VorkyTouch = {
  on: false,
  fingers: {},      // touch identifier -> the button it holds (1 left, 2 right)
  buttons: 0,       // the buttons the fingers hold
  wanted: 0,        // what the game waits for: 0 nothing, 1 the keys named, 2 a line
  keys: '',
  meanings: [],     // for each key, what it does in each of VorkyNames.LANGUAGES
  typed: '',        // the line as far as the text field has given it to the game

  // The keys as the page's key events name them, their caps, and the page's
  // word for what they do.
  NAMES: { '\x1b': ['Escape', 'Escape', 'Esc', 'esc'], '\r': ['Enter', 'Enter', 'Enter', 'enter'],
           '\b': ['Backspace', 'Backspace', '\u232b', 'backspace'] },

  start: function () {
    var T = VorkyTouch;
    var canvas = VorkyPage.canvas;
    ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function (type) {
      canvas.addEventListener(type, T.onTouch, { passive: false });
    });
    window.addEventListener('touchstart', function () { T.turnOn(); }, { capture: true, passive: true });
    document.addEventListener('contextmenu', function (e) { if (T.on && e.target.tagName !== 'A') e.preventDefault(); });
    var pads = VorkyPage.el('pads');
    ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function (type) {
      pads.addEventListener(type, T.onTouch, { passive: false });
    });
    var line = VorkyPage.el('line');
    line.addEventListener('input', T.onLineInput);
    line.addEventListener('keydown', T.onLineKey);
    VorkyPage.el('line-ok').addEventListener('click', T.lineDone);
    VorkyPage.el('keys').addEventListener('pointerdown', T.onKeyPress);
    // The click a tap makes would land on what lies under the finger once
    // the keys have changed.
    VorkyPage.el('keys').addEventListener('touchend', function (e) { e.preventDefault(); }, { passive: false });
    if (window.matchMedia && matchMedia('(pointer: coarse)').matches) T.turnOn();
  },

  turnOn: function () {
    var T = VorkyTouch;
    if (T.on) return;
    T.on = true;
    document.body.classList.add('touch');
    T.show();
  },

  // Each finger holds the button of the half of the picture (or of the
  // pads) it is on, and changes it when it slides across the middle.
  onTouch: function (e) {
    var T = VorkyTouch, P = VorkyPage;
    e.preventDefault();
    T.turnOn();
    var area = e.currentTarget.getBoundingClientRect();
    var r = P.canvas.getBoundingClientRect();
    var last = null;
    for (var i = 0; i < e.changedTouches.length; ++i) {
      var t = e.changedTouches[i];
      if (e.type === 'touchend' || e.type === 'touchcancel') delete T.fingers[t.identifier];
      else T.fingers[t.identifier] = t.clientX - area.left < area.width / 2 ? 1 : 2;
      last = t;
    }
    var buttons = 0;
    for (var id in T.fingers) buttons |= T.fingers[id];
    T.buttons = buttons;
    // The pads show what they hold.
    P.el('pad-left').classList.toggle('held', (buttons & 1) !== 0);
    P.el('pad-right').classList.toggle('held', (buttons & 2) !== 0);
    _vorky_touch(Math.floor(last.clientX - r.left), Math.floor(last.clientY - r.top), Math.round(r.width),
                 Math.round(r.height), buttons);
    if (e.type === 'touchstart') P.inputCame();
  },

  // What the game waits for, from the program.
  wants: function (what, keys, meanings) {
    var T = VorkyTouch;
    T.wanted = what;
    T.keys = keys;
    T.meanings = (meanings || '').split('\n').map(function (line) { return line.split('\t').slice(1); });
    if (what === 2) T.typed = '';
    T.show();
  },

  show: function () {
    var T = VorkyTouch, P = VorkyPage;
    var pad = P.el('keys'), line = P.el('line-entry'), field = P.el('line');
    var keys = T.wanted === 1 && !P.ended ? T.keys : '';
    var shown = keys + '\n' + T.meanings.join('\n');
    if (pad.dataset.shown !== shown) {
      pad.dataset.shown = shown;
      pad.textContent = '';
      for (var i = 0; i < keys.length; ++i) pad.appendChild(T.button(keys[i], T.meanings[i] || []));
    }
    pad.hidden = keys === '';
    var typing = T.on && T.wanted === 2 && !P.ended;
    line.hidden = !typing;
    if (typing && document.activeElement !== field) {
      field.value = T.typed;
      field.focus();
    }
    if (!typing && document.activeElement === field) field.blur();
  },

  // A key's button: its cap, and what it does in the screens' language and,
  // where it differs, in the page's ("Uusi peli · New game").
  button: function (key, meanings) {
    var W = VorkyWords, name = VorkyTouch.NAMES[key];
    var say = function (lang) {
      var text = name ? W.inLanguage(name[3], lang) : meanings[VorkyNames.LANGUAGES.indexOf(lang)] || '';
      return text.charAt(0).toUpperCase() + text.slice(1);
    };
    var words = [say(W.screens)];
    if (say(W.lang) !== words[0]) words.push(say(W.lang));
    words = words.filter(function (w) { return w !== ''; });
    var b = document.createElement('button');
    b.dataset.key = key;
    b.tabIndex = -1;
    var cap = document.createElement('span');
    cap.className = 'cap';
    cap.textContent = name ? name[2] : key;
    b.appendChild(cap);
    if (words.length) {
      var meaning = document.createElement('span');
      meaning.className = 'meaning';
      meaning.textContent = words.join(' \u00b7 ');
      b.appendChild(meaning);
    }
    return b;
  },

  onKeyPress: function (e) {
    var T = VorkyTouch;
    var b = e.target.closest && e.target.closest('button');
    var key = b && b.dataset.key;
    if (!key) return;
    e.preventDefault();
    T.type(key.toLowerCase());
  },

  // One key to the game, as the keyboard would give it (a capital with
  // Shift); true when the game takes it.
  type: function (ch) {
    var name = VorkyTouch.NAMES[ch];
    if (name) return VorkyPage.sendKey(name[0], name[1], false);
    return VorkyPage.sendKey(ch, '', /[A-Z]/.test(ch));
  },

  // The field holds the line the game has been given; what the device's
  // keyboard changes in it goes to the game as Backspaces and letters.
  onLineInput: function () {
    var T = VorkyTouch, field = VorkyPage.el('line');
    var now = field.value, had = T.typed;
    var same = 0;
    while (same < now.length && same < had.length && now[same] === had[same]) ++same;
    for (var i = had.length; i > same; --i) T.type('\b');
    var kept = had.substring(0, same);
    for (var j = same; j < now.length; ++j) {
      var ch = now[j];
      if (ch === '\n' || ch === '\r') continue;
      if (T.type(ch)) kept += ch;
    }
    T.typed = kept;
    if (field.value !== kept) field.value = kept;
  },

  onLineKey: function (e) {
    if (e.key === 'Enter') {
      e.preventDefault();
      VorkyTouch.lineDone();
    }
  },

  // Enter, or the field's OK button: the line is the game's.
  lineDone: function () {
    var T = VorkyTouch;
    T.type('\r');
    T.typed = '';
    VorkyPage.el('line').value = '';
  },
};
