// Keeps build @VERSION@ of the page playable offline. Every file of a build is cached together
// under the build's own name, and the game's files carry the version in theirs, so a page is
// never served half from one build and half from another.
'use strict';
const CACHE = 'starbore-@VERSION@';
const FILES = [
  './',
  './index.html',
  './manifest.webmanifest',
  './icon-192.png',
  './icon-512.png',
@GAME_FILES@];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

// Older builds' caches go once this one is in charge.
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
                      .then((names) => Promise.all(names.filter((name) => name.startsWith('starbore-') && name !== CACHE)
                                                       .map((name) => caches.delete(name))))
                      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin)
    return;
  if (request.mode === 'navigate') {
    // The newest page while online, so an update arrives; this build's page offline.
    event.respondWith(fetch(request).catch(() => caches.match('./index.html', {cacheName: CACHE})));
    return;
  }
  event.respondWith(caches.match(request).then((cached) => cached || fetch(request)));
});
