// The page's ghost controls (page_bridge.cpp calls these): the Ghost box that
// shows and hides it, remembered as the `ghost` setting (settings.js), and
// "Race a recording…", which puts a recording from the player's disk in the
// program's files for the program to race from the next stage on.

var VorkyGhost = {
  MAX_BYTES: 64 << 20,

  el: function (id) { return document.getElementById(id); },

  // The program has a ghost; ON when the address asked for it. Otherwise the
  // player's last choice (the `ghost` setting) holds.
  start: function (on) {
    var G = VorkyGhost;
    var box = G.el('ghost');
    if (!box) return;
    VorkySettings.bind(box, 'ghost');
    if (on) box.checked = true;
    _vorky_ghost_show(box.checked ? 1 : 0);
    VorkySettings.on('ghost', function (shown) { _vorky_ghost_show(shown ? 1 : 0); });
    box.addEventListener('change', function () { box.blur(); });
    G.el('ghost-control').hidden = false;
    G.el('ghost-race').addEventListener('click', function (e) { e.preventDefault(); G.el('ghost-file').click(); });
    G.el('ghost-file').addEventListener('change', G.onChosen);
  },

  // Ctrl+F9 switched it.
  shown: function (on) { VorkySettings.set('ghost', on); },

  say: function (text) { VorkyGhost.el('ghost-note').textContent = text; },

  onChosen: function (e) {
    var G = VorkyGhost;
    VorkyPage.readChosen(e, G.MAX_BYTES, 'aRecording', G.say, function (bytes, file) {
      FS.writeFile(VorkyNames.GHOST_FILE, bytes);
      var said = UTF8ToString(_vorky_ghost_chosen());
      if (said) { G.say(VorkyWords.w('noGame', file.name, said)); return; }
      G.say(VorkyWords.w('racing', file.name));
      VorkySettings.set('ghost', true);
    });
  },
};
