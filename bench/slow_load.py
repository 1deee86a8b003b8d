#!/usr/bin/python3
"""The page's load on a slow mobile network, as a new player opening it from a link has it:
latency 562.5 ms, 180 KB/s down, 84 KB/s up, the processor slowed four times, as Chromium's
DevTools throttle a "Slow 4G" phone. For each server (one sending every file as it is, one
gzipping as static hosts do): the time from navigation to the loading sign's first paint and to
the frame of the title on a first visit (a browser of its own, nothing kept), the bytes the page
had received by then (its own count: the server writes each file at once, the throttling is the
browser's) and the bytes the server sent once the page's files are kept (the service worker's
downloads included), and the time to the title again from the kept files.
Usage: slow_load.py SITE_DIR SCREEN_READER [OUTPUT_DIR] [RUNS]"""

import os
import statistics
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))
sys.path.insert(0, os.path.join(HERE, "..", "scripts"))
from browser_page import LIGHT_GREY, BrowserPage, wait_until  # noqa: E402
from serve_web import serve  # noqa: E402

SLOW_4G = {"offline": False, "latency": 562.5, "downloadThroughput": 180000,
           "uploadThroughput": 84375}
CPU_SLOWDOWN = 4
GOAL_MS = 2000
RUNS = 3
TITLE_ROW, TITLE = 3, "Béta version 2.0"
TITLE_WITHIN_S = 30
# The visit is over once the server has sent nothing for this long, the files kept.
QUIET_S = 3.0
NO_REMOTE_PLAY = {"signalling": None, "iceServers": []}


class _Served:
    """A server of the site for one visit, as BrowserPage takes it."""

    def __init__(self, site, compress):
        self.server = serve(site, NO_REMOTE_PLAY, compress=compress)

    @property
    def url(self):
        return "http://127.0.0.1:%d/" % self.server.server_address[1]

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def throttle(page):
    page.driver.execute_cdp_cmd("Network.enable", {})
    page.driver.execute_cdp_cmd("Network.emulateNetworkConditions", SLOW_4G)
    page.driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": CPU_SLOWDOWN})


def first_frame(page):
    """Waits for the page's first picture: how many it had shown then, or None."""
    if not wait_until(lambda: page.script("return typeof Module === 'object' && "
                                          "Module.zarnPage !== undefined && "
                                          "Module.zarnPage.timings.frames.length > 0"),
                      TITLE_WITHIN_S, 0.2):
        return None
    return page.script("return Module.zarnPage.timings.frames.length")


def title_ms(page, name, shown):
    """The page's time of the frame that showed the title, the `shown`th, read back from the
    screen to be it, or None when the title did not come."""
    if shown is None:
        return None
    # The title is the picture that stays: later frames are the same screen drawn again.
    time.sleep(1.0)
    page.read_screen(name, ink=LIGHT_GREY)
    if page.rows[TITLE_ROW] != TITLE:
        return None
    return page.script("return Module.zarnPage.timings.frames")[shown - 1]


SIGN_PAINTED = """const paint = performance.getEntriesByName('first-contentful-paint')[0];
return paint ? paint.startTime : null;"""
# What the page had received by a time of its clock, headers included, as it counts them.
RECEIVED_BY = """const by = arguments[0];
return performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))
  .filter((entry) => entry.responseEnd <= by)
  .reduce((sum, entry) => sum + entry.transferSize, 0);"""


def wait_quiet(server):
    last, since = server.bytes_sent, time.monotonic()
    while time.monotonic() - since < QUIET_S:
        time.sleep(0.25)
        if server.bytes_sent != last:
            last, since = server.bytes_sent, time.monotonic()
    return last


def one_visit(site, screen_reader, output, compress, run):
    """A first visit and a second one in a browser of their own: the two times to the title
    (ms, or None), the bytes sent by the first's title and in all."""
    served = _Served(site, compress)
    name = "%s_%d" % ("gzip" if compress else "plain", run)
    try:
        with BrowserPage(site, os.path.join(output, name), screen_reader,
                         server=served) as page:
            throttle(page)
            page.open()
            first = title_ms(page, "first", first_frame(page))
            by_title = page.script(RECEIVED_BY, first) if first is not None else 0
            sign = page.script(SIGN_PAINTED)
            page.script("return navigator.serviceWorker.ready.then(() => true)")
            sent = wait_quiet(served.server)
            page.open()
            again = title_ms(page, "again", first_frame(page))
        return first, again, by_title, sent, sign
    finally:
        served.close()


def spread(values):
    values = sorted(values)
    if not values:
        return "not shown"
    return "%.0f ms (%.0f-%.0f)" % (statistics.median(values), values[0], values[-1])


def figures(site, screen_reader, output, runs=RUNS):
    """The rows of the slow network's figures: what, the value, the goal."""
    rows = []
    for compress in (True, False):
        visits = [one_visit(site, screen_reader, output, compress, run) for run in range(runs)]
        server = "a gzipping server" if compress else "a plain server"
        goal = "<= %d ms" % GOAL_MS if compress else ""
        missed = sum(1 for visit in visits if visit[0] is None or visit[1] is None)
        rows.append(("Slow 4G, CPU / %d, %s: first visit to the title, median (range)"
                     % (CPU_SLOWDOWN, server),
                     spread([v[0] for v in visits if v[0] is not None]), goal))
        rows.append(("  the loading sign painted", spread(
            [v[4] for v in visits if v[4] is not None]), ""))
        rows.append(("  a second visit, from the kept files", spread(
            [v[1] for v in visits if v[1] is not None]), ""))
        rows.append(("  bytes the first visit transferred, by the title / files kept",
                     "%d / %d KB" % (round(statistics.median(v[2] for v in visits) / 1024),
                                     round(statistics.median(v[3] for v in visits) / 1024)), ""))
        if missed:
            rows.append(("  visits where the title did not come", "%d of %d" % (missed, runs),
                         "none"))
    return rows


def main():
    site, screen_reader = sys.argv[1], sys.argv[2]
    output = sys.argv[3] if len(sys.argv) > 3 else tempfile.mkdtemp(prefix="zarn-slow-load-")
    runs = int(sys.argv[4]) if len(sys.argv) > 4 else RUNS
    for what, value, goal in figures(site, screen_reader, output, runs):
        print("%-64s %-20s %s" % (what, value, goal), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
