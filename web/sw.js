// Keeps the page playable offline. The cache is named after this build's content: a new build gets a
// new cache on its first visit, and the old one is deleted once the new one is complete.
const CACHE = 'toyring-@VERSION@';
const FILES = [@FILE_LIST@];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('toyring-') && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// The network first, so that a visit online always plays the newest build (the browser's own cache
// keeps that cheap), and the cached copy when the network or the server is gone.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  event.respondWith(
    fetch(request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          caches.open(CACHE).then((cache) => cache.put(request, copy));
        }
        return response;
      })
      .catch(() => caches.open(CACHE).then((cache) => cache.match(request, { ignoreSearch: true }))
        .then((cached) => cached || Response.error())));
});
