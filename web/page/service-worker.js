// SPDX-License-Identifier: BSD-3-Clause
// Keeps the site's files so that both pages, once opened, work without a
// network. Every request of the site is answered from the network when it
// answers, and the copy kept is brought up to date; without a network the
// copy kept answers.
'use strict';

const CACHE = 'workbenches-v1';
const SITE_FILES = [
  './', 'index.html', 'zentrel.html', 'zentrel.js', 'zentrel-worker.js', 'zentrel-worker.wasm',
  'vorlix.html', 'vorlix.js', 'vorlix.wasm', 'zentrel.svg', 'zentrel-256.png', 'vorlix.svg',
  'manifest.webmanifest',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(SITE_FILES))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(CACHE).then((cache) => cache.put(request, copy));
    }
    return response;
  }).catch(() => caches.match(request, {ignoreSearch: true})));
});
