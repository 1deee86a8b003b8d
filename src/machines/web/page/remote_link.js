// The link to the other device of a remote game: one RTCPeerConnection and its two data
// channels, "zarn" (reliable, ordered) and "taps" (unreliable, unordered: no retransmission),
// between the program's messages (web_library.js) and the network. Bytes go through as bytes:
// the program checks every message, nothing received is evaluated or put in the page. How the
// two devices find each other is remote_rooms.js's; what the player sees, remote_panel.js's.
// window.zarnRemoteLog keeps the program's events for the tests and the logs; a page opened
// with ?test also has window.zarnRemoteTest, which sends raw bytes on either channel, so that a
// test can play a peer that misbehaves.
'use strict';

(function () {
  const page = Module.zarnPage;
  const LOG_ENTRIES = 8192;
  // The "taps" channel is negotiated: both sides open it under this id, with no round of its own.
  const TAPS_CHANNEL_ID = 100;
  const remoteLog = [];
  window.zarnRemoteLog = remoteLog;

  const stateListeners = [];
  let link = null;  // { pc, zarn, taps, linked, end }
  // The program's last word on the link, for the tests: window.zarnRemoteStatus, and
  // window.zarnRemoteFault (the last fault's reason, or null).
  window.zarnRemoteStatus = { state: -1, roundTripMs: 0 };
  window.zarnRemoteFault = null;
  // When each step of finding the other device was taken, on performance.now(): the last few,
  // for telling where the time to a link goes.
  const PHASES = 64;
  const phases = [];

  function tell(what) {
    phase(what.kind);
    for (const listener of stateListeners) listener(what);
  }

  function phase(name) {
    phases.push({ name: name, atMs: performance.now() });
    if (phases.length > PHASES) phases.shift();
  }

  function channelSend(channel, bytes) {
    if (channel === null || channel.readyState !== 'open') return;
    try {
      channel.send(bytes);
    } catch (error) {
      // A channel closing under the send: its end is told by its own event.
    }
  }

  // The link's end, once, for whatever reason: the program goes on alone.
  function end(why) {
    if (link === null) return;
    const ended = link;
    link = null;
    for (const channel of [ended.zarn, ended.taps]) {
      if (channel !== null) channel.onmessage = channel.onopen = channel.onclose = null;
    }
    ended.pc.onconnectionstatechange = null;
    ended.end();
    try {
      ended.pc.close();
    } catch (error) {
      // Closed already.
    }
    if (ended.linked) page.remoteUnlinked();
    tell({ kind: 'unlinked', why: why });
  }

  // Until the first message of the reliable channel (the other program's hello), the unreliable
  // one's are dropped, as they may overtake it: the program hears the hello first, and a dropped
  // datagram costs nothing.
  function received(reliable) {
    return function (event) {
      if (link === null) return;
      if (reliable) link.heard = true; else if (!link.heard) return;
      const data = event.data;
      // A text message is bytes too, for the program to refuse.
      const bytes = typeof data === 'string' ? new TextEncoder().encode(data)
        : new Uint8Array(data);
      page.remoteReceived(bytes, reliable);
    };
  }

  function bothOpen() {
    if (link === null || link.linked || link.zarn === null) return;
    if (link.zarn.readyState !== 'open' || link.taps.readyState !== 'open') return;
    link.linked = true;
    page.remoteLinked(link.seat);
    tell({ kind: 'linked', seat: link.seat });
  }

  function watchChannel(channel, reliable) {
    channel.binaryType = 'arraybuffer';
    channel.onmessage = received(reliable);
    channel.onopen = bothOpen;
    channel.onclose = function () { end('closed'); };
    bothOpen();
  }

  const remoteLink = {
    TAPS_CHANNEL_ID: TAPS_CHANNEL_ID,

    // The unreliable channel, opened on `pc` the same way on both sides.
    openTaps: function (pc) {
      return pc.createDataChannel('taps', {
        negotiated: true, id: TAPS_CHANNEL_ID, ordered: false, maxRetransmits: 0,
      });
    },

    // A connection on its way to the other device, for `seat` (0 player 1, 1 player 2): its
    // "taps" channel and, once known, its "zarn" one (useZarn). `onEnd()` releases what the
    // rooms hold of it. Any link before it ends.
    use: function (pc, taps, seat, onEnd) {
      end('replaced');
      link = { pc: pc, zarn: null, taps: taps, seat: seat, linked: false, heard: false,
               end: onEnd };
      const ours = link;
      pc.addEventListener('icegatheringstatechange', () => phase('ice ' + pc.iceGatheringState));
      pc.addEventListener('iceconnectionstatechange', () => phase('ice ' + pc.iceConnectionState));
      watchChannel(taps, false);
      // ICE "disconnected" may come back: only a failed or closed connection is the end; the
      // program judges silence by its own rule.
      pc.onconnectionstatechange = function () {
        if (link === ours && (pc.connectionState === 'failed' || pc.connectionState === 'closed')) {
          end(pc.connectionState);
        }
      };
      tell({ kind: 'connecting', seat: seat });
    },

    useZarn: function (pc, zarn) {
      if (link === null || link.pc !== pc) return;
      link.zarn = zarn;
      watchChannel(zarn, true);
    },

    close: function (why) {
      end(why || 'left');
    },

    // A step of finding the other device, by name, kept with its time.
    phase: phase,

    linked: function () {
      return link !== null && link.linked;
    },

    busy: function () {
      return link !== null;
    },

    // `listener({ kind, ... })` on the link's news and on the program's word about it:
    // connecting, linked, unlinked { why }, status { state, roundTripMs }, fault { reason }.
    onChange: function (listener) {
      stateListeners.push(listener);
    },
  };

  // What the program asks of the link (web_library.js).
  page.remote = {
    send: function (bytes, reliable) {
      if (link === null) return;
      channelSend(reliable ? link.zarn : link.taps, bytes);
    },
    status: function (state, roundTripMs) {
      // A new state is a step; the round trip's updates are not.
      if (state !== window.zarnRemoteStatus.state) phase('status ' + state);
      window.zarnRemoteStatus = { state: state, roundTripMs: roundTripMs };
      for (const listener of stateListeners) {
        listener({ kind: 'status', state: state, roundTripMs: roundTripMs });
      }
    },
    fault: function (reason) {
      console.error('zarn: remote play stopped: ' + reason);
      window.zarnRemoteFault = reason;
      end('fault');
      tell({ kind: 'fault', reason: reason });
    },
    event: function (what, value, stampMs, pageMs) {
      remoteLog.push({ what: what, value: value, stampMs: stampMs, pageMs: pageMs,
                       atMs: performance.now() });
      if (remoteLog.length > LOG_ENTRIES) remoteLog.shift();
    },
  };
  page.remoteLink = remoteLink;

  if (new URLSearchParams(location.search).has('test')) {
    window.zarnRemoteTest = {
      // `bytes` (a Uint8Array, or an array of numbers 0-255) as they are, on "zarn" (reliable)
      // or "taps": whether they went.
      send: function (bytes, reliable) {
        if (link === null) return false;
        const channel = reliable ? link.zarn : link.taps;
        if (channel === null || channel.readyState !== 'open') return false;
        channel.send(new Uint8Array(bytes));
        return true;
      },
      linked: remoteLink.linked,
      // The steps to the link so far: [{ name, atMs }], oldest first.
      phases: function () {
        return phases.slice();
      },
      // The RTCPeerConnection of the link, or null: for its statistics.
      connection: function () {
        return link === null ? null : link.pc;
      },
    };
  }
})();
