#!/usr/bin/python3
"""The network lab checked against what it is asked: on the symmetric and the asymmetric link,
the delay each way (its median and 99th percentile) and the loss each way as measured; then two
browsers, one in each namespace, open a WebRTC data channel to each other across it (a page of
the test's own, the offer and answer handed over by the test, no server), exchange messages, are
stopped by a cut of the link and brought back by its restore. Skipped where no lab can be
made."""

import math
import os
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from lab_page import LabPage  # noqa: E402
from net_lab import SHAPES, exit_on_terminate, measure, netem_answer, open_lab  # noqa: E402
from browser_page import SKIPPED, wait_until  # noqa: E402

PROBES = 300
CUT_S = 3.0
# Chance that a right link's figure falls outside its bounds: the bounds are set this far into
# the tails of what the asked delays and losses give.
TAIL = 1e-6
Z_TAIL = 5.0  # the normal distribution's point with TAIL beyond it
# What the observation adds to a packet's time: it passes three forwarders in user space (a
# switch, the wirefilter, a switch), each of which may wait a scheduler's slice (3 ms) to run;
# and wirefilter's timers may release it up to half a millisecond early.
FORWARDERS = 3
SLICE_MS = 3.0
EARLY_MS = 0.5


def binomial_tail_bounds(n, p):
    """The fewest and most of n trials of chance p that fall within TAIL of either end."""
    if p <= 0:
        return 0, 0
    low, high, below = 0, n, 0.0
    for k in range(n + 1):
        chance = math.comb(n, k) * p ** k * (1 - p) ** (n - k)
        if below + chance < TAIL:
            low = k + 1
        below += chance
        if 1 - below < TAIL:
            high = k
            break
    return low, high


def percentile_bounds(way, q, n):
    """Where the q-th percentile of n delays of `way` (uniform over delay ± jitter) falls, and
    what the observation adds."""
    spread = Z_TAIL * math.sqrt(q / 100 * (1 - q / 100) / n) + 1 / n
    low_share, high_share = max(0.0, q / 100 - spread), min(1.0, q / 100 + spread)
    bottom = way.delay_ms - way.jitter_ms
    return (bottom + 2 * way.jitter_ms * low_share - EARLY_MS,
            bottom + 2 * way.jitter_ms * high_share + FORWARDERS * SLICE_MS)


class Checks:
    def __init__(self):
        self.failures = 0

    def within(self, what, low, high, actual):
        ok = low <= actual <= high
        print("%s: %s = %.2f (within %.2f..%.2f)"
              % ("ok" if ok else "FAIL", what, actual, low, high), flush=True)
        self.failures += not ok
        return ok

    def holds(self, what, ok, detail=""):
        print("%s: %s%s" % ("ok" if ok else "FAIL", what, (" (%s)" % detail) if detail else ""),
              flush=True)
        self.failures += not ok
        return ok


def check_link(checks, name, shape, figures):
    print("%s link measured:\n%s" % (name, figures.describe()), flush=True)
    for label, way, measured in (("a->b", shape.a_to_b, figures.a_to_b),
                                 ("b->a", shape.b_to_a, figures.b_to_a)):
        lost = measured.sent - measured.received
        fewest, most = binomial_tail_bounds(measured.sent, way.loss_pct / 100)
        checks.within("%s %s packets lost of %d (%g %% asked)"
                      % (name, label, measured.sent, way.loss_pct), fewest, most, lost)
        if not measured.delays_ms:
            continue
        for q in (50, 99):
            low, high = percentile_bounds(way, q, measured.received)
            checks.within("%s %s delay p%d ms (%s asked)" % (name, label, q, way.describe()),
                          low, high, measured.percentile(q))


# The test's own page: two negotiated channels on one connection, the same on both sides.
SETUP = """
const lab = window.lab = {got: {reliable: [], unreliable: []}};
lab.pc = new RTCPeerConnection({iceServers: []});
lab.channels = {
  reliable: lab.pc.createDataChannel('reliable', {negotiated: true, id: 1}),
  unreliable: lab.pc.createDataChannel(
      'unreliable', {negotiated: true, id: 2, ordered: false, maxRetransmits: 0}),
};
for (const [name, channel] of Object.entries(lab.channels)) {
  channel.onmessage = (event) => lab.got[name].push(event.data);
}
lab.gathered = async () => {
  if (lab.pc.iceGatheringState !== 'complete') {
    await new Promise((done) => lab.pc.addEventListener('icegatheringstatechange', () => {
      if (lab.pc.iceGatheringState === 'complete') done();
    }));
  }
  return lab.pc.localDescription.sdp;
};
lab.open = () => Object.values(lab.channels).every((c) => c.readyState === 'open');
lab.pair = async () => {
  for (const report of (await lab.pc.getStats()).values()) {
    if (report.type === 'transport' && report.selectedCandidatePairId) {
      const stats = await lab.pc.getStats();
      const pair = stats.get(report.selectedCandidatePairId);
      return {local: stats.get(pair.localCandidateId).address,
              remote: stats.get(pair.remoteCandidateId).address,
              roundTripMs: 1000 * pair.currentRoundTripTime};
    }
  }
  return null;
};
"""
OFFER = "await window.lab.pc.setLocalDescription(); return await window.lab.gathered();"
ANSWER = """await window.lab.pc.setRemoteDescription({type: 'offer', sdp: arguments[0]});
await window.lab.pc.setLocalDescription(); return await window.lab.gathered();"""
ACCEPT = "await window.lab.pc.setRemoteDescription({type: 'answer', sdp: arguments[0]});"
SEND = "for (const m of arguments[1]) window.lab.channels[arguments[0]].send(m);"


def run_async(page, body, *args):
    return page.script("return (async () => {%s})(...arguments);" % body, *args)


def got(page, channel):
    return page.script("return window.lab.got[arguments[0]].slice();", channel)


def send(pages, what):
    """Each page sends its own batch of 20 on both channels; the batches, by sender."""
    batches = {}
    for side, page in pages.items():
        batches[side] = ["%s %s %d" % (what, side, n) for n in range(20)]
        for channel in ("reliable", "unreliable"):
            page.script(SEND, channel, batches[side])
    return batches


def arrivals(page, what, sender):
    return {channel: [m for m in got(page, channel) if m.startswith("%s %s " % (what, sender))]
            for channel in ("reliable", "unreliable")}


def check_arrived(checks, pages, what, batches, timeout_s, unreliable_lost=False):
    """The batches reach the other page: the reliable one whole and in order, and some of the
    unreliable one, or none where it was `unreliable_lost` (sent into a cut)."""
    for side, page in pages.items():
        other = "b" if side == "a" else "a"

        def arrived():
            mine = arrivals(page, what, other)
            return (mine["reliable"] == batches[other]
                    and bool(mine["unreliable"]) != unreliable_lost)
        wait_until(arrived, timeout_s)
        mine = arrivals(page, what, other)
        checks.holds("%s: %s's messages reach %s, the reliable ones whole and in order, %s"
                     % (what, other, side, "none of the unreliable ones" if unreliable_lost
                        else "some of the unreliable ones"), arrived(),
                     "reliable %d, unreliable %d of 20"
                     % (len(mine["reliable"]), len(mine["unreliable"])))


def check_none_arrived(checks, pages, what, wait_s):
    time.sleep(wait_s)
    for side, page in pages.items():
        other = "b" if side == "a" else "a"
        mine = arrivals(page, what, other)
        checks.holds("%s: nothing of %s's reaches %s in %g s" % (what, other, side, wait_s),
                     not mine["reliable"] and not mine["unreliable"],
                     "reliable %d, unreliable %d" % (len(mine["reliable"]),
                                                     len(mine["unreliable"])))


def check_channels(lab, checks, output):
    shape = lab.shape
    blank = _Blank()
    with LabPage(lab, "a", blank, os.path.join(output, "a")) as a, \
            LabPage(lab, "b", blank, os.path.join(output, "b")) as b:
        pages = {"a": a, "b": b}
        for page in pages.values():
            page.open()
            page.script(SETUP)
        run_async(a, ACCEPT, run_async(b, ANSWER, run_async(a, OFFER)))
        opened = wait_until(lambda: a.script("return window.lab.open()")
                            and b.script("return window.lab.open()"), 15)
        if not checks.holds("the data channels open across the link", opened):
            return
        pair = run_async(a, "return await window.lab.pair();")
        checks.holds("a's connection runs between the two lab addresses",
                     pair is not None and (pair["local"], pair["remote"])
                     == (lab.address("a"), lab.address("b")), repr(pair))
        if pair:
            low = shape.a_to_b.delay_ms + shape.b_to_a.delay_ms - shape.a_to_b.jitter_ms \
                - shape.b_to_a.jitter_ms - 2 * EARLY_MS
            high = shape.a_to_b.delay_ms + shape.b_to_a.delay_ms + shape.a_to_b.jitter_ms \
                + shape.b_to_a.jitter_ms + 2 * FORWARDERS * SLICE_MS
            checks.within("the connection's round trip, ms", low, high, pair["roundTripMs"])
        check_arrived(checks, pages, "before", send(pages, "before"), 10)
        lab.cut()
        during = send(pages, "cut")
        check_none_arrived(checks, pages, "cut", CUT_S)
        lab.restore()
        started = time.monotonic()
        # The reliable messages sent during the cut come at the channel's next retransmission.
        check_arrived(checks, pages, "cut", during, 20, unreliable_lost=True)
        print("the cut's reliable messages arrived %.1f s after the restore"
              % (time.monotonic() - started), flush=True)
        check_arrived(checks, pages, "after", send(pages, "after"), 10)


class _Blank:
    """The page the channels run in: nothing served, nothing for the link to carry but them."""
    url = "about:blank"
    site = None


def main():
    exit_on_terminate()
    output = os.environ.get("ZARN_E2E_OUTPUT") or tempfile.mkdtemp(prefix="zarn-net-lab-")
    lab = open_lab(SHAPES["symmetric"], quiet=True)
    if lab.loopback:
        print("SKIP: no network lab here (%s)" % lab.reason)
        return SKIPPED
    checks = Checks()
    with lab:
        print(netem_answer(lab), flush=True)
        for name in ("symmetric", "asymmetric"):
            lab.set_shape(SHAPES[name])
            check_link(checks, name, SHAPES[name], measure(lab, PROBES))
        lab.set_shape(SHAPES["symmetric"])
        check_channels(lab, checks, output)
    if checks.failures:
        print("%d check(s) failed" % checks.failures)
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
