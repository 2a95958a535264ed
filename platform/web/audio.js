// The page's sound: Web Audio plays the samples the program renders for
// the game's tone (_vorky_render_audio). Browsers start sound only after a
// key, a click or a touch, and some phones only inside one: each of these,
// anywhere on the page, tries again until the sound runs, and the page says
// so until then.

var VorkyAudio = {
  context: null,
  node: null,

  start: function () {
    ['keydown', 'pointerdown', 'touchstart', 'touchend', 'pointerup', 'click'].forEach(function (type) {
      window.addEventListener(type, VorkyAudio.resume, true);
    });
  },

  resume: function () {
    var A = VorkyAudio;
    if (A.context) {
      if (A.context.state !== 'running' && A.context.resume) A.context.resume().catch(function () {});
      return;
    }
    // Safari's ring/silent switch mutes Web Audio unless the page plays as media.
    if (navigator.audioSession) try { navigator.audioSession.type = 'playback'; } catch (e) {}
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    var audio = new Context();
    var node = audio.createScriptProcessor(1024, 0, 1);
    node.onaudioprocess = function (e) {
      var out = e.outputBuffer.getChannelData(0);
      var n = out.length;
      var buffer = _vorky_audio_buffer(n);
      _vorky_render_audio(buffer, n, audio.sampleRate);
      out.set(HEAPF32.subarray(buffer >> 2, (buffer >> 2) + n));
    };
    node.connect(audio.destination);
    A.context = audio;
    A.node = node;
    // The note's room stays, so that nothing moves under the pointer.
    var note = function () { document.getElementById('sound-note').classList.toggle('gone', audio.state === 'running'); };
    audio.onstatechange = note;
    if (audio.resume) audio.resume().then(note, note);
  },
};
