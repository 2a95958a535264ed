// Everything the page keeps in the browser's storage goes through here: the
// program's files that outlive the page (the list, its kept runs and the
// practice's bests, under "vorky:NAME", a byte a character; storage.cpp
// calls these) and the page's settings ("vorky:setting:NAME", settings.js);
// and the list carried to and from the player's disk by the links among the
// page's controls.
//
// Every access is guarded: a browser that refuses its storage (a getter
// that throws, as with storage blocked) or has no room leaves a page that
// plays on and says what it could not keep; this visit holds what the
// browser would not. A key is the page's only when it names the list, a run
// of the program's naming in the runs' folder, a practice's best or a
// setting: any other key is another's, never read, written or dropped. The list's save is one step
// across the page's tabs, under a Web Lock: the lock, the stored files into
// the program's, the program's save, what it wrote stored, the lock let go.

var VorkyStorage = {
  PREFIX: 'vorky:',
  RUN: /^run_-?\d{1,5}_(?:[0-9a-f]{2}){0,15}_[0-9a-f]{16}\.txt$/,
  SETTING: /^setting:[a-z][a-z0-9-]*$/,
  LIST_MAX_BYTES: 65536,
  LOCK_LINGER_MS: 250,
  skipSave: false,   // a list loaded from the disk is not saved over
  area: undefined,   // the browser's storage, null when it refuses it
  memory: {},        // what this visit holds that the browser would not take
  restored: {},      // the practice's bests as they were restored
  closing: false,    // the tab is going: nothing may wait
  lockWake: null,    // ends the wait for the lock
  release: null,     // lets the lock go

  el: function (id) { return document.getElementById(id); },

  start: function () {
    var S = VorkyStorage;
    S.el('download').addEventListener('click', function (e) { e.preventDefault(); S.downloadList(); });
    S.el('upload').addEventListener('click', function (e) { e.preventDefault(); S.el('upload-file').click(); });
    S.el('upload-file').addEventListener('change', S.onUpload);
    if (!S.browserStorage()) {
      VorkyPage.say(VorkyWords.w('noStorage', VorkyWords.w('download')));
    }
  },

  browserStorage: function () {
    var S = VorkyStorage;
    if (S.area === undefined) {
      try {
        S.area = window.localStorage;
        S.area.getItem(S.PREFIX);
      } catch (e) {
        S.area = null;
      }
    }
    return S.area;
  },

  // Whether NAME (a key without the prefix) is the page's own.
  ours: function (name) {
    var folder = VorkyNames.RUNS_FOLDER + '/';
    if (name.indexOf(folder) === 0) return VorkyStorage.RUN.test(name.slice(folder.length));
    return name === VorkyNames.LIST_FILE || VorkyNames.PRACTICE_FILES.indexOf(name) >= 0 || VorkyStorage.SETTING.test(name);
  },
  // A key's value, or null.
  get: function (name) {
    var S = VorkyStorage, area = S.browserStorage();
    if (!S.ours(name)) return null;
    if (Object.prototype.hasOwnProperty.call(S.memory, name)) return S.memory[name];
    try { return area ? area.getItem(S.PREFIX + name) : null; } catch (e) { return null; }
  },
  // False when the browser would not keep it (this visit still has it).
  set: function (name, value) {
    var S = VorkyStorage, area = S.browserStorage();
    if (!S.ours(name)) return false;
    try {
      area.setItem(S.PREFIX + name, value);
      delete S.memory[name];
      return true;
    } catch (e) {
      S.memory[name] = value;
      return false;
    }
  },
  remove: function (name) {
    var S = VorkyStorage, area = S.browserStorage();
    if (!S.ours(name)) return;
    delete S.memory[name];
    try { if (area) area.removeItem(S.PREFIX + name); } catch (e) {}
  },
  // The page's keys of a folder's files, "FOLDER/FILE".
  stored: function (folder) {
    var S = VorkyStorage, area = S.browserStorage(), names = Object.keys(S.memory);
    try {
      for (var i = 0; area && i < area.length; ++i) {
        var key = area.key(i);
        if (key.indexOf(S.PREFIX) === 0) names.push(key.slice(S.PREFIX.length));
      }
    } catch (e) {}
    return names.filter(function (name, i) {
      return name.indexOf(folder + '/') === 0 && S.ours(name) && names.indexOf(name) === i;
    });
  },

  bytesOf: function (s) {
    var bytes = new Uint8Array(s.length);
    for (var i = 0; i < s.length; ++i) bytes[i] = s.charCodeAt(i) & 255;
    return bytes;
  },
  textOf: function (bytes) {
    var s = '';
    for (var i = 0; i < bytes.length; i += 8192) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    return s;
  },

  // The page's files of a folder in the program's files, "FOLDER/FILE".
  present: function (folder) {
    try {
      return FS.readdir(folder).filter(function (f) { return VorkyStorage.ours(folder + '/' + f); })
        .map(function (f) { return folder + '/' + f; });
    } catch (e) {
      return [];
    }
  },
  restoreFile: function (name) {
    var s = VorkyStorage.get(name);
    try {
      if (s === null) FS.unlink(name);
      else FS.writeFile(name, VorkyStorage.bytesOf(s));
    } catch (e) {}
    return s;
  },
  // The list, its runs and the practice's bests as the browser holds them
  // now, into the program's files; the runs exactly: a run another tab
  // dropped goes here too.
  restore: function () {
    var S = VorkyStorage, folder = VorkyNames.RUNS_FOLDER;
    S.restoreFile(VorkyNames.LIST_FILE);
    var kept = S.stored(folder);
    if (kept.length > 0) try { FS.mkdir(folder); } catch (e) {}
    S.present(folder).forEach(function (name) { if (kept.indexOf(name) < 0) FS.unlink(name); });
    kept.forEach(S.restoreFile);
    try { FS.mkdir(VorkyNames.PRACTICE_FOLDER); } catch (e) {}
    VorkyNames.PRACTICE_FILES.forEach(function (name) { S.restored[name] = S.restoreFile(name); });
  },
  // The practice's bests this program drove, into the browser's storage
  // (those it did not are left as another tab may have stored them).
  persistPractice: function () {
    var S = VorkyStorage;
    VorkyNames.PRACTICE_FILES.forEach(function (name) {
      var s = null;
      try { s = S.textOf(FS.readFile(name)); } catch (e) {}
      if (s === null || s === S.restored[name]) return;
      if (S.set(name, s)) S.restored[name] = s;
      else VorkyPage.say(VorkyWords.w('notStored', name));
    });
  },

  // What the program's save wrote, into the browser's storage, and the runs
  // no entry has any more dropped from it. Bit 0: the list was not stored
  // (the player gets it as a download); bit 1: a run was not (its file goes
  // from the program's files too, so that its entry shows without it).
  persist: function () {
    var S = VorkyStorage, list = VorkyNames.LIST_FILE, folder = VorkyNames.RUNS_FOLDER, result = 0;
    if (S.skipSave) return 0;
    var bytes = null;
    try { bytes = FS.readFile(list); } catch (e) {}
    if (bytes && !S.set(list, S.textOf(bytes))) {
      result |= 1;
      S.refused(bytes);
    }
    var present = S.present(folder);
    present.forEach(function (name) {
      if (S.set(name, S.textOf(FS.readFile(name)))) return;
      S.remove(name);
      FS.unlink(name);
      result |= 2;
    });
    S.stored(folder).forEach(function (name) { if (present.indexOf(name) < 0) S.remove(name); });
    return result;
  },

  // The list the browser would not store: the player is told on the page,
  // and gets the bytes as a download at once, and again from the link.
  refused: function (bytes) {
    var name = VorkyNames.LIST_FILE;
    VorkyPage.say(VorkyWords.w('listDownloaded', name));
    VorkyPage.save(new Blob([bytes], { type: 'application/octet-stream' }), name);
  },

  // The list's lock across the page's tabs (Web Locks), waited for before
  // the save reads the stored list: 1 when held, 0 when the save goes on
  // without it (no Web Locks here, or a closing tab, which cannot wait), -1
  // when another tab held it past the patience.
  lock: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      var S = VorkyStorage;
      if (S.closing || S.skipSave || !navigator.locks) { wakeUp(0); return; }
      var timer = setTimeout(function () { S.lockWake(-1); }, VorkyNames.LOCK_PATIENCE_MS);
      S.lockWake = function (held) {
        S.lockWake = null;
        clearTimeout(timer);
        wakeUp(held);
      };
      navigator.locks.request(S.PREFIX + VorkyNames.LIST_FILE, function () {
        if (!S.lockWake) return null;  // given up: let go at once
        return new Promise(function (release) {
          S.release = release;
          S.lockWake(1);
        });
      }).catch(function () { if (S.lockWake) S.lockWake(0); });
    });
  },
  // Let go a moment after the writes: another tab's copy of the storage
  // learns of them on its own way, which may be slower than the lock's.
  unlock: function () {
    var S = VorkyStorage;
    if (S.release) setTimeout(S.release, S.LOCK_LINGER_MS);
    S.release = null;
  },
  // The tab is closing: its save goes on at once, with what it has.
  pageClosing: function () {
    var S = VorkyStorage;
    S.closing = true;
    if (S.lockWake) S.lockWake(0);
  },

  downloadList: function () {
    var S = VorkyStorage, name = VorkyNames.LIST_FILE;
    // The list as it stands now, as the program last told it.
    var s = VorkyRuns.listNow !== null ? VorkyRuns.listNow : S.get(name);
    if (s === null) { VorkyPage.say(VorkyWords.w('noListYet')); return; }
    VorkyPage.save(new Blob([S.bytesOf(s)], { type: 'application/octet-stream' }), name);
  },

  // A list from the player's disk replaces the stored one, and the program
  // starts again with it; the game in progress is not saved over it.
  onUpload: function (e) {
    var S = VorkyStorage;
    VorkyPage.readChosen(e, S.LIST_MAX_BYTES, 'aList', VorkyPage.say,
                         function (bytes) {
      if (!S.set(VorkyNames.LIST_FILE, S.textOf(bytes))) { VorkyPage.say(VorkyWords.w('listNotStored')); return; }
      S.skipSave = true;
      location.reload();
    });
  },
};
