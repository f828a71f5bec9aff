// Keeps the page's files so that, after one visit, the game loads and plays
// without the network. The build stamps the version and the file list; a new
// build therefore installs afresh and drops the old copy.
'use strict';
var version = '@VERSION@';
var files = [@FILES@];
var cacheName = 'gulpniks-' + version;

self.addEventListener('install', function (e) {
  // Past the HTTP cache: a server that sends no Cache-Control lets the
  // browser keep the old build's files there.
  var fresh = files.map(function (f) { return new Request(f, { cache: 'reload' }); });
  e.waitUntil(caches.open(cacheName).then(function (c) { return c.addAll(fresh); })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (e) {
  e.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) {
      return n.indexOf('gulpniks-') === 0 && n !== cacheName;
    }).map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

// The page's own files from the copy (the page whatever its query); anything
// else, such as a test script, from the network.
self.addEventListener('fetch', function (e) {
  if (e.request.method !== 'GET') return;
  var url = new URL(e.request.url);
  if (url.origin !== location.origin) return;
  e.respondWith(caches.open(cacheName).then(function (c) {
    return c.match(e.request, { ignoreSearch: e.request.mode === 'navigate' })
      .then(function (hit) { return hit || fetch(e.request); });
  }));
});
