// Keeps the page playable offline. The cache is named after this build's content: a new build gets a
// new cache on its first visit, and the old one is deleted once the new one is complete.
const CACHE = 'toyring-@VERSION@';
const FILES = [@FILE_LIST@];
// How long a visit waits for the network before it starts from the cached copy: a connection that
// stalls, rather than fails, must not hold the start until the browser gives up on it.
const PATIENCE_MS = 3000;
// Set once a request has waited that long in vain, until the network answers again: the requests that
// follow start from the cache at once rather than each waiting its turn.
let stalled = false;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('toyring-') && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// The network's answer, kept in the cache once it is complete and good.
function fromNetwork(request) {
  return fetch(request).then((response) => {
    stalled = false;
    if (response.ok) {
      const copy = response.clone();
      return caches.open(CACHE).then((cache) => cache.put(request, copy)).then(() => response, () => response);
    }
    return response;
  });
}

function fromCache(request) {
  return caches.open(CACHE).then((cache) => cache.match(request, { ignoreSearch: true }));
}

// The network first, so that a visit online plays the newest build (the browser's own cache keeps that
// cheap); the cached copy when the network fails or has not answered in PATIENCE_MS, while the
// network's answer, should it still come, refreshes the cache for the next visit. With nothing cached
// the network is waited for after all.
async function respond(request, network) {
  const late = new Promise((resolve) => setTimeout(resolve, stalled ? 0 : PATIENCE_MS, 'late'));
  const answer = await Promise.race([network, late]).catch(() => null);
  if (answer === 'late') {
    stalled = true;
  } else if (answer) {
    return answer;
  }
  const cached = await fromCache(request);
  return cached || network;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  const network = fromNetwork(request);
  event.waitUntil(network.catch(() => {}));
  event.respondWith(respond(request, network));
});
