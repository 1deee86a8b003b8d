"""What a connected WebRTC link costs the two browsers by itself: one RTCPeerConnection between
two blank pages, with the remote game's unreliable channel and nothing else, its offer and answer
carried by the driver (no server); then the same link carrying pings and their answers at a
period of the caller's, the page's only traffic at a connected menu. Used by net_measure.py."""

import time

from browser_page import wait_until

# Both pages: a connection with the negotiated channel the game opens, once its candidates are
# all gathered (the description then carries them: no trickling through the driver).
OPEN = """const done = arguments[arguments.length - 1];
const offer = arguments[0];
const pc = new RTCPeerConnection();
const channel = pc.createDataChannel('taps', {
  negotiated: true, id: 100, ordered: false, maxRetransmits: 0 });
channel.binaryType = 'arraybuffer';
window.bareLink = { pc: pc, channel: channel, timer: 0, heard: 0 };
channel.onmessage = (event) => {
  bareLink.heard++;
  const bytes = new Uint8Array(event.data);
  // A ping (first byte 1) is answered with a pong of the game's length.
  if (bytes[0] === 1) channel.send(new Uint8Array(25).fill(2));
};
const gathered = () => new Promise((resolve) => {
  if (pc.iceGatheringState === 'complete') return resolve();
  pc.addEventListener('icegatheringstatechange', () => {
    if (pc.iceGatheringState === 'complete') resolve();
  });
});
(async () => {
  if (offer === null) {
    await pc.setLocalDescription(await pc.createOffer());
  } else {
    await pc.setRemoteDescription({ type: 'offer', sdp: offer });
    await pc.setLocalDescription(await pc.createAnswer());
  }
  await gathered();
  done(pc.localDescription.sdp);
})().catch((error) => done('error: ' + error));"""
ANSWERED = "return bareLink.pc.setRemoteDescription({ type: 'answer', sdp: arguments[0] })"
IS_OPEN = "return window.bareLink && bareLink.channel.readyState === 'open'"
# Pings of the game's length every `period` ms (0: none).
PINGS = """clearInterval(bareLink.timer);
if (arguments[0] > 0) {
  bareLink.timer = setInterval(() => {
    if (bareLink.channel.readyState === 'open') bareLink.channel.send(new Uint8Array(13).fill(1));
  }, arguments[0]);
}"""
HEARD = "return bareLink.heard"
CLOSE = "clearInterval(bareLink.timer); bareLink.pc.close(); window.bareLink = null"


class BareLink:
    """The link between two pages (BrowserPage's kind) on blank documents; use as a context
    manager. `opened` says whether both ends' channel opened."""

    def __init__(self, pages, timeout_s=15):
        self.pages = pages
        self.timeout_s = timeout_s
        self.opened = False

    def __enter__(self):
        one, two = (p.driver for p in self.pages)
        for driver in (one, two):
            driver.set_script_timeout(self.timeout_s)
        offer = one.execute_async_script(OPEN, None)
        answer = two.execute_async_script(OPEN, offer)
        if offer.startswith("error") or answer.startswith("error"):
            raise RuntimeError("a bare link could not be made: %s / %s" % (offer, answer))
        one.execute_script(ANSWERED, answer)
        self.opened = wait_until(lambda: all(p.script(IS_OPEN) for p in self.pages),
                                 self.timeout_s)
        return self

    def pings(self, period_ms):
        """Both pages ping the other every `period_ms` (0: stop) and answer its pings."""
        for page in self.pages:
            page.script(PINGS, period_ms)

    def heard(self):
        return [p.script(HEARD) for p in self.pages]

    def __exit__(self, *exc):
        for page in self.pages:
            page.script(CLOSE)
        time.sleep(1)
