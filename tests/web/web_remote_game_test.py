#!/usr/bin/python3
"""A whole remote game between two browsers, across the network lab's symmetric link (40 +-
10 ms each way, 2 % loss; over loopback where no lab can be made, said once): a room made on
player 1's device and joined by its link on player 2's; the menus from player 1's device and each
name from its own, keys from the other device refused; both screens alike at every screen; a
match for each margin of a table (2, 5 and 20 ms either way), each won on both screens by the
player the pages' own logs make first from their own "Partez !"; both programs taking the same
keys at the same times, each its stamp plus one delay; on the lab, the link cut in a match and
between two matches, and restored; "n", the page's offer taken from player 1's device, a new run
on both; a timed match, its winner the player with more taps in their own 10 s.
Environment: ZARN_WEB_SITE, ZARN_SCREEN_READER, ZARN_E2E_OUTPUT."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_page import wait_until  # noqa: E402
from remote_game import Device, RemoteGame, margins_table  # noqa: E402
from remote_race import (CONNECTED, LINK_LOST, PLAYER1, PLAYER2, WAITING,  # noqa: E402
                         spread_times, tap_times)
from remote_venue import run_remote_test  # noqa: E402
from web_play_test import OPTIONS, TITLE  # noqa: E402

MARGINS_MS = (2, -2, 5, -5, 20, -20)
# The cuts: long enough for both to say the link is lost (in a match, nothing heard for 1 s; at
# a screen left alone a while, where pings are sparse, for 5 s).
CUT_S = 1.5
QUIET_CUT_S = 6.5
CUT_AFTER_GO_S = 0.6
RECONNECT_S = 10
TIMED_TAPS = (30, 24)
TIMED_WITHIN_MS = 9000.0


def watch_states(game, seconds):
    """The link's states both devices go through over a while."""
    seen = [set(), set()]
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for device, states in zip(game.devices, seen):
            states.add(device.status())
        time.sleep(0.05)
    return seen


def cut_for(game, venue, seconds):
    """The link cut for a while, then restored: the states both devices went through."""
    venue.cut()
    seen = watch_states(game, seconds)
    venue.restore()
    return seen


def check_reconnected(game, what):
    wait_until(lambda: all(d.status() == CONNECTED for d in game.devices), RECONNECT_S)
    game.check(what + ", restored: both connected again", [CONNECTED] * 2,
               [d.status() for d in game.devices])


def cuts(game, venue, names):
    """A match with the link cut while both tap, then a cut at the game over before the next
    match is asked for, each restored."""
    times = [tap_times(20, seat) for seat in (PLAYER1, PLAYER2)]
    seen = []

    def cut_in_match():
        if game.wait_go():
            time.sleep(CUT_AFTER_GO_S)
            seen[:] = cut_for(game, venue, CUT_S)
    game.race("cut_in_match", names, times=times, during=cut_in_match)
    for device, states in zip(game.devices, seen):
        game.check("the cut in a match: %s waits for the other, then says the link is lost"
                   % device.label, True, {WAITING, LINK_LOST} <= states)
    check_reconnected(game, "the cut in a match")
    seen = cut_for(game, venue, QUIET_CUT_S)
    for device, states in zip(game.devices, seen):
        game.check("the cut between matches: %s says the link is lost" % device.label, True,
                   LINK_LOST in states)
    check_reconnected(game, "the cut between matches")
    game.another("after_cut", names)
    game.race("after_cut", names, margin_ms=-20)


def timed(game):
    """"n": the page's offer to play again, taken from player 1's device only; then a timed
    match of the new run."""
    one, two = game.devices
    one.page.type_text("n")
    offered = wait_until(lambda: all(d.page.script(
        "return !document.getElementById('replay').hidden") for d in game.devices), 5)
    game.check("the offer to play again on both", True, offered)
    two.page.type_text("k")
    time.sleep(0.5)
    game.check("the offer stays on player 1's device after a key on player 2's", True,
               one.page.script("return !document.getElementById('replay').hidden"))
    marks = game.marks()
    one.page.type_text("k")
    game.check("a new run on both", True, game.wait_run(marks))
    game.title("title_run2")
    one.page.type_text("2")
    game.alike_text("options", OPTIONS)
    one.page.type_text("C")
    game.alike_row("time_question", 14, "Jeu avec du temps ? (o,n)")
    one.page.type_text("o")
    game.alike_text("title_timed", TITLE)
    names = game.names("", "")
    times = [spread_times(n, TIMED_WITHIN_MS) for n in TIMED_TAPS]
    return game.race("timed", names, times=times, timed=True)


def play(venue):
    one = Device(venue.page("device1"), PLAYER1)
    two = Device(venue.page("device2"), PLAYER2)
    game = RemoteGame(one, two)
    if game.open_room(venue.url) is None:
        return
    game.title()
    names = game.names("Bob", "Ann")
    margins_table(game, names, MARGINS_MS)
    if venue.can_cut:
        game.another("last_margin", names)
        cuts(game, venue, names)
    timed(game)


if __name__ == "__main__":
    sys.exit(run_remote_test(play, shape="symmetric"))
