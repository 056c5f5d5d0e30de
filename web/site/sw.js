// Keeps Gavel playable offline: on install it stores every file of this
// build in a cache named after the build, and answers the page's requests
// from that cache first. A new build has a new name, so the browser installs
// it beside the old one. It takes over only once no page of the old build is
// open (no skipWaiting): a page must never load gavel.js of one build and
// gavel.wasm of another. Then older caches are deleted.
'use strict';

var CACHE = 'gavel-@VERSION@';
var FILES = @FILES@;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES);
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (key) {
      return key.indexOf('gavel-') === 0 && key !== CACHE;
    }).map(function (key) {
      return caches.delete(key);
    }));
  }).then(function () {
    return self.clients.claim();
  }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    // Query strings are debug switches, not different files.
    return cache.match(request, { ignoreSearch: true }).then(function (hit) {
      return hit || fetch(request);
    });
  }));
});
