// The page's service worker: it keeps the page's files in a cache named
// after the program's version, so that after one visit the page starts and
// plays with no network. The network comes first while there is one (a new
// version's files replace the old at once), the cache when there is none.
// A new version's worker deletes the old caches; the list and the settings
// live in the page's storage, not here, and stay.
var CACHE = 'vorky-@VORKY_SITE_VERSION@';
var FILES = ['./', 'vorky.js', 'vorky.wasm', 'manifest.webmanifest', 'icon-192.png'];

self.addEventListener('install', function (e) {
  e.waitUntil(caches.open(CACHE).then(function (cache) {
    // The browser's own cache may serve them: the visit has just loaded them.
    return cache.addAll(FILES);
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (e) {
  e.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) { return k.indexOf('vorky-') === 0 && k !== CACHE; })
      .map(function (k) { return caches.delete(k); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (e) {
  var request = e.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  // Every address of the page (its options included) is the one page.
  var key = request.mode === 'navigate' && /\/(index\.html)?$/.test(new URL(request.url).pathname) ? './' : request;
  e.respondWith(fetch(request).then(function (response) {
    // The worker is kept until the copy is stored: a worker stopped
    // meanwhile would leave the offline page without it.
    if (response.ok) {
      var copy = response.clone();
      e.waitUntil(caches.open(CACHE).then(function (cache) { return cache.put(key, copy); }));
    }
    return response;
  }, function () {
    return caches.open(CACHE).then(function (cache) { return cache.match(key, { ignoreSearch: true }); })
      .then(function (cached) { return cached || Response.error(); });
  }));
});
