// The page's sound controls: a mute button and a volume slider beside the
// other controls under the canvas. They set the program's volume as the
// window's keys do (Ctrl+F6, Ctrl+F7, Ctrl+F8, which work here too), and the
// program tells them back what it is, whichever way it changed; what changed
// also shows over the canvas.
var VorkyVolume = {
  button: null,
  slider: null,
  muted: false,

  make: function () {
    var V = VorkyVolume;
    if (V.button) return;
    var help = document.getElementById('help');
    if (!help) return;
    var box = document.createElement('span');
    box.id = 'sound';
    V.button = document.createElement('button');
    V.button.id = 'mute';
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
    box.appendChild(V.button);
    box.appendChild(document.createTextNode(' '));
    box.appendChild(V.slider);
    help.insertBefore(box, document.getElementById('sound-note'));
    // Sound starts with a gesture: these are gestures too. The keys go back
    // to the canvas afterwards.
    V.button.addEventListener('click', function (e) {
      if (typeof VorkyPage !== 'undefined') VorkyPage.startAudio();
      _vorky_set_muted(V.muted ? 0 : 1);
      e.target.blur();
    });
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
    if (!V.button) return;
    V.muted = muted;
    V.slider.value = String(volume);
    V.button.textContent = muted ? 'Sound on' : 'Sound off';
    V.button.title = (muted ? 'Turn the sound on' : 'Turn the sound off') + ' (Ctrl+F6)';
    V.button.setAttribute('aria-pressed', muted ? 'true' : 'false');
  },
};
