#!/usr/bin/python3
"""A remote game across the network lab's asymmetric link (15 ms one way, 65 ms the other): a
room, both names, and a match for each margin of the table (2, 5 and 20 ms either way), each won
on both screens by the player the pages' own logs make first from their own "Partez !", both
programs taking the same keys at the same times. Where no lab can be made the same table has
run over loopback in web_remote_game_test, and this one is skipped.
Environment: ZARN_WEB_SITE, ZARN_SCREEN_READER, ZARN_E2E_OUTPUT."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from remote_game import Device, RemoteGame, margins_table  # noqa: E402
from remote_race import PLAYER1, PLAYER2  # noqa: E402
from remote_venue import run_remote_test  # noqa: E402
from web_remote_game_test import MARGINS_MS  # noqa: E402


def play(venue):
    if not venue.can_cut:
        venue.skipped = "no lab here: the margins ran over loopback in web_remote_game_test"
        return
    game = RemoteGame(Device(venue.page("device1"), PLAYER1),
                      Device(venue.page("device2"), PLAYER2), "asymmetric")
    if game.open_room(venue.url) is None:
        return
    game.title()
    margins_table(game, game.names("Bob", "Ann"), MARGINS_MS)


if __name__ == "__main__":
    sys.exit(run_remote_test(play, shape="asymmetric"))
