// The page's service worker: it keeps every file of one build of the site in a cache named by
// that build's version, so that once opened the page plays again with no network, and it serves
// each page wholly from one build, so that a page never runs the files of two. A new build is
// looked for on every visit: its files are fetched and checked against its list before it
// counts, and the page opened after that is the new build's.
'use strict';

// The build fills this line in (cmake/site_version.py): the version, and each file's SHA-256.
const SITE = { version: 'unbuilt', files: {} };

const BUILD_PREFIX = 'zarn-build-';
const CACHE = BUILD_PREFIX + SITE.version;
// Which build is the newest whole one, and which build each page was opened from.
const STATE_CACHE = 'zarn-pages';
// How long a visit waits for a new build before it opens the one kept: a network that answers
// nothing must not keep the game from starting.
const UPDATE_WAIT_MS = 3000;

function siteUrl(name) {
  return new URL(name, self.registration.scope).href;
}

// The site's file a request asks for, by its name in SITE.files, or null for anything else.
function siteFile(request) {
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const name = url.pathname.slice(scope.pathname.length) || 'index.html';
  return Object.prototype.hasOwnProperty.call(SITE.files, name) ? name : null;
}

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (byte) => byte.toString(16).padStart(2, '0')).join('');
}

// A file of this build from the network, past the browser's own cache, refused unless it is the
// very file the build listed: a server halfway through an update gives no mixed build.
async function fetchListed(name) {
  const response = await fetch(siteUrl(name), { cache: 'no-store' });
  if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
  const bytes = await response.arrayBuffer();
  const digest = hex(await self.crypto.subtle.digest('SHA-256', bytes));
  if (digest !== SITE.files[name]) throw new Error(name + ' is not the file of this build');
  return new Response(bytes, { status: 200, headers: response.headers });
}

async function readState(key) {
  const state = await caches.open(STATE_CACHE);
  const answer = await state.match(siteUrl(key));
  return answer ? answer.text() : null;
}

async function writeState(key, value) {
  const state = await caches.open(STATE_CACHE);
  await state.put(siteUrl(key), new Response(value));
}

// The pages this worker opened, by client id, and their build: kept in memory and in the state
// cache, for a worker that is stopped or replaced while a page loads.
const pages = new Map();

async function pin(clientId, version) {
  if (!clientId) return;
  pages.set(clientId, version);
  await writeState('page/' + clientId, version);
}

async function pinned(clientId) {
  if (!clientId) return null;
  if (!pages.has(clientId)) pages.set(clientId, await readState('page/' + clientId));
  return pages.get(clientId);
}

async function fromBuild(version, name) {
  if (!version) return null;
  const cache = await caches.open(BUILD_PREFIX + version);
  return (await cache.match(siteUrl(name))) || null;
}

// Builds no open page uses and that are not the newest go, and so do the marks of closed pages.
async function removeOldBuilds() {
  const open = new Set((await self.clients.matchAll({ includeUncontrolled: true }))
    .map((client) => client.id));
  const keep = new Set([CACHE, BUILD_PREFIX + await readState('newest')]);
  const state = await caches.open(STATE_CACHE);
  for (const request of await state.keys()) {
    const key = request.url.slice(self.registration.scope.length);
    if (!key.startsWith('page/')) continue;
    const clientId = key.slice('page/'.length);
    if (open.has(clientId)) {
      keep.add(BUILD_PREFIX + await (await state.match(request)).text());
    } else {
      pages.delete(clientId);
      await state.delete(request);
    }
  }
  for (const name of await caches.keys()) {
    if (name.startsWith(BUILD_PREFIX) && !keep.has(name)) await caches.delete(name);
  }
}

let cleaning = null;
function cleanSoon() {
  if (!cleaning) cleaning = removeOldBuilds().finally(() => { cleaning = null; });
  return cleaning;
}

function within(ms, promise) {
  return Promise.race([promise, new Promise((resolve, reject) => {
    setTimeout(() => reject(new Error('no answer within ' + ms + ' ms')), ms);
  })]);
}

function installedOrGone(worker) {
  return new Promise((resolve) => {
    const settled = () => worker.state !== 'installing' && worker.state !== 'parsed';
    if (settled()) return resolve();
    worker.addEventListener('statechange', () => { if (settled()) resolve(); });
  });
}

// Asks the server for a new build, and waits a little for its files to be kept.
async function lookForNewBuild() {
  try {
    await within(UPDATE_WAIT_MS, (async () => {
      await self.registration.update();
      const installing = self.registration.installing;
      if (installing) await installedOrGone(installing);
    })());
  } catch (error) {
    // No network, or a slow one: the build kept plays, and the new one counts once it is whole.
  }
}

// A page opens from the newest whole build, and stays with it for every file it asks for.
async function openPage(event, name) {
  await lookForNewBuild();
  const version = (await readState('newest')) || SITE.version;
  const response = await fromBuild(version, name);
  if (!response) return fetch(event.request);
  await pin(event.resultingClientId, version);
  return response;
}

async function pageFile(event, name) {
  const version = await pinned(event.clientId);
  event.waitUntil(cleanSoon());
  if (version) {
    const kept = await fromBuild(version, name);
    if (kept) return kept;
    return fetch(event.request);
  }
  // A page opened from the network before this worker, or the browser's own request (the
  // manifest, an icon): the network, else the newest build.
  try {
    return await fetch(event.request);
  } catch (error) {
    const kept = await fromBuild(await readState('newest'), name);
    if (kept) return kept;
    throw error;
  }
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const responses = await Promise.all(Object.keys(SITE.files).map(async (name) =>
      [name, await fetchListed(name)]));
    const cache = await caches.open(CACHE);
    await Promise.all(responses.map(([name, response]) => cache.put(siteUrl(name), response)));
    // The one step that makes the build count: until here the build kept before is the newest.
    await writeState('newest', SITE.version);
    await self.skipWaiting();
  })().catch(async (error) => {
    // Whatever was kept of a build that did not come whole goes; the next visit tries again.
    if ((await readState('newest')) !== SITE.version) await caches.delete(CACHE);
    throw error;
  }));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim().then(cleanSoon));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const name = siteFile(event.request);
  if (name === null) return;
  if (event.request.mode === 'navigate') {
    event.respondWith(openPage(event, name));
  } else {
    event.respondWith(pageFile(event, name));
  }
});
