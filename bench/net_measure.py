#!/usr/bin/python3
"""Measures remote play between two browsers on this machine (the network lab's symmetric link,
or loopback where no lab can be made), each figure beside its goal: the two devices' "Partez !"
apart (their 600 Hz tones' times on each page, on the system clock both browsers share), the
added delay D, the later of the two 50th taps to the winner on both screens (the first frame
each page shows after the winning tap entered its program), the bytes a second each way in a
match (the connection's own counts), the room's link opened to both titles connected over several
openings (room_openings.py) with where their time goes, the CPU of each browser at a connected
menu beside its own on a blank page once the browser's start-up work is over (and, for what the
link itself costs, beside a bare connected link between two blank pages, with no messages and with
pings twice a second each way), and the site's gzipped size.
Usage: net_measure.py SITE_DIR SCREEN_READER [OUTPUT_DIR]"""

import os
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from browser_page import gzipped_size  # noqa: E402
from remote_game import Device, RemoteGame  # noqa: E402
from remote_race import KEY_ENTERED, PLAYER1, PLAYER2, TAPS_TO_WIN  # noqa: E402
from remote_venue import Venue  # noqa: E402
from net_lab import link_rows, measure  # noqa: E402
from bare_link import BareLink  # noqa: E402
from room_openings import Opening, opening_rows, print_timeline, watch_sockets  # noqa: E402
from web_measure import BROWSER_SETTLE_S, CPU_WINDOW_S, browser_processes, cpu_shares  # noqa: E402

RACES = 12
LINK_PROBES = 300
# Either player first, by margins of the tests' table: the later 50th tap is the loser's.
MARGINS_MS = (2, -2, 5, -5, 20, -20)
BLANK_PAGE = "data:text/html,<title>blank</title>"
# A blank page settles this long, and is measured no sooner than BROWSER_SETTLE_S after the
# browsers started.
SETTLE_S = 10.0
# Each opening a fresh room and a first visit; the last room is the one played in.
OPENINGS = 7
MENU_WINDOWS = 3
# A bare link's pings at the rate a menu had before it went quiet.
BARE_PINGS_MS = 500
# A menu is quiet (sparse pings) once it has waited this long for a key; the figure is its own.
QUIET_S = 4
FRAMES = "return Module.zarnPage.timings.frames.slice()"
# The transport's bytes each way, from the connection's own statistics.
TRANSPORT_BYTES = """const done = arguments[arguments.length - 1];
zarnRemoteTest.connection().getStats().then((report) => {
  let sent = 0, received = 0;
  report.forEach((s) => {
    if (s.type === 'transport') { sent += s.bytesSent; received += s.bytesReceived; }
  });
  done([performance.now(), sent, received]);
});"""


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(share * (len(ordered) - 1))))]


def transport_bytes(device):
    return device.page.driver.execute_async_script(TRANSPORT_BYTES)


class RaceFigures:
    """What one race gives: the "Partez !" apart, the winner's latency, the bytes each way."""

    def __init__(self, game):
        self.game = game
        self.frames = None
        self.stats = []

    def during(self):
        self.stats.append(transport_bytes(self.game.devices[PLAYER1]))

    def after_taps(self):
        time.sleep(0.3)  # the winner's frame shown on both
        self.frames = [d.page.script(FRAMES) for d in self.game.devices]
        self.stats.append(transport_bytes(self.game.devices[PLAYER1]))

    def partez_apart_ms(self, race):
        one, two = self.game.devices
        return abs(one.epoch_s(race.go(PLAYER1).page) - two.epoch_s(race.go(PLAYER2).page)) * 1000

    def winner_shown_ms(self, race):
        """From the later 50th tap to the winner on both screens."""
        devices = self.game.devices
        later = max(d.epoch_s(race.taps(d.seat)[TAPS_TO_WIN - 1].page) for d in devices)
        winner = race.winners()[0]
        shown = []
        for device, log, frames in zip(devices, race.logs, self.frames):
            entered = [e for e in log if e.what == KEY_ENTERED and e.value == winner]
            at = entered[TAPS_TO_WIN - 1].page
            frame = next((f for f in frames if f >= at), None)
            if frame is None:
                return None
            shown.append(device.epoch_s(frame))
        return (max(shown) - later) * 1000

    def bytes_per_s(self):
        (t0, sent0, received0), (t1, sent1, received1) = self.stats
        seconds = (t1 - t0) / 1000
        return (sent1 - sent0) / seconds, (received1 - received0) / seconds


def menu_cpu(pages):
    """Each browser at the connected menu beside its own work on a blank page."""
    groups = [browser_processes(p) for p in pages]
    shares = [cpu_shares(groups, CPU_WINDOW_S) for _ in range(MENU_WINDOWS)]
    return [statistics.median(window[i] for window in shares) for i in range(len(pages))]


def cpu_rows(what, shares, blank, goal=""):
    return [("CPU of device %d's browser %s (blank page)" % (seat + 1, what),
             "%.2f %% (%.2f %%)" % (share, on_blank), goal)
            for seat, (share, on_blank) in enumerate(zip(shares, blank))]


def bare_link_rows(pages, blank):
    """What a connected link costs the two browsers by itself, and with pings on it."""
    with BareLink(pages) as link:
        if not link.opened:
            return [("a bare link between the two browsers", "not opened", "")]
        time.sleep(2)
        rows = cpu_rows("with a bare link, no messages", menu_cpu(pages), blank)
        link.pings(BARE_PINGS_MS)
        time.sleep(2)
        rows += cpu_rows("with a bare link, pings every %d ms" % BARE_PINGS_MS,
                         menu_cpu(pages), blank)
        return rows


def main():
    site, screen_reader = sys.argv[1], sys.argv[2]
    output = sys.argv[3] if len(sys.argv) > 3 else tempfile.mkdtemp(prefix="zarn-net-bench-")
    results = []
    with Venue(site, output, screen_reader, "symmetric") as venue:
        d_goal = "<= 20 ms over loopback"
        if not venue.lab.loopback:
            link = measure(venue.lab, LINK_PROBES)
            results += link_rows(link, venue.lab.shape)
            longest = max(link.a_to_b.percentile(99), link.b_to_a.percentile(99))
            d_goal = "<= one way p99 + 10 = %.1f ms" % (longest + 10)
        one = Device(venue.page("device1"), PLAYER1)
        two = Device(venue.page("device2"), PLAYER2)
        started = time.monotonic()
        pages = [one.page, two.page]
        game = RemoteGame(one, two)
        watch_sockets(two.page)
        openings = [Opening(game, venue.url) for _ in range(OPENINGS - 1)]
        for page in pages:
            page.driver.get(BLANK_PAGE)
        time.sleep(max(SETTLE_S, BROWSER_SETTLE_S - (time.monotonic() - started)))
        blank = menu_cpu(pages)
        results += bare_link_rows(pages, blank)
        openings.append(Opening(game, venue.url))
        results += opening_rows(openings, "<= 2 s")
        if openings[-1].seconds is None or not game.title():
            print("no remote game could be played over %s" % venue.name)
            return 1
        time.sleep(QUIET_S)
        results += cpu_rows("at the connected menu", menu_cpu(pages), blank,
                            "< 1 % beside the blank page's")
        names = game.names("", "")
        apart, shown, rates, delays = [], [], [], []
        incomplete = 0
        for number in range(RACES):
            figures = RaceFigures(game)
            margin = MARGINS_MS[number % len(MARGINS_MS)]
            race = game.race("race%d" % number, names, margin_ms=margin,
                             during=figures.during, after_taps=figures.after_taps)
            if race is None:
                break
            apart.append(figures.partez_apart_ms(race))
            if race.winners() is None:
                incomplete += 1
            else:
                latency = figures.winner_shown_ms(race)
                if latency is not None:
                    shown.append(latency)
            rates.append(figures.bytes_per_s())
            delays.append(race.delay_ms())
            game.another("race%d" % number, names)
        d = max(x for x in delays if x is not None) if any(delays) else None
        results.append(("the added delay D", "%.1f ms" % d if d is not None else "none",
                        d_goal))
        if apart:
            results.append(("the two \"Partez !\" apart, median / worst",
                            "%.2f / %.2f ms" % (statistics.median(apart), max(apart)),
                            "<= 5 ms"))
        if shown and d is not None:
            results.append(("later 50th tap to the winner on both screens, p95 / worst",
                            "%.0f / %.0f ms" % (percentile(shown, 0.95), max(shown)),
                            "p95 <= D + 50 = %.0f ms, worst <= 500 ms" % (d + 50)))
        if rates:
            results.append(("bytes a second in a match, 1 -> 2 / 2 -> 1, worst",
                            "%.0f / %.0f B/s" % (max(r[0] for r in rates),
                                                 max(r[1] for r in rates)), "<= 10 KB/s"))
        if incomplete:
            results.append(("races where a page logged fewer than 50 taps of its player",
                            "%d" % incomplete, "0"))
        failures = sum(p.failures for p in pages)
    results.append(("the site gzipped", "%d KB" % round(gzipped_size(site) / 1024), "< 400 KB"))
    print("remote play over %s (%d races)" % (venue.name, len(apart)))
    for what, value, goal in results:
        print("%-64s %-24s %s" % (what, value, goal))
    print_timeline(openings)
    if failures:
        print("%d check(s) of the game failed on the way (see above)" % failures)
    return 0


if __name__ == "__main__":
    sys.exit(main())
