"""Matches of a remote game as two pages log them (window.zarnRemoteLog): each device's taps
set from its own "Partez !", aimed on its program's clock, and the match as logged, whose winner
is the first to their 50th tap from their own "Partez !"."""

import collections
import statistics
import threading
import time

from browser_page import wait_until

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
# Busy-waiting the last stretch before a tap, as a sleep can overshoot by a scheduler's tick.
SPIN_S = 0.003

Event = collections.namedtuple("Event", "what value stamp page")
# The page's log's first tone of a pitch, left in the page.
FIND_GO = """return zarnRemoteLog.filter((e) => e.what === 3 && e.value === arguments[0])
  .slice(0, 1)"""


def event(entry):
    """One entry of the page's log: what, its value (a seat unless said), its stamp and when it
    was on the page's clock, in ms."""
    return Event(entry["what"], entry["value"], entry["stampMs"], entry["pageMs"])


def sleep_until(epoch_s):
    """Sleeps until the system clock reads `epoch_s`, the last few ms spun."""
    remaining = epoch_s - time.time()
    if remaining > SPIN_S:
        time.sleep(remaining - SPIN_S)
    while time.time() < epoch_s:
        pass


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
        """The keys of the match that entered a program later than their stamp plus D, or the
        key before them, and one pass of the polling loop, the most the program takes to see a
        key. The match ends at a player's 50th key: keys after it wait for the game over's."""
        delay = self.delay_ms()
        late = []
        for log in self.logs:
            previous = None
            counts = {PLAYER1: 0, PLAYER2: 0}
            for seat, stamp, entered in self.entries(log):
                due = stamp + delay if stamp is not None else entered
                if previous is not None:
                    due = max(due, previous)
                if entered > due + POLL_PASS_MS + ROUNDING_MS:
                    late.append((seat, stamp, entered))
                previous = entered
                counts[seat] += 1
                if counts[seat] == TAPS_TO_WIN:
                    break
        return late
