// How two devices of a remote game find each other: a room named by a code. Through the
// signalling server the site names (zarn-site.json, read anew at every visit), the first device
// in a room takes the id zarn-CODE-1 (player 1), the second zarn-CODE-2 and calls the first; a
// third finds both taken and is told the room is full. Each id asked for is a round trip of its
// own to the server, one at a time: the device that makes a room asks for player 1's first, one
// that opens its link or types its code for player 2's, most likely the free one (where it is
// not, player 1's; where no player 1 answers, it takes the room anew, player 1's first). With no
// server named, the serverless way (remote_serverless.js). The client library (peerjs) is loaded
// the first time it is needed, and never with its own default server: every Peer is given the
// site's.
'use strict';

(function () {
  const page = Module.zarnPage;
  const link = page.remoteLink;
  const files = document.currentScript.dataset;
  const ALPHABET = 'ABCDEFGHJKMNPQRSTUVWXYZ23456789';  // no 0 O 1 I L
  const CODE_LENGTH = 6;
  // A guest whose host is not there (yet, or any more) looks again after this long.
  const RETRY_MS = 2000;

  const listeners = [];
  function tell(news) {
    link.phase('room ' + news.kind);
    for (const listener of listeners) listener(news);
  }

  function codeOf(text) {
    const code = String(text).toUpperCase().replace(/[\s-]/g, '');
    if (code.length !== CODE_LENGTH) return null;
    for (const c of code) if (!ALPHABET.includes(c)) return null;
    return code;
  }

  function newCode() {
    const values = new Uint32Array(CODE_LENGTH);
    crypto.getRandomValues(values);
    return Array.from(values, (value) => ALPHABET[value % ALPHABET.length]).join('');
  }

  // The site's configuration, checked field by field: a host of the site edits it by hand.
  function siteConfig(text) {
    const config = { signalling: null, iceServers: [] };
    const given = JSON.parse(text);
    const s = given.signalling;
    if (s !== null && s !== undefined) {
      if (typeof s.host !== 'string' || s.host === '') throw new Error('signalling.host');
      config.signalling = {
        host: s.host,
        port: Number.isInteger(s.port) ? s.port : (s.secure ? 443 : 80),
        path: typeof s.path === 'string' ? s.path : '/',
        secure: s.secure === true,
        key: typeof s.key === 'string' ? s.key : 'peerjs',
      };
    }
    if (Array.isArray(given.iceServers)) {
      config.iceServers = given.iceServers.filter((server) => server !== null &&
        typeof server === 'object' &&
        (typeof server.urls === 'string' || Array.isArray(server.urls)));
    }
    return config;
  }

  // A page opened on a room's link asked for the configuration already (index.html).
  const early = window.zarnRoomStart;
  let configLoad = null;
  function loadConfig() {
    if (configLoad === null) {
      configLoad = (early ? early.config : fetch('zarn-site.json', { cache: 'no-store' }))
        .then((response) => {
          if (!response.ok) throw new Error('HTTP ' + response.status);
          return response.text();
        })
        .then(siteConfig)
        .catch((error) => {
          console.warn('zarn: zarn-site.json not read (' + error + '): no signalling server');
          return { signalling: null, iceServers: [] };
        });
    }
    return configLoad;
  }

  function loadLibrary() {
    return page.loadScript(files.peerjs, 'peerjs').then((library) => library.Peer);
  }

  function peerId(code, seat) {
    return 'zarn-' + code + '-' + (seat + 1);
  }

  // The room this device is in: { code, seat, peer, connection, retry }; and the time it
  // takes a room again that its player 1 left.
  let room = null;
  let rejoinTimer = 0;

  function leave() {
    clearTimeout(rejoinTimer);
    if (room === null) return;
    const left = room;
    room = null;
    clearTimeout(left.retry);
    link.close('left');
    if (left.peer) left.peer.destroy();
    tell({ kind: 'left' });
  }

  // A connection to the other seat, the link's while it lasts. Player 2 calls again a while
  // after it ends, for as long as this device is in the room.
  function connected(current, connection) {
    current.connection = connection;
    const pc = connection.peerConnection;
    link.use(pc, link.openTaps(pc), current.seat, () => {
      if (current.connection === connection) current.connection = null;
      connection.close();
      if (room === current && current.seat === 1) {
        current.retry = setTimeout(() => call(current), RETRY_MS);
      }
    });
    const zarnUp = () => {
      link.phase('reliable channel open');
      link.useZarn(pc, connection.dataChannel);
    };
    if (connection.open) zarnUp(); else connection.on('open', zarnUp);
  }

  function call(current) {
    if (room !== current || link.busy()) return;
    connected(current, current.peer.connect(peerId(current.code, 0), {
      label: 'zarn', serialization: 'raw', reliable: true,
    }));
  }

  function hostAccepts(current) {
    current.peer.on('connection', (connection) => {
      // Only player 2's id, which one device at a time holds: a new call of it (player 2's page
      // reloaded) takes the place of a link that may not have seen its end yet.
      if (room !== current || connection.peer !== peerId(current.code, 1)) {
        connection.on('open', () => connection.close());
        return;
      }
      connected(current, connection);
    });
  }

  // The seat's id taken: player 1 waits, player 2 calls.
  function seated(current) {
    tell({ kind: 'room', code: current.code, seat: current.seat });
    if (current.seat === 0) hostAccepts(current); else call(current);
  }

  // `seat` first, then the other (`next`, or -1 where there is none left to ask for).
  function takeSeat(Peer, config, code, seat, next) {
    const current = { code: code, seat: seat, peer: null, connection: null, retry: 0 };
    room = current;
    const peer = new Peer(peerId(code, seat), {
      host: config.signalling.host, port: config.signalling.port, path: config.signalling.path,
      secure: config.signalling.secure, key: config.signalling.key,
      config: { iceServers: config.iceServers }, debug: 0,
    });
    current.peer = peer;
    link.phase('seat ' + seat + ' asked');
    peer.on('open', () => { if (room === current) seated(current); });
    // The server lost: the link, if any, goes on; the seat is taken again after a while.
    peer.on('disconnected', () => {
      setTimeout(() => {
        if (room === current && !peer.destroyed && peer.disconnected) peer.reconnect();
      }, RETRY_MS);
    });
    peer.on('error', (error) => {
      if (room !== current) return;
      if (error.type === 'unavailable-id') {
        peer.destroy();
        if (next >= 0) return takeSeat(Peer, config, code, next, -1);
        room = null;
        return tell({ kind: 'full', code: code });
      }
      if (error.type === 'peer-unavailable') {
        // No player 1 any more: the room is free again; this device takes it from the start.
        // The call that found nobody goes with its seat.
        room = null;
        link.close('unavailable');
        peer.destroy();
        rejoinTimer = setTimeout(() => join(code, true), RETRY_MS);
        return tell({ kind: 'waiting', code: code });
      }
      if (!link.busy()) {
        console.warn('zarn: signalling: ' + error.type);
        tell({ kind: 'unreachable', code: code });
      }
    });
  }

  // `making`: this device makes the room (or takes it anew), and asks for player 1's seat first.
  function join(text, making) {
    const code = codeOf(text);
    if (code === null) return tell({ kind: 'bad-code' });
    leave();
    const placeholder = { code: code };
    room = placeholder;
    tell({ kind: 'joining', code: code });
    // The library comes while the configuration does: across a slow link each takes a while.
    const library = loadLibrary();
    library.catch(() => {});
    loadConfig().then((config) => {
      link.phase('config read');
      if (room !== placeholder) return;
      if (config.signalling === null) {
        room = null;
        return tell({ kind: 'serverless', code: code });
      }
      return library.then((Peer) => {
        link.phase('library loaded');
        const first = making ? 0 : 1;
        if (room === placeholder) takeSeat(Peer, config, code, first, 1 - first);
      }, () => {
        if (room !== placeholder) return;
        room = null;
        tell({ kind: 'unreachable', code: code });
      });
    });
  }

  // A page that broke the rules or was broken to is not called again: this device leaves the
  // room, saying nothing more than the fault's own line.
  link.onChange((news) => {
    if (news.kind !== 'unlinked' || news.why !== 'fault') return;
    clearTimeout(rejoinTimer);
    if (room === null) return;
    const left = room;
    room = null;
    clearTimeout(left.retry);
    if (left.peer) left.peer.destroy();
  });
  // A page closed frees its seat at once.
  window.addEventListener('pagehide', leave);

  page.remoteRooms = {
    codeOf: codeOf,
    newCode: newCode,
    join: join,
    leave: leave,
    config: loadConfig,
    inRoom: function () { return room !== null; },
    // The page's own address with `fragment` (no '#'), for a link to send.
    linkTo: function (fragment) {
      const url = new URL(location.href);
      url.search = '';
      url.hash = fragment;
      if (!url.pathname.endsWith('.html')) {
        url.pathname = url.pathname.replace(/\/?$/, '/index.html');
      }
      return url.href;
    },
    // `listener({ kind, code?, seat? })`: joining, room (seated), full, waiting, unreachable,
    // serverless, bad-code, left.
    onChange: function (listener) { listeners.push(listener); },
  };
})();
