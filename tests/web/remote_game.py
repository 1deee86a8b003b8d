"""A remote game between two pages, each in its own browser: a room opened on player 1's device
and joined by its link on player 2's, the menus typed on player 1's device and each name on its
own, both screens read back and compared at every screen, and matches where each device taps at
times set from its own "Partez !" (its 600 Hz tone in the page's log). The expected winner is
worked out from the two pages' own logs: each player's time from their own "Partez !" to their
50th tap, on their own program's clock."""

import collections
import json
import os
import statistics
import threading
import time
import urllib.parse

from browser_page import CURSOR_MARK, LIGHT_GREY, SKIPPED, wait_until
from web_play_test import GAME_OVER, TITLE, TRACKS, match_row

# The link's states the page is told (zarn_web_remote_status).
CONNECTING, CONNECTED, WAITING, LINK_LOST, PARTNER_LEFT, PARTNER_FAULTED = range(6)
# What the page's log holds (zarn_web_remote_event).
KEY_SENT, KEY_ENTERED, RUN_STARTED, TONE_STARTED = range(4)
PLAYER1, PLAYER2 = 0, 1
ATTENTION_HZ, GO_HZ = 400, 600
TAPS_TO_WIN = 50
# The game's own figures: a timed match is 40000 passes of 250 us.
TIMED_MATCH_MS = 10000.0
POLL_PASS_MS = 0.25
# The log's times are rounded to the microsecond.
ROUNDING_MS = 0.002
# Taps 30 ms apart, 33 a second: under the 40 a second a device may send, which a tapper behind
# its times never passes either.
FIRST_TAP_MS = 300.0
TAP_SPACING_MS = 30.0
CLOSEST_TAPS_MS = 27.0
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
# Busy-waiting the last stretch before a tap, as a sleep can overshoot by a scheduler's tick.
SPIN_S = 0.003
SCREEN_S = 5

Event = collections.namedtuple("Event", "what value stamp page")
# The page's log's first tone of a pitch, left in the page.
FIND_GO = """return zarnRemoteLog.filter((e) => e.what === 3 && e.value === arguments[0])
  .slice(0, 1)"""


def event(entry):
    """One entry of the page's log: what, its value (a seat unless said), its stamp and when it
    was on the page's clock, in ms."""
    return Event(entry["what"], entry["value"], entry["stampMs"], entry["pageMs"])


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


def sleep_until(epoch_s):
    """Sleeps until the system clock reads `epoch_s`, the last few ms spun."""
    remaining = epoch_s - time.time()
    if remaining > SPIN_S:
        time.sleep(remaining - SPIN_S)
    while time.time() < epoch_s:
        pass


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


class Tapper(threading.Thread):
    """Taps on one device at given times from its own "Partez !" (the first 600 Hz tone its page
    logs from now on, which the page still holds), on its program's clock. Each tap is aimed
    through the page's log of the taps before: their stamps against the page's clock when they
    were stamped, and how late the DevTools protocol brought them."""

    def __init__(self, device, times_ms, timeout_s):
        super().__init__(daemon=True)
        self.device = device
        self.times_ms = times_ms
        self.timeout_s = timeout_s
        self.go = None
        self.error = None

    def run(self):
        try:
            self.go = self.wait_go()
            if self.go is not None:
                self.tap_all()
        except Exception as error:  # noqa: BLE001 (said by the test once the thread is done)
            self.error = error

    def wait_go(self):
        found = []

        def logged():
            found[:] = [event(e) for e in self.device.page.script(FIND_GO, GO_HZ)]
            return found
        return found[0] if wait_until(logged, self.timeout_s, poll_s=0.002) else None

    def tap_all(self):
        device = self.device
        offset = self.go.stamp - self.go.page  # the program's clock less the page's
        lateness = []
        last = None
        fired = None
        for time_ms in self.times_ms:
            aim = self.go.stamp + time_ms - offset
            fire = aim - (statistics.median(lateness[-10:]) if lateness else 0.0)
            if fired is not None:
                fire = max(fire, fired + CLOSEST_TAPS_MS)
            sleep_until(device.epoch_s(fire))
            fired = time.time() * 1000 - device.origin_ms
            device.tap()
            # This tap's record, once there: none from before the match's "Partez !" (a key
            # of the screen before may still be in the page's log), none taken before.
            sent = [e for e in device.peek(12) if e.what == KEY_SENT and e.value == device.seat
                    and e.stamp >= self.go.stamp and (last is None or e.stamp > last.stamp)]
            if sent:
                last = sent[-1]
                offset = last.stamp - last.page
                lateness.append(last.page - fired)


def tap_times(margin_ms, seat, count=TAPS_TO_WIN):
    """The taps' times from their player's "Partez !": player 2's last `margin_ms` after player
    1's (player 1 first when positive)."""
    times = [FIRST_TAP_MS + k * TAP_SPACING_MS for k in range(count)]
    times[-1] += max(0.0, margin_ms if seat == PLAYER2 else -margin_ms)
    return times


def spread_times(count, within_ms):
    """`count` taps spread evenly from the first tap's time to `within_ms`."""
    step = (within_ms - FIRST_TAP_MS) / max(1, count - 1)
    return [FIRST_TAP_MS + k * step for k in range(count)]


class Race:
    """One match as the two pages logged it, from its countdown's first tone on: both programs
    log alike from there, whenever each page's log was marked before."""

    def __init__(self, devices, marks):
        self.devices = devices
        self.logs = []
        for device, mark in zip(devices, marks):
            log = device.events[mark:]
            start = next((i for i, e in enumerate(log)
                          if e.what == TONE_STARTED and e.value == ATTENTION_HZ), 0)
            self.logs.append(log[start:])

    def go(self, seat):
        return next(e for e in self.logs[seat] if e.what == TONE_STARTED and e.value == GO_HZ)

    def taps(self, seat):
        """The taps of seat's own player, as its own page stamped them."""
        return [e for e in self.logs[seat] if e.what == KEY_SENT and e.value == seat]

    def entered(self, seat):
        """The keys in the order they entered seat's program: (seat that typed, when)."""
        return [(e.value, round(e.stamp, 3)) for e in self.logs[seat] if e.what == KEY_ENTERED]

    def own_time_ms(self, seat, tap=TAPS_TO_WIN):
        taps = self.taps(seat)
        if len(taps) < tap:
            return None
        return taps[tap - 1].stamp - self.go(seat).stamp

    def winners(self):
        """The first to their 50th tap from their own "Partez !"; on equal times player 1, whose
        key the program takes first."""
        one, two = self.own_time_ms(PLAYER1), self.own_time_ms(PLAYER2)
        if one is None or two is None:
            return None
        return [PLAYER1] if one <= two else [PLAYER2]

    def timed_winners(self, delay_ms):
        """Timed play: the most taps whose stamp plus the delay lies within each player's own
        10 s, equal counts sharing the win."""
        counts = []
        for seat in (PLAYER1, PLAYER2):
            end = self.go(seat).stamp + TIMED_MATCH_MS
            counts.append(sum(1 for e in self.taps(seat) if e.stamp + delay_ms <= end))
        best = max(counts)
        return [s for s in (PLAYER1, PLAYER2) if counts[s] == best], counts

    def entries(self, log):
        """The keys of a log in the order they entered its program: (seat, stamp, when)."""
        stamps = {seat: iter(e.stamp for e in self.taps(seat)) for seat in (PLAYER1, PLAYER2)}
        return [(e.value, next(stamps[e.value], None), e.stamp) for e in log
                if e.what == KEY_ENTERED]

    def delay_ms(self):
        """The delay D: the least time from a key's stamp to its entry (a key due inside a pass
        of the match's polling loop enters at the pass that takes it)."""
        delays = [v - s for log in self.logs for _, s, v in self.entries(log) if s is not None]
        return min(delays) if delays else None

    def late_entries(self):
        """The keys that entered a program later than their stamp plus D, or the key before
        them, and one pass of the polling loop, the most the program takes to see a key."""
        delay = self.delay_ms()
        late = []
        for log in self.logs:
            previous = None
            for seat, stamp, entered in self.entries(log):
                due = stamp + delay if stamp is not None else entered
                if previous is not None:
                    due = max(due, previous)
                if entered > due + POLL_PASS_MS + ROUNDING_MS:
                    late.append((seat, stamp, entered))
                previous = entered
        return late


class RemoteGame:
    """Two devices in one room. Checks are counted on player 1's page."""

    def __init__(self, one, two, name=""):
        self.devices = [one, two]
        self.name = name
        self.reporter = one.page
        self.link = None
        self.delay_ms = None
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
        """Waits until player 1's device shows what `shown` tells, then until player 2's reads
        the same, cell for cell (rows 1-24: row 25's free cells may hold the link's state). A
        `passing` screen, which may be gone before both are read, is only seen on both."""
        one, two = (d.page for d in self.devices)
        prefix = (self.name + "_" if self.name else "") + name
        if not one.wait_for(prefix + "_1", timeout_s, lambda: shown(one), ink=LIGHT_GREY,
                            regions=regions):
            return False

        def same():
            if passing:
                return shown(two)
            return two.rows[1:25] == one.rows[1:25] and all(
                two.facts.get("region " + r) == one.facts.get("region " + r) for r in regions)
        if two.wait_for(prefix + "_2", timeout_s, same, ink=LIGHT_GREY, regions=regions):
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

    def race(self, label, names, margin_ms=None, times=None, during=None, timed_delay_ms=None,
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
        timeout_s = SCREEN_S + (TIMED_MATCH_MS / 1000 if timed_delay_ms is not None else 0)
        shown = self.alike(label + "_winner", lambda page: "Winner" in page.rows[23], timeout_s,
                           TRACKS)
        for device in self.devices:
            device.drain()
        race = Race(self.devices, marks)
        self.check_lockstep(label, race)
        race.missed_side = False
        if timed_delay_ms is None:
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
            winners, counts = race.timed_winners(timed_delay_ms)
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
