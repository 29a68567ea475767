// The web folder's service worker: it keeps the folder's own files, and nothing else, so that
// the page installed from a static host opens offline. It sees no answer: the page sends none
// anywhere, and only these files are ever put in its cache. make_page.mjs fills in the cache's
// name and the list of files.
const cacheName = "@CACHE@";
const files = ["@FILES@"];
const urls = new Set(files.map((file) => new URL(file, self.registration.scope).href));

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files))
    .then(() => self.skipWaiting()));
});

// The caches of this folder's older pages go; those of anything else on the host stay.
self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith("vantorel-") && name !== cacheName)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The folder's files from the cache, the network only for what is missing; any other request
// is left to the browser, untouched and unkept.
self.addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  url.search = "";
  url.hash = "";
  if (event.request.method !== "GET" || !urls.has(url.href)) return;
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(url.href))
    .then((kept) => kept ?? fetch(event.request)));
});
