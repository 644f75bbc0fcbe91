// SPDX-License-Identifier: GPL-2.0-or-later
// The page's worker: keeps every file of one build in a cache of its own,
// so that the game plays without a network after one visit. While there is
// a network it comes first, so a new build (and a test's own answers) is
// seen at once; the cache answers only a request the network fails.
// sw-build.js, written by the build, names the files and the build's
// version, a hash of their contents: a new build is a new worker, and its
// cache replaces the old one. The files it names `later` (the headless
// program, for scripts and replays) are kept only once the page has
// fetched them, so that no player fetches them for nothing.
'use strict';
importScripts('sw-build.js');
const build = self.karvoselBuild;
const scope = self.registration.scope;
// Caches belong to the whole site: the page's folder in the name keeps two
// copies of the game on one site from deleting each other's.
const PREFIX = 'karvosel ' + scope + ' ';
const CACHE = PREFIX + build.version;
const files = new Set([...build.files, ...build.later]);
const later = new Set(build.later);

self.addEventListener('install', (e) => {
  e.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Each file checked with the host, so that no older copy the browser
    // kept mixes into this build's, and yet one it has just loaded (the
    // first visit) is not sent again when the host can say so.
    await cache.addAll(build.files.map((f) => new Request(f, { cache: 'no-cache' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (e) => {
  e.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    }
    // The page of the first visit too, so that its Play again and its
    // demos come through here.
    await self.clients.claim();
  })());
});

// The kept file that answers a request, or null for one the worker leaves
// alone. A visit of the page's folder, with whatever parameters (the page
// reads them itself), is the page; any other file only by its plain name,
// so that a script, another data file or a file asked for with a query is
// never answered with a kept one.
function keptName(request) {
  if (request.method !== 'GET' || !request.url.startsWith(scope)) return null;
  const url = new URL(request.url);
  let name = url.pathname.slice(new URL(scope).pathname.length);
  try {
    name = decodeURIComponent(name);
  } catch (e) {
    return null;
  }
  if (request.mode === 'navigate' && (name === '' || name === 'index.html')) return 'index.html';
  return url.search === '' && files.has(name) ? name : null;
}

self.addEventListener('fetch', (e) => {
  const name = keptName(e.request);
  if (name === null) return;
  e.respondWith(fetch(e.request).then((response) => {
    // Copied before the page reads it; the answer pending keeps the worker.
    if (later.has(name) && response.ok) {
      const copy = response.clone();
      e.waitUntil(caches.open(CACHE).then((cache) => cache.put(name, copy)));
    }
    return response;
  }, async (failure) => {
    const kept = await (await caches.open(CACHE)).match(name);
    if (!kept) throw failure;
    return kept;
  }));
});
