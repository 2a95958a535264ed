// The page's half of the kept runs (runs_page.cpp calls these): the ten
// best beside the picture, each with a button that plays its run and one
// that shares it as a link (#run=..., the recording deflated by the
// browser's CompressionStream and written in base64url) through the
// device's share sheet or the clipboard; the run just driven shared the
// same way; a run that came in the address or was dropped onto the page,
// with whose it is. (storage.js keeps the runs' files in the browser's
// storage beside the list.) Runs inside the program's module, as page.js
// does.

var VorkyRuns = {
  MARK: '#run=',
  RUN_MAX_BYTES: VorkyNames.LINK_RUN_MAX_BYTES,
  listNow: null,   // the list's file as it stands now, a byte a character
  entries: [],
  building: null,
  lastRun: '',
  isReplay: false,

  el: function (id) { return document.getElementById(id); },

  // Bytes to and from base64url without padding.
  toBase64url: function (bytes) {
    return btoa(VorkyStorage.textOf(bytes)).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  },
  fromBase64url: function (text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) throw new Error('not base64url');
    return VorkyStorage.bytesOf(atob(text.replace(/-/g, '+').replace(/_/g, '/') + '==='.slice((text.length + 3) % 4)));
  },
  piped: function (bytes, stream) {
    return new Response(new Blob([bytes]).stream().pipeThrough(stream)).arrayBuffer().then(function (b) {
      return new Uint8Array(b);
    });
  },
  // The fragment for a recording's text.
  encode: function (text) {
    var R = VorkyRuns;
    return R.piped(new TextEncoder().encode(text), new CompressionStream('deflate')).then(function (packed) {
      return R.MARK + R.toBase64url(packed);
    });
  },
  // The recording's bytes a fragment carries, inflated as a stream and no
  // further than the cap a link has: rejects with the reason when it is
  // damaged or larger.
  decode: function (fragment) {
    var R = VorkyRuns, parts = [], size = 0;
    return Promise.resolve().then(function () {
      if (fragment.length > VorkyNames.LINK_MAX_CHARS) throw new Error(R.larger());
      var inflated = new Blob([R.fromBase64url(fragment)]).stream().pipeThrough(new DecompressionStream('deflate'));
      var reader = inflated.getReader();
      var more = function () {
        return reader.read().then(function (got) {
          if (got.done) return;
          size += got.value.length;
          if (size > R.RUN_MAX_BYTES) {
            reader.cancel().catch(function () {});
            throw new Error(R.larger());
          }
          parts.push(got.value);
          return more();
        });
      };
      return more();
    }).then(function () {
      if (size === 0) throw new Error('no run');
      return new Blob(parts).arrayBuffer();
    }).then(function (b) { return new Uint8Array(b); });
  },
  larger: function () { return VorkyWords.w('linkTooLarge', VorkyPage.mebibytes(VorkyRuns.RUN_MAX_BYTES)); },
  link: function (fragment) { return location.origin + location.pathname + location.search + fragment; },

  // Plays a recording's text in the page: the page opens its link.
  play: function (text) {
    VorkyRuns.encode(text).then(function (fragment) {
      location.hash = fragment;
      location.reload();
    });
  },

  // The list and its runs from the program: begin, an entry each, end.
  begin: function (list, size) {
    VorkyRuns.building = { list: VorkyStorage.textOf(HEAPU8.subarray(list, list + size)), entries: [] };
  },
  entry: function (name, points, run, verdict) {
    VorkyRuns.building.entries.push({ name: name, points: points, run: run, verdict: verdict });
  },
  end: function (run) {
    var R = VorkyRuns;
    R.listNow = R.building.list;
    R.entries = R.building.entries;
    R.building = null;
    if (run) R.lastRun = run;
    window.vorkyListChanges = (window.vorkyListChanges || 0) + 1;
    R.render();
  },

  render: function () {
    var R = VorkyRuns, W = VorkyWords;
    var p = R.el('runs');
    if (!p) return;
    p.hidden = false;
    R.el('runs-title').textContent = W.w('best') + (R.isReplay ? ' ' + W.w('yours') : '');
    var list = p.querySelector('ol');
    list.textContent = '';
    if (R.entries.length === 0) {
      var none = document.createElement('li');
      none.className = 'empty';
      none.textContent = W.w('noOne');
      list.appendChild(none);
    }
    var lastIsKept = false;
    R.entries.forEach(function (e, i) {
      var row = document.createElement('li');
      row.className = 'run-entry';
      row.appendChild(document.createTextNode((i + 1) + '. ' + e.name.trim() + ' ' + e.points + ' '));
      // Its run replayed drives it (a check mark), or does not (a cross, and
      // why), or was too long to check within the bound (a question mark).
      var mark = document.createElement('span');
      var TOO_LONG = 'too long to check';
      var unchecked = e.verdict.indexOf(TOO_LONG) === 0;
      var kind = e.verdict === 'verified' ? 'verified' : unchecked ? 'unchecked' : 'differs';
      mark.className = 'verdict ' + kind;
      mark.textContent = { verified: '\u2713 ', unchecked: '? ', differs: e.verdict ? '\u2717 ' : '' }[kind];
      mark.title = unchecked ? W.w('unchecked') + e.verdict.slice(TOO_LONG.length) : e.verdict || W.w('noRunKept');
      row.appendChild(mark);
      row.appendChild(R.button('watch', e.run ? W.w('watch') : W.w('noRun'), !e.run, function () { R.play(e.run); }));
      if (e.run) row.appendChild(R.button('share', W.w('share'), false, function () { R.share(e.run, e.name.trim(), e.points); }));
      lastIsKept = lastIsKept || (e.run !== '' && e.run === R.lastRun);
      list.appendChild(row);
    });
    // The run just driven, placed on the list or not, can be shared too.
    var last = R.el('share-last');
    if (last) last.remove();
    if (R.lastRun && !lastIsKept && !R.isReplay) {
      last = R.button('share', W.w('shareLast'), false, function () { R.share(R.lastRun, '', 0); });
      last.id = 'share-last';
      p.insertBefore(last, R.el('share-note'));
    }
  },

  button: function (kind, text, disabled, act) {
    var b = document.createElement('button');
    b.className = kind;
    b.textContent = text;
    b.disabled = disabled;
    b.addEventListener('click', function (ev) { ev.currentTarget.blur(); act(); });
    return b;
  },

  // A run's link to the device's share sheet where it has one, else to the
  // clipboard; either way the link shows in the panel, said to be copied.
  share: function (run, name, points) {
    var R = VorkyRuns, W = VorkyWords;
    R.encode(run).then(function (fragment) {
      var url = R.link(fragment);
      var text = name ? W.w('shareText', name, points) : W.w('shareRun');
      if (navigator.share) {
        navigator.share({ title: 'Vorky', text: text, url: url }).then(function () { R.shown(url, ''); }, function (e) {
          // The player closed the sheet; anything else, and the clipboard has it.
          if (e && e.name === 'AbortError') R.shown(url, '');
          else R.copy(url);
        });
      } else {
        R.copy(url);
      }
    });
  },
  copy: function (url) {
    var R = VorkyRuns;
    var copied = navigator.clipboard ? navigator.clipboard.writeText(url) : Promise.reject(new Error('no clipboard'));
    copied.then(function () { R.shown(url, VorkyWords.w('copied')); },
                function () { R.shown(url, VorkyWords.w('copyThis')); });
  },
  shown: function (url, note) {
    var R = VorkyRuns;
    var out = R.el('share-link');
    out.value = url;
    out.hidden = false;
    out.select();
    R.el('share-note').textContent = note;
    window.vorkyShared = (window.vorkyShared || 0) + 1;
  },

  // The program plays a run (NAME's, of POINTS, where it placed): the page
  // says whose it is, and its end offers a game of the player's own.
  replaying: function (name, points) {
    var R = VorkyRuns, W = VorkyWords;
    R.isReplay = true;
    document.body.classList.add('replay');
    var banner = R.el('banner');
    banner.textContent = name ? W.w('watching', name, points) : W.w('watchingRun');
    banner.hidden = false;
    var again = R.el('again');
    again.textContent = W.w('ownGame');
    again.addEventListener('click', function () {
      history.replaceState(null, '', location.pathname + location.search);
    }, true);
  },

  // A recording dropped onto the page plays as a link would.
  onDrop: function (e) {
    var R = VorkyRuns;
    e.preventDefault();
    var file = e.dataTransfer && e.dataTransfer.files && e.dataTransfer.files[0];
    if (!file) return;
    if (file.size > R.RUN_MAX_BYTES) {
      VorkyPage.say(VorkyWords.w('tooLarge', file.name, VorkyWords.w('aRecording'), VorkyPage.mebibytes(R.RUN_MAX_BYTES)));
      return;
    }
    file.text().then(R.play, function () { VorkyPage.say(VorkyWords.w('unreadable', file.name)); });
  },
};

window.addEventListener('dragover', function (e) { e.preventDefault(); });
window.addEventListener('drop', VorkyRuns.onDrop);

// A run in the address is unpacked into a file before the program starts;
// a damaged one is told in one line, and the page is the game as ever.
Module.preRun = [].concat(Module.preRun || []);
Module.preRun.push(function () {
  var hash = location.hash;
  if (hash.indexOf(VorkyRuns.MARK) !== 0) return;
  addRunDependency(VorkyNames.SHARED_RUN_FILE);
  VorkyRuns.decode(hash.slice(VorkyRuns.MARK.length)).then(function (bytes) {
    FS.writeFile(VorkyNames.SHARED_RUN_FILE, bytes);
  }, function (e) {
    window.vorkyBadLink = true;
    var why = e.message === VorkyRuns.larger() ? e.message : VorkyWords.w('cut');
    VorkyPage.say(VorkyWords.w('damaged', why));
  }).then(function () { removeRunDependency(VorkyNames.SHARED_RUN_FILE); });
});
