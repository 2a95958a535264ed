// The page's volume slider, beside the other controls under the canvas (the
// page's own sound button mutes). It sets the program's volume as the
// window's keys do (Ctrl+F6, Ctrl+F7, Ctrl+F8, which work here too), and the
// program tells it back what it is, whichever way it changed; what changed
// also shows over the canvas.
var VorkyVolume = {
  slider: null,
  muted: false,

  make: function () {
    var V = VorkyVolume;
    if (V.slider) return;
    var help = document.getElementById('help');
    if (!help) return;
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
    var mute = document.getElementById('mute');
    if (mute && mute.parentNode) mute.parentNode.insertBefore(V.slider, mute.nextSibling);
    else help.appendChild(V.slider);
    // Sound starts with a gesture: this is one too. The keys go back to the
    // canvas afterwards.
    V.slider.addEventListener('input', function () {
      if (typeof VorkyPage !== 'undefined') VorkyPage.startAudio();
      _vorky_set_volume(Number(V.slider.value));
    });
    V.slider.addEventListener('change', function (e) { e.target.blur(); });
  },

  // From the program: the volume and whether the sound is off.
  show: function (volume, muted) {
    var V = VorkyVolume;
    V.make();
    V.muted = muted;
    if (V.slider) V.slider.value = String(volume);
    if (typeof VorkyPage !== 'undefined' && VorkyPage.showMute && document.getElementById('mute')) VorkyPage.showMute(muted);
    // The page's setting follows the keys, so that its button turns the
    // sound the other way next (it comes back here with the same value).
    if (typeof VorkySettings !== 'undefined' && VorkySettings.get('mute') !== muted) VorkySettings.set('mute', muted);
  },
};
