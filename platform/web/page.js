// The page's half of the browser host (page_bridge.cpp calls these): the
// canvas and the picture on it, the waits that yield to the browser, the
// keys and the pointer, full screen and screenshots, and the program's end.
// Runs inside the program's module, so the program's exports (_vorky_*) and
// memory (HEAPU8) are at hand; names.js, settings.js, touch.js, audio.js,
// storage.js and words.js come before it, replay.js (the replay's controls,
// practice, the splits) after it.

var VorkyPage = {
  canvas: null,
  context: null,
  sized: false,  // the program knows the canvas's size
  channel: null,
  wakeFn: null,
  wakeOnInput: false,
  graphics: false,
  capture: null,
  pointer: null,  // the last pointer event's id, and the buttons it held
  buttons: 0,
  ended: false,
  begun: false,  // a stage has begun
  shots: 0,
  lastError: '',  // the program's last line on stderr

  el: function (id) { return document.getElementById(id); },

  start: function () {
    var P = VorkyPage;
    P.canvas = P.el('screen');
    P.context = P.canvas.getContext('2d', { alpha: false });
    P.channel = new MessageChannel();
    P.channel.port1.onmessage = function () { if (P.wakeFn) P.wakeFn(); };

    window.addEventListener('keydown', P.onKeyDown, true);
    P.canvas.addEventListener('pointerdown', P.onPointerDown);
    window.addEventListener('pointermove', P.onPointer);
    window.addEventListener('pointerup', P.onPointer);
    P.canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    P.canvas.addEventListener('lostpointercapture', function () { P.capture = null; });
    window.addEventListener('blur', function () { P.buttons = 0; _vorky_focus_lost(); });
    window.addEventListener('resize', P.layout);
    // The page's own parts may change the picture's room too (the settings opened).
    if (window.ResizeObserver) new ResizeObserver(function () { P.layout(); }).observe(P.el('stage'));
    document.addEventListener('fullscreenchange', P.layout);
    window.addEventListener('pagehide', P.onPageHide);

    P.el('shot').addEventListener('click', function (e) { e.target.blur(); P.screenshot(); });
    P.el('full').addEventListener('click', function (e) { e.target.blur(); P.toggleFullscreen(); });
    P.el('again').addEventListener('click', function () { location.href = P.addressWithout(); });
    if (!P.el('stage').requestFullscreen) P.el('full').hidden = true;
    if (/iPhone|iPad|iPod/.test(navigator.userAgent) || (navigator.maxTouchPoints > 1 && /Mac/.test(navigator.platform)))
      document.body.classList.add('ios');
    VorkyAudio.start();
    VorkyStorage.start();
    VorkySettings.startBox();
    VorkyVolume.start();
    VorkyTouch.start();
    VorkyPractice.start();
    P.el('loading').hidden = true;
    P.layout();
    P.measureRefresh();
  },

  // What the game waits for from the keyboard (0 nothing, 1 the keys
  // named, with what each does, 2 a line): the page offers keys, a touch
  // screen its keyboard for a line.
  wants: function (what, keys, meanings) { VorkyTouch.wants(what, keys, meanings); },

  // A key as the keyboard gives it; true when the game takes it.
  sendKey: function (key, code, shift) {
    var P = VorkyPage;
    if (P.ended) return false;
    stringToUTF8(key, _vorky_key_buffer(), 64);
    stringToUTF8(code, _vorky_code_buffer(), 64);
    var taken = _vorky_key_down(0, 0, shift ? 1 : 0, 0, 0) !== 0;
    if (taken) P.inputCame();
    return taken;
  },

  // The pointer at (x, y) on the canvas's box r, and the mouse's buttons.
  sendPointer: function (x, y, r) {
    _vorky_pointer(Math.floor(x), Math.floor(y), Math.round(r.width), Math.round(r.height), VorkyPage.buttons);
  },

  // The page's address without the options the program refused: those it
  // does not know, and those its message names (all, when it names none).
  addressWithout: function () {
    var P = VorkyPage;
    var parts = location.search.replace(/^\?/, '').split('&').filter(function (p) { return p !== ''; });
    if (window.vorkyExitCode === 2) {
      var known = parts.filter(function (p) { return VorkyNames.OPTIONS.indexOf(p.split('=')[0]) >= 0; });
      if (known.length === parts.length)
        known = known.filter(function (p) { return P.lastError.indexOf(p.split('=')[0]) < 0; });
      if (known.length === parts.length) known = [];
      parts = known;
    }
    return location.pathname + (parts.length ? '?' + parts.join('&') : '');
  },

  // The display's refresh interval, from a few animation frames: the
  // program shows at most one frame each.
  measureRefresh: function () {
    var times = [];
    var tick = function (t) {
      times.push(t);
      if (times.length < 13) { requestAnimationFrame(tick); return; }
      var gaps = [];
      for (var i = 1; i < times.length; ++i) gaps.push(times[i] - times[i - 1]);
      gaps.sort(function (a, b) { return a - b; });
      _vorky_refresh_interval(Math.round(gaps[gaps.length >> 1] * 1000));
    };
    requestAnimationFrame(tick);
  },

  // The whole-number scale that fits, in the screen's own pixels: the
  // canvas has as many, and the program scales the picture onto them.
  layout: function () {
    var P = VorkyPage;
    var stage = P.el('stage');
    var ratio = window.devicePixelRatio || 1;
    var placed = _vorky_place_picture(Math.floor(stage.clientWidth * ratio), Math.floor(stage.clientHeight * ratio));
    var w = HEAP32[(placed >> 2) + 2], h = HEAP32[(placed >> 2) + 3];
    P.canvas.style.width = (w / ratio) + 'px';
    P.canvas.style.height = (h / ratio) + 'px';
    if (P.canvas.width !== w || P.canvas.height !== h || !P.sized) {
      P.sized = true;
      P.canvas.width = w;
      P.canvas.height = h;
      _vorky_canvas_resized(w, h);
    }
  },

  // Unwinds to the browser; back after timeoutMs (none when negative), at
  // once (bit 1: after the browser's own work), or at the next input (bit 2).
  wait: function (timeoutMs, wakeOn) {
    return Asyncify.handleSleep(function (wakeUp) {
      var P = VorkyPage;
      var timer = 0;
      var done = false;
      P.wakeOnInput = (wakeOn & 2) !== 0;
      P.wakeFn = function () {
        if (done) return;
        done = true;
        P.wakeFn = null;
        P.wakeOnInput = false;
        if (timer) clearTimeout(timer);
        wakeUp();
      };
      if (wakeOn & 1) P.channel.port2.postMessage(0);
      if (timeoutMs >= 0) timer = setTimeout(P.wakeFn, timeoutMs);
    });
  },

  inputCame: function () {
    var P = VorkyPage;
    if (P.wakeOnInput) P.channel.port2.postMessage(0);
  },

  // The program's icon (size x size pixels in the canvas's byte order) as the tab's.
  setIcon: function (pixels, size) {
    var c = document.createElement('canvas');
    c.width = c.height = size;
    c.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, size * size * 4), size, size), 0, 0);
    VorkyPage.el('icon').href = c.toDataURL('image/png');
  },

  // The region (x, y, w, h) of the canvas's pixels, `width` a row.
  present: function (pixels, width, x, y, w, h) {
    var P = VorkyPage;
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels + y * width * 4, h * width * 4);
    P.context.putImageData(new ImageData(bytes, width, h), 0, y, x, 0, w, h);
    if (!window.vorkyFirstFrame) {
      window.vorkyFirstFrame = performance.now();
      // The offline copy is made once the title is up, not while it starts
      // (its worker takes a third of a cold start's time on two cores).
      if ('serviceWorker' in navigator) setTimeout(function () { navigator.serviceWorker.register('sw.js').catch(function () {}); }, 0);
    }
  },

  // During a stage the canvas holds the pointer; the text screens let go.
  setGraphics: function (graphics) {
    var P = VorkyPage;
    P.graphics = graphics;
    (window.vorkyModeChanges = window.vorkyModeChanges || []).push([performance.now(), graphics]);
    P.canvas.classList.toggle('stage', graphics);
    document.body.classList.toggle('driving', graphics);
    // The first screen's words are for before the first stage.
    if (graphics && !P.begun) {
      P.begun = true;
      document.body.classList.add('begun');
    }
    if (graphics && P.buttons !== 0) P.holdPointer(P.pointer);
    if (!graphics && P.capture !== null) {
      try { P.canvas.releasePointerCapture(P.capture); } catch (e) {}
      P.capture = null;
    }
  },

  // Paused: the tab's title says so, and the page how to go on.
  setPaused: function (paused) {
    var P = VorkyPage;
    document.title = paused ? 'Vorky \u2014 paused' : 'Vorky';
    if (paused) P.say(VorkyWords.w('paused'));
    else if (P.el('status').textContent === VorkyWords.w('paused')) P.say('');
  },

  onKeyDown: function (e) {
    var P = VorkyPage;
    if (P.ended || e.isComposing) return;
    if (e.target && e.target.tagName === 'INPUT') return;
    stringToUTF8(e.key || '', _vorky_key_buffer(), 64);
    stringToUTF8(e.code || '', _vorky_code_buffer(), 64);
    var altGraph = e.getModifierState ? e.getModifierState('AltGraph') : false;
    var what = _vorky_key_down(e.ctrlKey ? 1 : 0, e.altKey ? 1 : 0, e.shiftKey ? 1 : 0, altGraph ? 1 : 0,
                               e.repeat ? 1 : 0);
    if (what === 0) return;
    e.preventDefault();
    e.stopPropagation();
    if (what === 2 && !e.repeat) P.toggleFullscreen();
    else if (what === 3 && !e.repeat) P.screenshot();
    else P.inputCame();
  },

  // The mouse and the pen; fingers are touch.js's.
  onPointer: function (e) {
    var P = VorkyPage;
    if (e.pointerType === 'touch') return;
    P.pointer = e.pointerId;
    P.buttons = e.buttons;
    var r = P.canvas.getBoundingClientRect();
    P.sendPointer(e.clientX - r.left, e.clientY - r.top, r);
  },

  onPointerDown: function (e) {
    var P = VorkyPage;
    if (e.pointerType === 'touch') return;
    P.onPointer(e);
    e.preventDefault();
    // A press holds the pointer from the start, on any screen: a capture
    // first asked when a stage begins can fail in Chromium once the page's
    // text has changed meanwhile (the screen reader's words).
    if (!P.ended) P.holdPointer(e.pointerId);
    P.inputCame();
  },

  // The canvas keeps a pressed pointer until it is let go, wherever it goes.
  holdPointer: function (id) {
    var P = VorkyPage;
    try { P.canvas.setPointerCapture(id); P.capture = id; } catch (err) {}
  },

  // Closing or reloading the tab ends the game as closing the window does:
  // the game runs to its end (saving the list) before the page goes.
  onPageHide: function () {
    var P = VorkyPage;
    if (P.ended) return;
    VorkyStorage.pageClosing();
    _vorky_page_closing();
    if (P.wakeFn) P.wakeFn();
  },

  finish: function (code) {
    var P = VorkyPage;
    P.ended = true;
    P.setGraphics(false);
    console.log('vorky: the program ended with exit code ' + code);
    window.vorkyExitCode = code;
    window.vorkyEndedAt = performance.now();
    // As a game says it; the exit code for those who ask, and the
    // program's own line when it stopped on an error.
    P.el('ended-words').textContent = VorkyWords.w(code !== 0 ? 'stopped' : VorkyRuns.isReplay ? 'watched' : 'thanks');
    if (!VorkyRuns.isReplay) P.el('again').textContent = VorkyWords.w(code === 0 ? 'again' : 'startAgain');
    P.el('code').textContent = '(' + VorkyWords.w('exitCode', code) + ')';
    P.el('error').textContent = code !== 0 ? P.lastError : '';
    P.el('ended').hidden = false;
    VorkyTouch.show();
  },

  // The picture alone; on a touch screen the whole page, with its keys.
  toggleFullscreen: function () {
    var whole = VorkyTouch.on ? document.documentElement : VorkyPage.el('stage');
    if (document.fullscreenElement) document.exitFullscreen();
    else if (whole.requestFullscreen) whole.requestFullscreen().catch(function () {});
  },

  save: function (blob, name) {
    var a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(a.href); }, 10000);
  },

  screenshot: function () {
    var P = VorkyPage;
    var n = ++P.shots;
    P.canvas.toBlob(function (blob) { if (blob) P.save(blob, 'vorky-' + String(n).padStart(4, '0') + '.png'); }, 'image/png');
  },

  // The recording as far as it goes, as a download.
  offerRecording: function (file) {
    var P = VorkyPage;
    var link = P.el('recording');
    link.hidden = false;
    link.addEventListener('click', function (e) {
      e.preventDefault();
      P.save(new Blob([FS.readFile(file)], { type: 'text/plain' }), file);
    });
  },

  say: function (text) { VorkyPage.el('status').textContent = text; },

  // The file the player chose in a file field, of at most maxBytes: its
  // bytes to use(bytes, file), or the line why not to say(text); what is
  // the page's word for what the file should be ('aList', 'aRecording').
  readChosen: function (e, maxBytes, what, say, use) {
    var W = VorkyWords;
    var file = e.target.files && e.target.files[0];
    e.target.value = '';
    if (!file) return;
    if (file.size > maxBytes) { say(W.w('tooLarge', file.name, W.w(what), VorkyPage.mebibytes(maxBytes))); return; }
    file.arrayBuffer().then(function (buffer) { use(new Uint8Array(buffer), file); },
                            function () { say(W.w('unreadable', file.name)); });
  },

  // A size in bytes as the page says it: "64 KiB", "4 MiB".
  mebibytes: function (bytes) { return bytes >= 1 << 20 ? (bytes >> 20) + ' MiB' : (bytes >> 10) + ' KiB'; },
};
