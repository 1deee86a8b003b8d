#!/usr/bin/python3
"""A remote game's rules over loopback: a third device that opens the room's link is told the
room is full, the two in it still connected; and a peer whose page misbehaves, played by the
page's test hook on player 2's device (raw bytes on a channel): a malformed message (in that
room), taps faster than allowed, a back-dated tap (each in a match of a room of its own). Each
closes the link at once with its one line on player 1's page and in its console, and player 1's
device goes on alone.
Environment: ZARN_WEB_SITE, ZARN_SCREEN_READER, ZARN_E2E_OUTPUT."""

import os
import struct
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_page import CURSOR_MARK, LIGHT_GREY, wait_until  # noqa: E402
from remote_game import Device, RemoteGame  # noqa: E402
from remote_race import (CONNECTED, KEY_SENT, PARTNER_FAULTED, PLAYER1, PLAYER2,  # noqa: E402
                         RUN_STARTED)
from remote_venue import run_remote_test  # noqa: E402

FULL_WORD = "pleine"
BROKE_RULES = "enfreint les règles"
KEYS_KIND = 5
CHARACTER = 0
PLAYER2_KEY = ord("0")
REPEATED_KEYS = 8
# Over the 40 new keys a second a device may send, under the 50 taps of a match.
BURST_MESSAGES = 6
# Ahead of any watermark player 2's page can have sent by the time the bytes arrive (its program
# clock's stalls and a key's way to the channel included), within the second ahead allowed.
AHEAD_MS = 300.0
BACK_MS = 100.0
FAULT_S = 5


def keys_message(run, total, watermark_ms, stamps_ms, code=PLAYER2_KEY):
    """A Keys message as the other device's program would write it."""
    message = struct.pack("<BBBBIIq", KEYS_KIND, len(stamps_ms), 0, 0, run, total,
                          round(watermark_ms * 1000))
    for stamp in stamps_ms:
        message += struct.pack("<qBBBB", round(stamp * 1000), CHARACTER, code, 0, 0)
    return message


class Misbehaving:
    """Player 2's device written for by the test: its run, its keys so far and its program's
    clock now, from its page's log."""

    def __init__(self, device):
        self.device = device
        events = device.drain()
        start = max(i for i, e in enumerate(events) if e.what == RUN_STARTED)
        self.run = events[start].value
        sent = [e for e in events[start:] if e.what == KEY_SENT]
        self.total = len(sent)
        # Its program's clock less its page's, where it has typed a key.
        self.offset_ms = sent[-1].stamp - sent[-1].page if sent else None

    def now_ms(self):
        return self.device.page.script("return performance.now()") + self.offset_ms

    def send(self, messages, reliable=True):
        return self.device.page.script(
            "return arguments[0].every((m) => zarnRemoteTest.send(m, arguments[1]))",
            [list(m) for m in messages], reliable)


def fast_taps(peer):
    now = peer.now_ms() + AHEAD_MS
    messages = []
    for n in range(BURST_MESSAGES):
        stamps = [now + 0.1 * (n * REPEATED_KEYS + k) for k in range(REPEATED_KEYS)]
        messages.append(keys_message(peer.run, peer.total + (n + 1) * REPEATED_KEYS,
                                     stamps[-1], stamps))
    return messages


def back_dated(peer):
    now = peer.now_ms()
    return [keys_message(peer.run, peer.total + 1, now, [now - BACK_MS])]


def malformed(peer):
    return [bytes([KEYS_KIND, 1, 0])]


# Each violation, how the test writes it, the words one of which its reason has, and whether it
# is written in a match (where player 2's keys are taps it may type).
VIOLATIONS = (("malformed", malformed, ("malformed", "no known layout"), False),
              ("taps faster than allowed", fast_taps, ("keys a second",), True),
              ("a back-dated tap", back_dated, ("back-dated",), True))


def console_errors(page):
    return [e["message"] for e in page.driver.get_log("browser") if e["level"] == "SEVERE"]


def room(venue, one, two, name):
    game = RemoteGame(one, two, name)
    if game.open_room(venue.url) is None:
        return None
    game.title()
    return game


def violation(venue, one, two, name, write, words, in_match, game=None):
    """A violation written on player 2's device, in `game`'s room or a new one."""
    game = game or room(venue, one, two, name.replace(" ", "_"))
    if game is None:
        return
    if in_match:
        one.page.type_text("1")
        game.alike_row("name1_asked", 11, CURSOR_MARK)
        one.page.enter()
        game.alike_row("name2_asked", 15, CURSOR_MARK)
        two.page.enter()
        if not game.wait_go():
            return
        # A real tap first: its stamp tells the program's clock now, once it has gone.
        sent = len([e for e in two.drain() if e.what == KEY_SENT])
        two.tap()
        wait_until(lambda: len([e for e in two.drain() if e.what == KEY_SENT]) > sent, FAULT_S)
    console_errors(one.page)
    peer = Misbehaving(two)
    game.check(name + ": the bytes sent", True, peer.send(write(peer)))
    faulted = one.wait_status(PARTNER_FAULTED, FAULT_S)
    game.check(name + ": player 1's device alone again, the partner's page at fault", True,
               faulted)
    reason = one.fault() or ""
    game.log("%s: the fault's line: %r" % (name, reason))
    game.check(name + ": its reason says " + " or ".join(words), True,
               any(word in reason.lower() for word in words))
    line = one.status_line()
    game.log("%s: the line on the page: %r" % (name, line))
    game.check(name + ": the line on the page tells the fault", True,
               reason != "" and (reason in line or BROKE_RULES in line))
    game.check(name + ": the line in the console", True,
               any(reason in line for line in console_errors(one.page)))
    game.check(name + ": player 2's device no longer connected", True,
               wait_until(lambda: two.status() not in (CONNECTED, None), FAULT_S))
    if not in_match:
        one.page.type_text("1")
        one.page.wait_row(name.replace(" ", "_") + "_alone", 5, 11, CURSOR_MARK, ink=LIGHT_GREY)


def third_device(venue, one, two):
    """A third device told the room is full; the room, or None."""
    game = room(venue, one, two, "full")
    if game is None:
        return None
    third = Device(venue.page("device3"), PLAYER2)
    third.open(game.link)
    told = wait_until(lambda: FULL_WORD in third.status_line().lower(), 15)
    game.check("a third device is told the room is full", True, told)
    game.log("the third device's line: %r" % third.status_line())
    time.sleep(0.5)
    game.check("the two in the room still connected", [CONNECTED] * 2,
               [one.status(), two.status()])
    return game


def play(venue):
    one = Device(venue.page("device1"), PLAYER1)
    two = Device(venue.page("device2"), PLAYER2)
    # The first violation in the room the third device found full.
    game = third_device(venue, one, two)
    for name, write, words, in_match in VIOLATIONS:
        violation(venue, one, two, name, write, words, in_match, game)
        game = None


if __name__ == "__main__":
    sys.exit(run_remote_test(play))
