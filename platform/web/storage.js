// The program's files that outlive the page (storage.cpp and runs_page.cpp
// call these): the list and its kept runs, kept in the browser's storage
// under "vorky:NAME", a byte a character; and the list carried to and from
// the player's disk by the links among the page's controls.

var VorkyStorage = {
  PREFIX: 'vorky:',
  LIST_MAX_BYTES: 65536,
  skipSave: false,  // a list loaded from the disk is not saved over
  listSeen: null,   // the stored list as this tab last read or wrote it
  unstored: null,   // the list the browser would not store, for the download link

  el: function (id) { return document.getElementById(id); },

  start: function () {
    var S = VorkyStorage;
    // Another tab's save comes at once.
    window.addEventListener('storage', function (e) {
      if (e.key === S.PREFIX + VorkyNames.LIST_FILE) S.takeStoredList();
    });
    S.el('download').addEventListener('click', function (e) { e.preventDefault(); S.downloadList(); });
    S.el('upload').addEventListener('click', function (e) { e.preventDefault(); S.el('upload-file').click(); });
    S.el('upload-file').addEventListener('change', S.onUpload);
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

  // A stored file's bytes as a string, or null.
  stored: function (name) {
    try { return localStorage.getItem(VorkyStorage.PREFIX + name); } catch (e) { return null; }
  },
  size: function (name) {
    var s = VorkyStorage.stored(name);
    return s === null ? -1 : s.length;
  },
  read: function (name, out) {
    var s = VorkyStorage.stored(name);
    if (name === VorkyNames.LIST_FILE) VorkyStorage.listSeen = s;
    HEAPU8.set(VorkyStorage.bytesOf(s), out);
  },
  storeBytes: function (name, bytes) {
    var s = VorkyStorage.textOf(bytes);
    try { localStorage.setItem(VorkyStorage.PREFIX + name, s); } catch (e) { return 0; }
    if (name === VorkyNames.LIST_FILE) VorkyStorage.listSeen = s;
    return 1;
  },
  write: function (name, bytes, size) {
    if (VorkyStorage.skipSave) return 1;
    return VorkyStorage.storeBytes(name, HEAPU8.subarray(bytes, bytes + size));
  },

  // The browser would not store the file (storage disabled or full): the
  // player is told on the page, and gets the bytes as a download at once,
  // and again from the link.
  refused: function (name, bytes, size) {
    var copy = new Uint8Array(HEAPU8.subarray(bytes, bytes + size));
    if (name === VorkyNames.LIST_FILE) VorkyStorage.unstored = copy;
    VorkyPage.say('The browser would not store ' + name + ' (its storage is disabled or full): it is saved as a ' +
                  'download instead; keep it, and load it here next time.');
    VorkyPage.save(new Blob([copy], { type: 'application/octet-stream' }), name);
  },

  // Another tab may have stored the list since this one read it: the
  // program's copy takes the stored bytes, so that its save, which reads
  // the file again, places this game's entries into that list. Read again
  // at each key (the quit key among them) and when the tab closes.
  takeStoredList: function () {
    var S = VorkyStorage;
    if (VorkyPage.ended || S.skipSave) return;
    var s = S.stored(VorkyNames.LIST_FILE);
    if (s === null || s === S.listSeen) return;
    S.listSeen = s;
    try { FS.writeFile(VorkyNames.LIST_FILE, S.bytesOf(s)); } catch (e) {}
    // The other tab's kept runs with it, so that its entries keep them.
    S.restoreFolder(VorkyNames.RUNS_FOLDER);
  },

  // A folder's files in the storage, under the list's prefix.
  storedNames: function (folder) {
    var names = [], prefix = VorkyStorage.PREFIX + folder + '/';
    try {
      for (var i = 0; i < localStorage.length; ++i) {
        var key = localStorage.key(i);
        if (key.indexOf(prefix) === 0) names.push(key.slice(VorkyStorage.PREFIX.length));
      }
    } catch (e) {}
    return names;
  },
  restoreFolder: function (folder) {
    var S = VorkyStorage;
    var names = S.storedNames(folder);
    if (names.length === 0) return;
    try { FS.mkdir(folder); } catch (e) {}
    names.forEach(function (name) { FS.writeFile(name, S.bytesOf(S.stored(name))); });
  },
  // The folder's files stored, and those no longer there dropped.
  persistFolder: function (folder) {
    var S = VorkyStorage;
    if (S.skipSave) return;
    var present = {};
    try {
      FS.readdir(folder).forEach(function (file) {
        if (file === '.' || file === '..' || file.charAt(0) === '.') return;
        present[folder + '/' + file] = true;
        S.storeBytes(folder + '/' + file, FS.readFile(folder + '/' + file));
      });
    } catch (e) {}
    S.storedNames(folder).forEach(function (name) {
      if (!present[name]) try { localStorage.removeItem(S.PREFIX + name); } catch (e) {}
    });
  },

  downloadList: function () {
    var S = VorkyStorage, name = VorkyNames.LIST_FILE;
    var save = function (bytes) { VorkyPage.save(new Blob([bytes], { type: 'application/octet-stream' }), name); };
    if (S.unstored) { save(S.unstored); return; }
    // The list as it stands now, as the program last told it.
    var s = VorkyRuns.listNow !== null ? VorkyRuns.listNow : S.stored(name);
    if (s === null) { VorkyPage.say('No list yet: it is saved when the program ends.'); return; }
    save(S.bytesOf(s));
  },

  // A list from the player's disk replaces the stored one, and the program
  // starts again with it; the game in progress is not saved over it.
  onUpload: function (e) {
    var S = VorkyStorage;
    VorkyPage.readChosen(e, S.LIST_MAX_BYTES, 'is not a list file: it is larger than 64 KiB.', VorkyPage.say,
                         function (bytes) {
      if (!S.storeBytes(VorkyNames.LIST_FILE, bytes)) { VorkyPage.say('The browser would not store the list.'); return; }
      S.skipSave = true;
      location.reload();
    });
  },
};
