#!/usr/bin/python3
"""Two devices meeting where the site names no signalling server, over loopback: player 1's page
gives a link carrying its offer, player 2's page opened by it gives a link back carrying its
answer, and that link opened in another window of player 1's browser completes the room; then
both titles alike, both names and one match won on both screens as the pages' logs make it.
Environment: ZARN_WEB_SITE, ZARN_SCREEN_READER, ZARN_E2E_OUTPUT."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from remote_game import Device, RemoteGame, panel_link, with_test_flag  # noqa: E402
from remote_race import PLAYER1, PLAYER2  # noqa: E402
from remote_venue import run_remote_test  # noqa: E402


def play(venue):
    one = Device(venue.page("device1"), PLAYER1)
    two = Device(venue.page("device2"), PLAYER2)
    game = RemoteGame(one, two, "serverless")
    host = game.host_link(venue.url)
    game.check("player 1's page gives its offer's link", True, host is not None)
    if host is None:
        return
    opened = time.monotonic()
    two.open(host)
    answer = panel_link(two.page)
    game.check("player 2's page gives its answer's link", True, answer is not None)
    if answer is None:
        return
    driver = one.page.driver
    game_window = driver.current_window_handle
    driver.switch_to.new_window("window")
    driver.get(with_test_flag(answer))
    answer_window = driver.current_window_handle
    driver.switch_to.window(game_window)
    connected = game.wait_connected(opened)
    driver.switch_to.window(answer_window)
    driver.close()
    driver.switch_to.window(game_window)
    if connected is None:
        return
    game.log("the answer's link opened to both connected: %.2f s" % connected)
    game.title()
    names = game.names("", "")
    game.race("match", names, margin_ms=20)


if __name__ == "__main__":
    sys.exit(run_remote_test(play, signalling=False))
