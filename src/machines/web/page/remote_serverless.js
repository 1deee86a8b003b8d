// Two devices that meet with no signalling server: player 1's page gives a link carrying its
// offer (every ICE candidate gathered, compressed, base64url in the fragment), player 2's page
// opens it and gives back a link carrying its answer, and that link opened on player 1's device
// hands the answer to the waiting page through a BroadcastChannel (pages of one site on one
// device reach each other). The descriptions go to the browser's WebRTC and nowhere else.
'use strict';

(function () {
  const page = Module.zarnPage;
  const link = page.remoteLink;
  // A gathering that never completes (an unreachable STUN server) is cut short.
  const GATHER_MS = 3000;
  // Longer than any description a browser gives: a link that is not one of ours.
  const MAX_DESCRIPTION = 20000;

  const listeners = [];
  function tell(news) {
    for (const listener of listeners) listener(news);
  }

  async function squeeze(text) {
    const stream = new Blob([text]).stream().pipeThrough(new CompressionStream('deflate-raw'));
    const bytes = new Uint8Array(await new Response(stream).arrayBuffer());
    let binary = '';
    for (const byte of bytes) binary += String.fromCharCode(byte);
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  async function unsqueeze(text) {
    if (!/^[A-Za-z0-9_-]+$/.test(text) || text.length > MAX_DESCRIPTION) throw new Error('link');
    const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    const bytes = Uint8Array.from(binary, (c) => c.charCodeAt(0));
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
    const description = await new Response(stream).text();
    if (description.length > MAX_DESCRIPTION) throw new Error('link');
    return description;
  }

  function gathered(pc) {
    return new Promise((resolve) => {
      if (pc.iceGatheringState === 'complete') return resolve();
      const timer = setTimeout(resolve, GATHER_MS);
      pc.addEventListener('icegatheringstatechange', () => {
        if (pc.iceGatheringState === 'complete') {
          clearTimeout(timer);
          resolve();
        }
      });
    });
  }

  // Both channels negotiated, on ids of their own: no round trip of their own either.
  function openLink(iceServers, seat, onEnd) {
    const pc = new RTCPeerConnection({ iceServers: iceServers });
    const zarn = pc.createDataChannel('zarn', { negotiated: true, id: 0, ordered: true });
    link.use(pc, link.openTaps(pc), seat, onEnd);
    link.useZarn(pc, zarn);
    return pc;
  }

  function channelName(code) {
    return 'zarn-room-' + code;
  }

  let waiting = null;  // player 1's BroadcastChannel while it waits for the answer

  function stopWaiting() {
    if (waiting !== null) waiting.close();
    waiting = null;
  }

  // Player 1: the link to send player 2.
  async function offer(code, iceServers) {
    stopWaiting();
    const pc = openLink(iceServers, 0, stopWaiting);
    await pc.setLocalDescription(await pc.createOffer());
    await gathered(pc);
    const channel = new BroadcastChannel(channelName(code));
    waiting = channel;
    channel.onmessage = async (event) => {
      if (typeof event.data !== 'string' || event.data.length > MAX_DESCRIPTION) return;
      if (pc.signalingState !== 'have-local-offer') return;
      try {
        await pc.setRemoteDescription({ type: 'answer', sdp: event.data });
        tell({ kind: 'answered', code: code });
      } catch (error) {
        tell({ kind: 'bad-link', code: code });
      }
    };
    const fragment = 'offre=' + code + '.' + await squeeze(pc.localDescription.sdp);
    tell({ kind: 'offer', code: code, link: page.remoteRooms.linkTo(fragment) });
  }

  // Player 2: the offer's link opened; the link to send back.
  async function answer(code, packed, iceServers) {
    let description;
    try {
      description = await unsqueeze(packed);
    } catch (error) {
      return tell({ kind: 'bad-link', code: code });
    }
    const pc = openLink(iceServers, 1, () => {});
    try {
      await pc.setRemoteDescription({ type: 'offer', sdp: description });
      await pc.setLocalDescription(await pc.createAnswer());
    } catch (error) {
      link.close('bad-link');
      return tell({ kind: 'bad-link', code: code });
    }
    await gathered(pc);
    const fragment = 'reponse=' + code + '.' + await squeeze(pc.localDescription.sdp);
    tell({ kind: 'answer', code: code, link: page.remoteRooms.linkTo(fragment) });
  }

  // The answer's link opened on player 1's device: handed to the page that waits for it.
  async function handOver(code, packed) {
    let description;
    try {
      description = await unsqueeze(packed);
    } catch (error) {
      return tell({ kind: 'bad-link', code: code });
    }
    const channel = new BroadcastChannel(channelName(code));
    channel.postMessage(description);
    channel.close();
    tell({ kind: 'handed-over', code: code });
  }

  page.remoteServerless = {
    offer: offer,
    answer: answer,
    handOver: handOver,
    stop: stopWaiting,
    // `listener({ kind, code, link? })`: offer, answer (each with the link to send),
    // answered, handed-over, bad-link.
    onChange: function (listener) { listeners.push(listener); },
  };
})();
