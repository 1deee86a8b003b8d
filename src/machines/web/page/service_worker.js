// The page's service worker: it keeps every file of one build of the site in a cache named by
// that build's version, so that once opened the page plays again with no network, and it serves
// each page wholly from one build, so that a page never runs the files of two. A new build is
// looked for on every visit, in the list of the worker the server has now: its files are fetched
// and checked against that list before it counts, and the page opened after that is the new
// build's.
'use strict';

// The build fills this line in (cmake/site_version.py): the version, each file's SHA-256, and
// how many of its digits the page's names of the files carry.
const SITE = { version: 'unbuilt', files: {}, hashDigits: 12 };
const SITE_MARK = 'const SITE = ';

const BUILD_PREFIX = 'zarn-build-';
const CACHE = BUILD_PREFIX + SITE.version;
// Which build is the newest whole one, and which build each page was opened from.
const STATE_CACHE = 'zarn-pages';
// How long a visit waits for a new build before it opens the one kept: a network that answers
// nothing must not keep the game from starting.
const UPDATE_WAIT_MS = 3000;

const PAGE = 'index.html';

function siteUrl(name) {
  return new URL(name, self.registration.scope).href;
}

// The site's file a request asks for, by its name in SITE.files, or null for anything else.
function siteFile(request) {
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const name = url.pathname.slice(scope.pathname.length) || PAGE;
  return Object.prototype.hasOwnProperty.call(SITE.files, name) ? name : null;
}

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (byte) => byte.toString(16).padStart(2, '0')).join('');
}

async function digestOf(bytes) {
  return hex(await self.crypto.subtle.digest('SHA-256', bytes));
}

// Each build's cache also keeps its listing (SITE's line), under this name, which no site file
// has: a build kept by another worker is checked against its own list.
const LISTING = 'zarn-build.json';

// The URL the page itself asked a file by: its own for the page, else the name with the hash
// the build gave it (cmake/site_version.py). A file the page has loaded is then in the
// browser's own cache under that URL, and is not fetched again.
function namedUrl(site, name, pageUrl) {
  if (name === PAGE) return pageUrl || siteUrl(name);
  return siteUrl(name) + '?v=' + site.files[name].slice(0, site.hashDigits);
}

// A file as kept: its bytes and their type, the length known to the page's loading bar.
function keptResponse(file) {
  return new Response(file.bytes, { status: 200, headers: {
    'Content-Type': file.type, 'Content-Length': String(file.bytes.byteLength) } });
}

// A file of a build from the browser's cache or the network, refused unless it is the very file
// the build listed: the browser's copy is tried first, then the server's, past that cache, so
// that a server half-way through an update gives no mixed build.
async function fetchListed(site, name, pageUrl) {
  const tries = [[namedUrl(site, name, pageUrl), 'force-cache'], [siteUrl(name), 'no-store']];
  for (const [url, cache] of tries) {
    const response = await fetch(url, { cache });
    if (!response.ok) {
      if (cache === 'no-store') throw new Error(name + ': HTTP ' + response.status);
      continue;
    }
    const bytes = await response.arrayBuffer();
    if (await digestOf(bytes) === site.files[name]) {
      return { bytes, type: response.headers.get('Content-Type') || '' };
    }
  }
  throw new Error(name + ' is not the file of its build');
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
  // A full disk keeps the mark in memory only: the page still opens.
  await writeState('page/' + clientId, version).catch(() => {});
}

async function pinned(clientId) {
  if (!clientId) return null;
  if (!pages.has(clientId)) pages.set(clientId, await readState('page/' + clientId));
  return pages.get(clientId);
}

async function buildCache(version) {
  const name = BUILD_PREFIX + version;
  return version && await caches.has(name) ? caches.open(name) : null;
}

async function listingOf(version, cache) {
  if (version === SITE.version) return SITE;
  const kept = await cache.match(siteUrl(LISTING));
  return kept ? kept.json().catch(() => null) : null;
}

// The kept files found whole since this worker started, as 'version/name'. A check costs a few
// milliseconds a file, a tenth of a start from the kept files: once a worker's life is enough.
const whole = new Set();

// A file of a kept build, checked against its hash the first time this worker serves it: a
// broken or missing one (a disk's fault, a file cut short) is fetched again and kept in its
// place. With no network it is a network error (the page says which file it could not load),
// never the broken bytes.
async function fromBuild(version, name, pageUrl) {
  const cache = await buildCache(version);
  if (!cache) return null;
  const kept = await cache.match(siteUrl(name));
  const key = version + '/' + name;
  if (kept && whole.has(key)) return kept;
  // A build kept with no listing (by an older worker) is served as it is.
  const site = await listingOf(version, cache);
  const listed = site && site.files[name];
  if (!listed) return kept || null;
  if (kept) {
    const bytes = await kept.arrayBuffer();
    if (listed === await digestOf(bytes)) {
      whole.add(key);
      return new Response(bytes, { status: 200, headers: kept.headers });
    }
    console.warn('zarn: the kept ' + name + ' is broken; it is fetched again');
  }
  const file = await fetchListed(site, name, pageUrl);
  await cache.put(siteUrl(name), keptResponse(file)).catch((error) => {
    console.warn('zarn: ' + name + ' is served but not kept again (' + error + ')');
  });
  whole.add(key);
  return keptResponse(file);
}

// A build goes, its files first, one by one: a cache deleted whole keeps its room on the disk
// while any handle on it lives, and a full disk needs the room at once.
async function removeBuild(name) {
  const cache = await caches.open(name);
  await Promise.all((await cache.keys()).map((request) => cache.delete(request)));
  await caches.delete(name);
}

async function removeBuilds(keep) {
  for (const name of await caches.keys()) {
    if (name.startsWith(BUILD_PREFIX) && !keep.has(name)) await removeBuild(name);
  }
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
  await removeBuilds(keep);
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

// A file of a build from another build kept, where it is the same file there, checked; else
// from the browser's cache or the network.
async function sourced(site, name, pageUrl) {
  for (const cacheName of await caches.keys()) {
    if (!cacheName.startsWith(BUILD_PREFIX) || cacheName === BUILD_PREFIX + site.version) continue;
    const cache = await caches.open(cacheName);
    const other = await listingOf(cacheName.slice(BUILD_PREFIX.length), cache);
    const kept = other && other.files[name] === site.files[name] &&
      await cache.match(siteUrl(name));
    if (!kept) continue;
    const bytes = await kept.arrayBuffer();
    if (await digestOf(bytes) === site.files[name]) {
      return { bytes, type: kept.headers.get('Content-Type') || '' };
    }
  }
  return fetchListed(site, name, pageUrl);
}

function quotaExceeded(error) {
  return Boolean(error) && error.name === 'QuotaExceededError';
}

// Every file of a build kept, those already kept not fetched again; then, in one write, the
// build counts as the newest. Where the disk holds one build only, the others go first (a page
// still open on one of them plays on from the network). Whatever was kept of a build that does
// not come whole goes.
async function keepBuild(site, pageUrl) {
  const name = BUILD_PREFIX + site.version;
  try {
    const cache = await caches.open(name);
    const names = Object.keys(site.files);
    const kept = await Promise.all(names.map((file) => cache.match(siteUrl(file))));
    const missing = names.filter((file, i) => !kept[i]);
    const files = await Promise.all(missing.map(async (file) =>
      [file, await sourced(site, file, pageUrl)]));
    const store = async () => {
      await cache.put(siteUrl(LISTING), new Response(JSON.stringify(site)));
      await Promise.all(files.map(([file, bytes]) => cache.put(siteUrl(file), keptResponse(bytes))));
      await writeState('newest', site.version);
    };
    try {
      await store();
    } catch (error) {
      if (!quotaExceeded(error)) throw error;
      await removeBuilds(new Set([name]));
      await store();
    }
    for (const [file] of files) whole.add(site.version + '/' + file);
  } catch (error) {
    if ((await readState('newest')) !== site.version) await removeBuild(name);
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

async function keepServersBuild(pageUrl) {
  const site = await serversBuild();
  if (site.version !== await readState('newest')) await keepBuild(site, pageUrl);
}

// A URL without its fragment, as the browser's cache knows it.
function withoutFragment(url) {
  return url.split('#')[0];
}

// French typography: a non-breaking space before a colon.
const CANNOT_START = '\u00a0: le jeu ne peut pas démarrer.';

// The page in place of a kept page found broken with no network to fetch it again: the sentence
// that says so, standing where the picture would, in the loading sign's look (the page's own
// style sheet is the broken file).
const BROKEN_STYLE = 'html,body{margin:0;height:100%;background:#000}' +
  '#status{position:fixed;inset:0;margin:auto;box-sizing:border-box;' +
  'width:min(100vw,133.33vh);height:min(75vw,100vh);--cell:calc(min(75vw,100vh)/25);' +
  'padding:calc(var(--cell)*11) calc(min(100vw,133.33vh)/20) 0;background:#0000aa;' +
  'color:#aaaaaa;font:calc(var(--cell)*0.9)/var(--cell) monospace}';

function brokenPage(name) {
  const sentence = 'Le fichier ' + name + ' gardé pour jouer hors ligne est abîmé, et le réseau ' +
    'ne répond pas' + CANNOT_START;
  return new Response('<!doctype html><html lang="fr"><meta charset="utf-8">' +
    '<meta name="viewport" content="width=device-width, initial-scale=1">' +
    '<title>THE ZARN</title><style>' + BROKEN_STYLE + '</style>' +
    '<main id="status" role="alert"><p id="status-text">' + sentence + '</p></main>', {
    headers: { 'Content-Type': 'text/html; charset=utf-8' },
  });
}

// A page opens from the newest whole build, and stays with it for every file it asks for. The
// server's build is looked for first, for a while: no network, or a slow one, opens the build
// kept, and a new build still on its way counts from the next visit. A new build that could not
// be kept for want of room has taken the old one's place on the disk: the page is the network's.
async function openPage(event, name) {
  const pageUrl = withoutFragment(event.request.url);
  const looking = keepServersBuild(pageUrl);
  event.waitUntil(looking.catch(() => {}));
  try {
    await within(UPDATE_WAIT_MS, looking);
  } catch (error) {
    // The build kept plays.
  }
  let version = (await readState('newest')) || SITE.version;
  let response;
  try {
    response = await fromBuild(version, name, pageUrl);
    if (!response && version !== SITE.version) {
      version = SITE.version;
      response = await fromBuild(version, name, pageUrl);
    }
  } catch (error) {
    return brokenPage(name);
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
// The page that registered it is taken as it came, from the browser's cache.
async function registeringPage() {
  const scope = self.registration.scope;
  const windows = await self.clients.matchAll({ includeUncontrolled: true, type: 'window' });
  const page = windows.map((client) => withoutFragment(client.url))
    .find((url) => url === scope || url === scope + PAGE);
  return page || siteUrl(PAGE);
}

self.addEventListener('install', (event) => {
  event.waitUntil(registeringPage().then((pageUrl) => keepBuild(SITE, pageUrl))
    .then(() => self.skipWaiting()));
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
