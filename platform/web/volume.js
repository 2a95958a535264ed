// The page's sound controls among its others: the Sound button, which mutes
// and unmutes at once and is remembered as the `mute` setting, and the
// volume slider beside it. They set the program's sound as the window's
// keys do (Ctrl+F6, Ctrl+F7, Ctrl+F8, which work here too), and the program
// tells them back what it is, whichever way it changed; what changed also
// shows over the canvas.

var VorkyVolume = {
  slider: null,
  muted: false,

  el: function (id) { return document.getElementById(id); },

  start: function () {
    var V = VorkyVolume;
    V.el('mute').addEventListener('click', function (e) {
      e.target.blur();
      VorkySettings.set('mute', !VorkySettings.get('mute'));
    });
    VorkySettings.on('mute', function (mute) { V.showMute(mute); _vorky_set_mute(mute ? 1 : 0); });
    V.showMute(VorkySettings.get('mute') || /(^|[?&])mute(&|=|$)/.test(location.search));
  },

  showMute: function (mute) {
    var button = VorkyVolume.el('mute');
    button.textContent = mute ? 'Sound off' : 'Sound on';
    button.setAttribute('aria-pressed', mute ? 'true' : 'false');
  },

  make: function () {
    var V = VorkyVolume;
    if (V.slider) return;
    V.slider = document.createElement('input');
    V.slider.id = 'volume';
    V.slider.type = 'range';
    V.slider.min = '0';
    V.slider.max = '100';
    V.slider.step = '10';
    V.slider.title = 'Volume (Ctrl+F7 / Ctrl+F8)';
    V.slider.setAttribute('aria-label', 'Volume');
    V.slider.style.verticalAlign = 'middle';
    V.slider.style.width = '6em';
    var mute = V.el('mute');
    mute.parentNode.insertBefore(V.slider, mute.nextSibling);
    // Sound starts with a gesture (audio.js): this is one too. The keys go
    // back to the canvas afterwards.
    V.slider.addEventListener('input', function () { _vorky_set_volume(Number(V.slider.value)); });
    V.slider.addEventListener('change', function (e) { e.target.blur(); });
  },

  // From the program: the volume and whether the sound is off.
  show: function (volume, muted) {
    var V = VorkyVolume;
    V.make();
    V.muted = muted;
    V.slider.value = String(volume);
    V.showMute(muted);
    // The page's setting follows the keys, so that its button turns the
    // sound the other way next (it comes back here with the same value).
    if (VorkySettings.get('mute') !== muted) VorkySettings.set('mute', muted);
  },
};
