"""Openings of a remote game's room, each as a player gets it: player 1's device makes a fresh
room and shows its link; player 2's device, on its first visit of the site (no cache, no stored
data, no service worker), opens that link in a fresh document. Each opening gives the time from
the link opened to both titles connected, and the steps on the way on both devices, on the system
clock both browsers share. Used by net_measure.py."""

import statistics
import time
import urllib.parse

from net_lab import percentile
from remote_game import PLAYER2
from remote_race import CONNECTED, CONNECTING, LINK_LOST, PARTNER_FAULTED, PARTNER_LEFT, WAITING

STATES = {CONNECTING: "connecting", CONNECTED: "connected", WAITING: "waiting",
          LINK_LOST: "link lost", PARTNER_LEFT: "partner left", PARTNER_FAULTED: "partner faulted"}
# The page's loading, on its own clock from its navigation's start.
LOADING = """const nav = performance.getEntriesByType('navigation')[0];
const marks = [['first byte of the page', nav.responseStart],
               ['page parsed', nav.domContentLoadedEventEnd],
               ['page loaded', nav.loadEventEnd]];
for (const r of performance.getEntriesByType('resource')) {
  const name = r.name.split('/').pop().split('?')[0];
  if (name.endsWith('.wasm') || name.startsWith('peerjs')) {
    marks.push([name + ' fetched', r.responseEnd]);
  }
}
return marks;"""
PHASES = "return window.zarnRemoteTest ? zarnRemoteTest.phases() : []"
# The signalling socket's steps as the browser gives them to the page, put in before its scripts.
WATCH_SOCKETS = """const steps = window.zarnSocketSteps = [];
const Plain = window.WebSocket;
window.WebSocket = function (...args) {
  const socket = new Plain(...args);
  const step = (name) => steps.push([name, performance.now()]);
  step('signalling socket made');
  socket.addEventListener('open', () => step('signalling socket open'));
  socket.addEventListener('message', () => step('signalling message'));
  return socket;
};
window.WebSocket.prototype = Plain.prototype;
for (const state of ['CONNECTING', 'OPEN', 'CLOSING', 'CLOSED']) {
  window.WebSocket[state] = Plain[state];
}"""
SOCKET_STEPS = "return window.zarnSocketSteps || []"


def first_visit(page, url):
    """Player 2's browser as on its first visit of the site: nothing of it cached or stored."""
    parts = urllib.parse.urlsplit(url)
    page.driver.get("about:blank")
    page.driver.execute_cdp_cmd("Network.clearBrowserCache", {})
    page.driver.execute_cdp_cmd("Storage.clearDataForOrigin", {
        "origin": "%s://%s" % (parts.scheme, parts.netloc), "storageTypes": "all"})


def watch_sockets(page):
    """Every document the browser opens from now on keeps its WebSockets' steps."""
    page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH_SOCKETS})


def step_name(device, name):
    if name.startswith("status "):
        state = int(name.split()[1])
        name = "program: " + STATES.get(state, name)
    return "player %d: %s" % (device.seat + 1, name)


class Opening:
    """One opening: `seconds` to both titles connected (None: not connected), and `steps`, each
    (seconds from the link opened, what), in order."""

    def __init__(self, game, url):
        self.seconds = None
        self.steps = []
        if game.host_link(url) is None:
            return
        two = game.devices[PLAYER2]
        first_visit(two.page, game.link)
        opened_epoch, opened = time.time(), time.monotonic()
        two.open(game.link)
        self.seconds = game.wait_connected(opened)
        if self.seconds is None:
            return
        for device in game.devices:
            for phase in device.page.script(PHASES):
                at = device.epoch_s(phase["atMs"]) - opened_epoch
                if at >= 0:
                    self.steps.append((at, step_name(device, phase["name"])))
        for name, page_ms in two.page.script(LOADING) + two.page.script(SOCKET_STEPS):
            self.steps.append((two.epoch_s(page_ms) - opened_epoch, "player 2: " + name))
        self.steps.sort()


def opening_rows(openings, goal):
    """The openings' median, 90th percentile and worst beside the goal."""
    seconds = sorted(o.seconds for o in openings if o.seconds is not None)
    failed = len(openings) - len(seconds)
    if not seconds:
        return [("the room's link opened to both titles connected", "never", goal)]
    rows = [("the room's link opened to both titles connected, median of %d"
             % len(seconds), "%.2f s" % statistics.median(seconds), goal),
            ("  its p90 (nearest rank) / worst / best", "%.2f / %.2f / %.2f s" % (
                percentile(seconds, 90), seconds[-1], seconds[0]), "")]
    if failed:
        rows.append(("  openings not connected within the wait", "%d" % failed, "0"))
    return rows


def timeline(openings):
    """Each step's median time from the link opened, over the openings that took it first; the
    steps in the order of those medians."""
    times = {}
    for opening in openings:
        seen = set()
        for at, what in opening.steps:
            if what not in seen:
                seen.add(what)
                times.setdefault(what, []).append(at)
    total = [o.seconds for o in openings if o.seconds is not None]
    if total:
        times["both titles connected (measured)"] = total
    return sorted((statistics.median(values), what, len(values)) for what, values in times.items())


def print_timeline(openings):
    lines = timeline(openings)
    if not lines:
        return
    print("steps of an opening, median seconds from player 2's link opened (openings with it):")
    for at, what, count in lines:
        print("  %6.3f s  %s (%d)" % (at, what, count))
