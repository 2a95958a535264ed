// The page's replay controls (page_bridge.cpp calls these): while a replay
// plays (a link's run, a Watch button), buttons in the page's controls row
// pause it and go on, let one frame by, change its speed and jump between
// its stages, as the replay's keys do (Space or Pause, Right, Up, Down,
// Page Down, Page Up, Home); what each did shows over the picture.

var VorkyReplay = {
  // The buttons, in the order of the program's controls (ReplayControl).
  BUTTONS: ['replay-pause', 'replay-frame', 'replay-slower', 'replay-faster', 'replay-next-stage',
            'replay-stage-start', 'replay-from-start'],

  el: function (id) { return document.getElementById(id); },

  offer: function () {
    var Re = VorkyReplay;
    var row = Re.el('replay-controls');
    if (!row) return;
    row.hidden = false;
    Re.BUTTONS.forEach(function (id, control) {
      Re.el(id).addEventListener('click', function (e) {
        e.target.blur();
        _vorky_replay_control(control);
        VorkyPage.inputCame();
      });
    });
  },

  // The pause button says what it does next.
  paused: function (paused) {
    var b = VorkyReplay.el('replay-pause');
    if (b) b.textContent = VorkyWords.w(paused ? 'replayGoOn' : 'replayPause');
  },
};

// The splits at a stage's result, beside the picture while its screen
// stands (lines of text; none takes them away).
var VorkySplits = {
  show: function (lines) {
    var box = document.getElementById('splits');
    if (!box) return;
    box.textContent = lines.replace(/\n$/, '');
    box.hidden = lines === '';
  },
};

// Practice (the page's address says ?practice=N): a stage chosen and the
// button that practises it, and while practising, the stage's best drive
// to watch and the way back to a game.
var VorkyPractice = {
  el: function (id) { return document.getElementById(id); },

  // The page's address with practice=STAGE in place of any, or without it.
  address: function (stage) {
    var parts = location.search.replace(/^\?/, '').split('&').filter(function (p) {
      return p !== '' && p.split('=')[0] !== 'practice' && p.split('=')[0] !== 'processor';
    });
    if (stage) parts.push('practice=' + stage);
    return location.pathname + (parts.length ? '?' + parts.join('&') : '');
  },

  stage: function () {
    var m = /(?:^|[?&])practice=([1-5])(?:&|$)/.exec(location.search);
    return m ? Number(m[1]) : 0;
  },

  start: function () {
    var Pr = VorkyPractice;
    var choice = Pr.el('practice-stage');
    if (!choice) return;
    var now = Pr.stage();
    if (now) choice.value = String(now);
    Pr.el('practice').addEventListener('click', function () { location.href = Pr.address(choice.value); });
    if (!now) return;
    Pr.el('practice').textContent = VorkyWords.w('practiseAgain');
    Pr.el('practice-best').hidden = false;
    Pr.el('practice-leave').hidden = false;
    Pr.el('practice-leave').addEventListener('click', function () { location.href = Pr.address(0); });
    Pr.el('practice-best').addEventListener('click', function (e) {
      e.target.blur();
      var file = VorkyNames.PRACTICE_FILES[now - 1];
      var there = false;
      try { there = FS.analyzePath(file).exists; } catch (err) {}
      if (!there) { VorkyPage.say(VorkyWords.w('noBest', now)); return; }
      VorkyRuns.play(new TextDecoder().decode(FS.readFile(file)));
    });
  },
};
