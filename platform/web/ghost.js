// The page's ghost controls (page_bridge.cpp calls these): the Ghost box that
// shows and hides it, remembered in the browser's storage, and "Race a
// recording…", which puts a recording from the player's disk in the
// program's files for the program to race from the next stage on.

var VorkyGhost = {
  STORAGE_KEY: 'vorky:ghost',
  FILE: 'vorky-ghost.txt',
  MAX_BYTES: 64 << 20,

  el: function (id) { return document.getElementById(id); },

  remembered: function () {
    try { return localStorage.getItem(VorkyGhost.STORAGE_KEY); } catch (e) { return null; }
  },
  remember: function (on) {
    try { localStorage.setItem(VorkyGhost.STORAGE_KEY, on ? '1' : '0'); } catch (e) { /* not kept */ }
  },

  // The program has a ghost; ON when the address asked for it. Otherwise the
  // player's last choice holds.
  start: function (on) {
    var G = VorkyGhost;
    var box = G.el('ghost');
    if (!box) return;
    if (!on && G.remembered() === '1') on = true;
    box.checked = on;
    _vorky_ghost_show(on ? 1 : 0);
    G.el('ghost-control').hidden = false;
    box.addEventListener('change', function () {
      box.blur();
      _vorky_ghost_show(box.checked ? 1 : 0);
      G.remember(box.checked);
    });
    G.el('ghost-race').addEventListener('click', function (e) { e.preventDefault(); G.el('ghost-file').click(); });
    G.el('ghost-file').addEventListener('change', G.onChosen);
  },

  // Ctrl+F9 switched it.
  shown: function (on) {
    var box = VorkyGhost.el('ghost');
    if (box) box.checked = on;
    VorkyGhost.remember(on);
  },

  say: function (text) { VorkyGhost.el('ghost-note').textContent = text; },

  onChosen: function (e) {
    var G = VorkyGhost;
    var file = e.target.files && e.target.files[0];
    e.target.value = '';
    if (!file) return;
    if (file.size > G.MAX_BYTES) { G.say(file.name + ' is no recording: it is larger than 64 MiB.'); return; }
    file.arrayBuffer().then(function (buffer) {
      FS.writeFile(G.FILE, new Uint8Array(buffer));
      var said = UTF8ToString(_vorky_ghost_chosen());
      if (said) { G.say(file.name + ' is no recording of a game: ' + said); return; }
      G.say('Racing ' + file.name + ' from the next stage on.');
      var box = G.el('ghost');
      if (!box.checked) { box.checked = true; _vorky_ghost_show(1); G.remember(true); }
    }, function () { G.say('Could not read ' + file.name + '.'); });
  },
};
