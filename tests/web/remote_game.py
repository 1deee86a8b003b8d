"""A remote game between two pages, each in its own browser: a room opened on player 1's device
and joined by its link on player 2's, the menus typed on player 1's device and each name on its
own, both screens read back and compared at every screen, and matches where each device taps at
times set from its own "Partez !" (its 600 Hz tone in the page's log). The expected winner is
worked out from the two pages' own logs: each player's time from their own "Partez !" to their
50th tap, on their own program's clock."""

import json
import os
import time
import urllib.parse

from browser_page import CURSOR_MARK, LIGHT_GREY, SKIPPED, on_each, wait_until
from remote_race import (CONNECTED, FIND_GO, GO_HZ, PLAYER1, PLAYER2, RUN_STARTED,
                         TAPS_TO_WIN, TIMED_MATCH_MS, Race, Tapper, event, tap_times)
from web_play_test import GAME_OVER, TITLE, TRACKS, match_row

# Each device taps with the other player's key, which must type its own player's.
TAP_KEYS = {PLAYER1: ("0", "Digit0", 48), PLAYER2: (" ", "Space", 32)}
WINNER_COLUMNS = {PLAYER1: 4, PLAYER2: 29}
# The page's panel: its button, the button that makes a room, the link it gives, the line of
# the link's state.
PANEL_BUTTON = "remote"
NEW_ROOM = "remote-new"
PANEL_LINK = "remote-url"
STATE_LINE = "remote-state"
# What the page says of its link, followed from the test: the program's last state and its
# round trip, and the reason of a fault.
WATCH_LINK = """const watch = window.zarnTestLink = {state: null, roundTripMs: null, fault: null};
Module.zarnPage.remoteLink.onChange((news) => {
  if (news.kind === 'status') {
    watch.state = news.state;
    watch.roundTripMs = news.roundTripMs;
  } else if (news.kind === 'fault') {
    watch.fault = news.reason;
  }
});"""
# A key the wrong device types is dropped; what shows meanwhile is read after this.
REFUSED_KEY_S = 0.5
SCREEN_S = 5


def winner_row(*seats):
    row = ""
    for seat in sorted(seats):
        row = row.ljust(WINNER_COLUMNS[seat]) + "Winner"
    return row


def game_text(page):
    """The screen's rows 1-24 as read last, as BrowserPage.text() gives them: row 25's free
    cells may hold the link's state."""
    rows = page.rows[1:25]
    while rows and rows[-1] == "":
        rows.pop()
    return "\n".join(rows)


def with_test_flag(link):
    """The room's link with the page's test flag in its query, its fragment kept."""
    parts = urllib.parse.urlsplit(link)
    query = parts.query if "test" in parts.query.split("&") else "&".join(
        q for q in (parts.query, "test") if q)
    return urllib.parse.urlunsplit(parts._replace(query=query))


def panel_link(page, timeout_s=15):
    """The link the page's panel gives (a room's, an offer's or an answer's), once it shows, or
    None."""
    found = []

    def shown():
        found[:] = [page.script("const link = document.getElementById(arguments[0]);"
                                "return link === null ? '' : link.value", PANEL_LINK)]
        return "#" in (found[0] or "")
    return found[0] if wait_until(shown, timeout_s) else None


class Device:
    """One device of a remote game: its page (browser_page.BrowserPage or a lab page of the same
    kind, entered), its seat, and what its page has logged so far."""

    def __init__(self, page, seat):
        self.page = page
        self.seat = seat
        self.events = []
        self.origin_ms = None
        self.log_path = os.path.join(page.output_dir, "remote_log.jsonl")
        open(self.log_path, "w").close()

    @property
    def label(self):
        return "device %d" % (self.seat + 1)

    def open(self, url):
        """A fresh page at `url`: one that differs from the page's own in its fragment only
        would not load again."""
        self.page.driver.get("about:blank")
        self.page.driver.get(url)
        self.events = []
        self.origin_ms = self.page.script("return performance.timeOrigin")
        self.page.script(WATCH_LINK)

    def drain(self):
        """The page's log so far, taken from the page (which keeps it capped) into ours."""
        taken = self.page.script("return window.zarnRemoteLog ? zarnRemoteLog.splice(0) : []")
        self.events += [event(e) for e in taken]
        with open(self.log_path, "a") as log:
            for entry in taken:
                log.write(json.dumps(entry) + "\n")
        return self.events

    def peek(self, count):
        return [event(e) for e in self.page.script(
            "return window.zarnRemoteLog ? zarnRemoteLog.slice(-arguments[0]) : []", count)]

    def status(self):
        return self.page.script("return window.zarnTestLink ? zarnTestLink.state : null")

    def fault(self):
        return self.page.script("return window.zarnTestLink ? zarnTestLink.fault : null")

    def status_line(self):
        return self.page.script("const line = document.getElementById(arguments[0]);"
                                "return line === null ? '' : line.textContent", STATE_LINE)

    def wait_status(self, wanted, timeout_s):
        return wait_until(lambda: self.status() == wanted, timeout_s, poll_s=0.01)

    def epoch_s(self, page_ms):
        """A time of this page's clock on the system clock, which both browsers share."""
        return (self.origin_ms + page_ms) / 1000.0

    def tap(self):
        key, code, key_code = TAP_KEYS[self.seat]
        self.page.press(key, code, text=key, key_code=key_code)


class RemoteGame:
    """Two devices in one room. Checks are counted on player 1's page."""

    def __init__(self, one, two, name=""):
        self.devices = [one, two]
        self.name = name
        self.reporter = one.page
        self.link = None
        self.replay_refused = False

    def log(self, text):
        self.reporter.log(("%s: " % self.name if self.name else "") + text)

    def check(self, what, expected, actual):
        return self.reporter.check(("%s: " % self.name if self.name else "") + what, expected,
                                   actual)

    # The room.
    def host_link(self, url):
        """Player 1's device opens the page and makes a room: the link it gives, or None."""
        one = self.devices[PLAYER1]
        one.open(with_test_flag(url))
        for button in (PANEL_BUTTON, NEW_ROOM):
            one.page.script("document.getElementById(arguments[0]).click()", button)
        link = panel_link(one.page)
        if link is None:
            self.check("player 1's device shows the room's link", True, False)
            return None
        self.log("the room's link: " + link)
        self.link = with_test_flag(link)
        return self.link

    def open_room(self, url):
        """A room made on player 1's device, its link opened on player 2's: the time from that
        link opened to both connected, in seconds, or None."""
        if self.host_link(url) is None:
            return None
        opened = time.monotonic()
        self.devices[PLAYER2].open(self.link)
        return self.wait_connected(opened)

    def wait_connected(self, since, timeout_s=15):
        """Both devices connected and a remote run started on both."""
        both = wait_until(lambda: all(d.status() == CONNECTED for d in self.devices), timeout_s,
                          poll_s=0.01) and self.wait_run([0, 0], timeout_s)
        taken = time.monotonic() - since
        self.check("both devices connected", [CONNECTED, CONNECTED],
                   [d.status() for d in self.devices])
        if not both:
            for device in self.devices:
                self.log("%s: its fault %r, its line %r" % (device.label, device.fault(),
                                                            device.status_line()))
            return None
        return taken

    def wait_run(self, marks, timeout_s=10):
        """A remote run started on both devices since their logs' `marks`."""
        def started():
            return all(any(e.what == RUN_STARTED for e in d.drain()[m:])
                       for d, m in zip(self.devices, marks))
        return wait_until(started, timeout_s, poll_s=0.01)

    # Screens.
    def alike(self, name, shown, timeout_s=SCREEN_S, regions=(), passing=False):
        """Waits until both devices show what `shown` tells, and player 2's reads the same as
        player 1's, cell for cell (rows 1-24: row 25's free cells may hold the link's state). A
        `passing` screen, which may be gone before both are read, is only seen on both."""
        one, two = (d.page for d in self.devices)
        prefix = (self.name + "_" if self.name else "") + name
        seen = on_each([one, two], lambda page: page.wait_for(
            "%s_%d" % (prefix, 1 if page is one else 2), timeout_s, lambda: shown(page),
            LIGHT_GREY, regions))
        if not seen[0]:
            return False

        def same():
            return two.rows[1:25] == one.rows[1:25] and all(
                two.facts.get("region " + r) == one.facts.get("region " + r) for r in regions)
        if seen[1] and (passing or same() or (
                two.wait_for(prefix + "_2", timeout_s, same, ink=LIGHT_GREY, regions=regions))):
            self.log("ok: %s alike on both screens" % name)
            return True
        one.log("  player 1's screen reads:\n" + one.text())
        return False

    def alike_text(self, name, text, timeout_s=SCREEN_S):
        return self.alike(name, lambda page: game_text(page) == text, timeout_s)

    def alike_row(self, name, row, text, timeout_s=SCREEN_S, regions=(), passing=False):
        return self.alike(name, lambda page: page.rows[row] == text, timeout_s, regions,
                          passing)

    def refused(self, seat, text, name):
        """Keys typed on the device whose turn it is not change no screen."""
        def read(when):
            for device in self.devices:
                device.page.read_screen("%s_%s_%s_%d" % (self.name, name, when, device.seat + 1),
                                        ink=LIGHT_GREY)
            return [d.page.rows[1:25] for d in self.devices]
        before = read("before_refused")
        self.devices[seat].page.type_text(text)
        time.sleep(REFUSED_KEY_S)
        after = read("refused")
        typist = self.devices[seat].label
        self.check("%s: %r typed on %s changes no screen" % (name, text, typist), before,
                   after)

    # The game.
    def title(self, name="title"):
        return self.alike_text(name, TITLE, 15)

    def names(self, name1, name2):
        """From the title: "1" and the first name on player 1's device, the second on player
        2's; the match's first screen on both."""
        one, two = self.devices
        self.refused(PLAYER2, "1", "title")
        one.page.type_text("1")
        self.alike_row("name1_asked", 11, CURSOR_MARK)
        self.refused(PLAYER2, "Zed", "name1")
        one.page.type_text(name1)
        self.alike_row("name1_typed", 11, name1 + CURSOR_MARK)
        one.page.enter()
        self.alike_row("name2_asked", 15, CURSOR_MARK)
        self.refused(PLAYER1, "x", "name2")
        two.page.type_text(name2)
        self.alike_row("name2_typed", 15, name2 + CURSOR_MARK)
        two.page.enter()
        return name1 or "joueur 1", name2 or "joueur 2"

    def marks(self):
        return [len(d.drain()) for d in self.devices]

    def wait_go(self, timeout_s=10):
        """Until both pages log their "Partez !", the logs left in the pages."""
        def both():
            return all(d.page.script(FIND_GO, GO_HZ) for d in self.devices)
        if wait_until(both, timeout_s, poll_s=0.005):
            return True
        self.check("both pages log their \"Partez !\"", True, False)
        return False

    def tap(self, times, during=None, timeout_s=10):
        """Taps each device's `times` from its own next "Partez !"; `during()` runs meanwhile.
        Each device's "Partez !" as logged, or None. The pages' logs are not taken meanwhile."""
        tappers = [Tapper(d, t, timeout_s) for d, t in zip(self.devices, times)]
        for tapper in tappers:
            tapper.start()
        if during:
            during()
        for tapper in tappers:
            tapper.join()
            if tapper.error is not None:
                raise tapper.error
        if any(t.go is None for t in tappers):
            self.check("both pages log their \"Partez !\"", True, False)
            return None
        return [t.go for t in tappers]

    def race(self, label, names, margin_ms=None, times=None, during=None, timed=False,
             after_taps=None):
        """One match from its first screen: taps at their times (`during()` run meanwhile,
        `after_taps()` once they are done), the winner the two pages' logs make, on both
        screens, then the game over on both. The race as logged, or None."""
        marks = self.marks()
        if times is None:
            times = [tap_times(margin_ms, seat) for seat in (PLAYER1, PLAYER2)]

        # Read before the taps begin, as a screenshot holds up the keys sent to its browser.
        self.alike_row(label + "_attention", 22, match_row(*names, "attention"), passing=True)
        if self.tap(times, during) is None:
            return None
        if after_taps:
            after_taps()
        timeout_s = SCREEN_S + (TIMED_MATCH_MS / 1000 if timed else 0)
        shown = self.alike(label + "_winner", lambda page: "Winner" in page.rows[23], timeout_s,
                           TRACKS)
        for device in self.devices:
            device.drain()
        race = Race(self.devices, marks)
        self.check_lockstep(label, race)
        race.missed_side = False
        if not timed:
            winners = race.winners()
            one, two = race.own_time_ms(PLAYER1), race.own_time_ms(PLAYER2)
            if winners is None:
                self.check(label + ": 50 taps logged on each page", [TAPS_TO_WIN] * 2,
                           [len(race.taps(PLAYER1)), len(race.taps(PLAYER2))])
                return race
            self.log("%s: own times to the 50th tap %.3f and %.3f ms: margin %.3f ms (aimed at "
                     "%s)" % (label, one, two, two - one, margin_ms))
            race.missed_side = margin_ms is not None and (two - one > 0) != (margin_ms > 0)
            if race.missed_side:
                self.log("%s: the taps missed their margin's side: decided by what was logged"
                         % label)
        else:
            winners, counts = race.timed_winners(race.delay_ms())
            self.log("%s: taps within each player's own 10 s: %s" % (label, counts))
        if shown:
            self.check(label + ": the winner the logs make, on both screens",
                       [winner_row(*winners)] * 2, [d.page.rows[23] for d in self.devices])
        self.alike_text(label + "_game_over", GAME_OVER)
        return race

    def check_lockstep(self, label, race):
        """Both programs took the same keys at the same times, each its stamp plus one delay."""
        self.check(label + ": the keys entered both programs alike", race.entered(PLAYER1),
                   race.entered(PLAYER2))
        self.check(label + ": the same \"Partez !\" time in both programs", race.go(PLAYER1).stamp,
                   race.go(PLAYER2).stamp)
        late = race.late_entries()
        self.check(label + ": every key entered at its stamp plus one delay, or a pass after the "
                   "key before it", [], late)
        delay = race.delay_ms()
        if delay is not None:
            self.log("%s: the delay D: %.3f ms" % (label, delay))

    def another(self, label, names):
        """"o" at the game over typed on player 1's device; the first time, refused from
        player 2's first."""
        if not self.replay_refused:
            self.refused(PLAYER2, "o", label + "_game_over")
            self.replay_refused = True
        self.devices[PLAYER1].page.type_text("o")


def verdict(pages, skipped=None):
    """The test's status from all its pages' checks: 1 when one failed, 77 when one could not
    be made (or `skipped` says why), else 0."""
    failures = sum(p.failures for p in pages)
    reason = skipped or next((p.skipped for p in pages if p.skipped), None)
    if failures:
        print("%d check(s) failed" % failures)
        return 1
    if reason:
        print("SKIP: " + reason)
        return SKIPPED
    print("all checks passed")
    return 0


def margins_table(game, names, margins_ms, first_label="match"):
    """A match for each margin, one after the other from the game's first match screen; a match
    whose taps missed their margin's side (a tap's stamp is only as fine as the DevTools
    protocol's delivery and the program's stalls) played once more."""
    races = []
    number = 0
    for margin in margins_ms:
        for attempt in range(2):
            if races:
                game.another(races[-1][0], names)
            number += 1
            label = "%s%d_%+gms" % (first_label, number, margin)
            race = game.race(label, names, margin_ms=margin)
            races.append((label, race))
            if race is None or not race.missed_side:
                break
    return [race for _, race in races]
