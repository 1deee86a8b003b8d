// The page's service worker: it keeps every file of one build of the site in a cache named by
// that build's version, so that once opened the page plays again with no network, and it serves
// each page wholly from one build, so that a page never runs the files of two. A new build is
// looked for on every visit, in the list of the worker the server has now: its files are fetched
// and checked against that list before it counts, and the page opened after that is the new
// build's.
'use strict';

// The build fills this line in (cmake/site_version.py): the version, and each file's SHA-256.
const SITE = { version: 'unbuilt', files: {} };
const SITE_MARK = 'const SITE = ';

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

// A file of a build from the network, past the browser's own cache, refused unless it is the
// very file the build listed: a server half-way through an update gives no mixed build.
async function fetchListed(site, name) {
  const response = await fetch(siteUrl(name), { cache: 'no-store' });
  if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
  const bytes = await response.arrayBuffer();
  const digest = hex(await self.crypto.subtle.digest('SHA-256', bytes));
  if (digest !== site.files[name]) throw new Error(name + ' is not the file of its build');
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

// Every file of a build kept, those already kept not fetched again; then, in one write, the
// build counts as the newest. Whatever was kept of a build that does not come whole goes.
async function keepBuild(site) {
  const name = BUILD_PREFIX + site.version;
  try {
    const cache = await caches.open(name);
    const names = Object.keys(site.files);
    const kept = await Promise.all(names.map((file) => cache.match(siteUrl(file))));
    const missing = names.filter((file, i) => !kept[i]);
    const responses = await Promise.all(missing.map(async (file) =>
      [file, await fetchListed(site, file)]));
    await Promise.all(responses.map(([file, response]) => cache.put(siteUrl(file), response)));
    await writeState('newest', site.version);
  } catch (error) {
    if ((await readState('newest')) !== site.version) await caches.delete(name);
    throw error;
  }
}

// The build the server has now, from the marked line of its worker.
async function serversBuild() {
  const response = await fetch(siteUrl('service_worker.js'), { cache: 'no-store' });
  if (!response.ok) throw new Error('service_worker.js: HTTP ' + response.status);
  const line = (await response.text()).split('\n').find((text) => text.startsWith(SITE_MARK));
  if (!line) throw new Error('service_worker.js lists no build');
  return JSON.parse(line.slice(SITE_MARK.length).replace(/;\s*$/, ''));
}

async function keepServersBuild() {
  const site = await serversBuild();
  if (site.version !== await readState('newest')) await keepBuild(site);
}

// A page opens from the newest whole build, and stays with it for every file it asks for. The
// server's build is looked for first, for a while: no network, or a slow one, opens the build
// kept, and a new build still on its way counts from the next visit.
async function openPage(event, name) {
  const looking = keepServersBuild();
  event.waitUntil(looking.catch(() => {}));
  try {
    await within(UPDATE_WAIT_MS, looking);
  } catch (error) {
    // The build kept plays.
  }
  let version = (await readState('newest')) || SITE.version;
  let response = await fromBuild(version, name);
  if (!response && version !== SITE.version) {
    version = SITE.version;
    response = await fromBuild(version, name);
  }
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

// The site's configuration (zarn-site.json), which its host edits and no build lists: from the
// network first, past the browser's cache, the copy kept of the last one read only when the
// network gives none, so that a page offline still finds its signalling server's name.
const CONFIG = 'zarn-site.json';

function siteConfig(request) {
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  return url.origin === scope.origin && url.pathname === scope.pathname + CONFIG;
}

async function configFile() {
  const state = await caches.open(STATE_CACHE);
  try {
    const response = await fetch(siteUrl(CONFIG), { cache: 'no-store' });
    if (response.ok) await state.put(siteUrl(CONFIG), response.clone());
    return response;
  } catch (error) {
    const kept = await state.match(siteUrl(CONFIG));
    if (kept) return kept;
    throw error;
  }
}

// A new worker keeps its build (a visit may have kept it already) and takes over at once: every
// worker serves each page from the build it opened with, so no page changes build under it.
self.addEventListener('install', (event) => {
  event.waitUntil(keepBuild(SITE).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim().then(cleanSoon));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  if (siteConfig(event.request)) {
    event.respondWith(configFile());
    return;
  }
  const name = siteFile(event.request);
  if (name === null) return;
  if (event.request.mode === 'navigate') {
    event.respondWith(openPage(event, name));
  } else {
    event.respondWith(pageFile(event, name));
  }
});
