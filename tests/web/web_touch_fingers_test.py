#!/usr/bin/python3
"""The players' fingers on a tablet, in a match, counted from the bars on the page's pixels:
fingers put down together count once each for the player whose half they land in, a finger put
down beside one held counts and the held one does not again, a long press counts once, and so do a
touch followed by the mouse events a browser makes of it, a swipe and a pinch, which neither
scroll nor zoom the page; a button touched and then clicked as a browser would is one key; the
sound button touched in a match is no tap. Held upright and then turned, the controls never cover
the picture or each other.
Environment: ZARN_WEB_SITE, ZARN_SCREEN_READER, ZARN_E2E_OUTPUT."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_page import CURSOR_MARK, LIGHT_GREY, run_page_test  # noqa: E402
from touch_page import (TABLET_LANDSCAPE, TABLET_PORTRAIT, centre_of,  # noqa: E402
                        check_clear_of_picture, clip_to_picture, press, save_page, set_device,
                        tap, touch_down, touch_up, wait_controls)
from web_play_test import GAME_OVER, TITLE, TRACK1, TRACK2, TRACKS, match_row  # noqa: E402

# The start colours: player 1 cyan, player 2 magenta on blue.
BLUE, CYAN, MAGENTA = 1, 3, 5
LONG_PRESS_S = 1.5
MOVE_STEPS = 10

# What the page sees of the mouse: every mousedown and click, and every menu a long press asks for
# with whether the page kept it from showing.
WATCH_MOUSE = """
window.seen = { mousedown: 0, click: 0, menus: [] };
window.addEventListener('mousedown', () => seen.mousedown++);
window.addEventListener('click', () => seen.click++);
window.addEventListener('contextmenu', (event) => seen.menus.push(event.defaultPrevented));
"""


def cdp(page, command, params):
    return page.driver.execute_cdp_cmd(command, params)


def mouse_click(page, x, y):
    for kind in ("mousePressed", "mouseReleased"):
        cdp(page, "Input.dispatchMouseEvent",
            {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})


def touch_move(page, points):
    cdp(page, "Input.dispatchTouchEvent", {
        "type": "touchMove",
        "touchPoints": [{"x": x, "y": y, "id": i + 1} for i, (x, y) in enumerate(points)]})


class Bars:
    """The taps each player should have, checked against the bars on the screen."""

    def __init__(self, page):
        self.page = page
        self.taps = [0, 0]

    def add(self, first, second):
        self.taps[0] += first
        self.taps[1] += second

    def check(self, name):
        regions = []
        for track, taps in zip((TRACK1, TRACK2), self.taps):
            left, _, right, _ = (int(v) for v in track.split(","))
            regions += ["%d,0,%d,%d" % (left, right, 3 * taps),
                        "%d,%d,%d,149" % (left + 1, 3 * taps + 1, right - 1)]
        self.page.read_screen(name, ink=LIGHT_GREY, regions=regions)
        for player, colour, taps, (filled, below) in zip(
                (1, 2), (CYAN, MAGENTA), self.taps, (regions[:2], regions[2:])):
            self.page.check("%s: player %d's bar, %d taps" % (name, player, taps),
                            ("%d:%d" % (colour, 21 * (3 * taps + 1)),
                             "%d:%d" % (BLUE, 19 * (149 - 3 * taps))),
                            (self.page.facts.get("region " + filled),
                             self.page.facts.get("region " + below)))


def halves(page):
    """Points in each player's half of the screen, over the picture."""
    width, height = page.script("return [innerWidth, innerHeight]")
    return (width * 0.2, height * 0.25), (width * 0.35, height * 0.3), (width * 0.8, height * 0.25)


def viewport_unmoved(page, name):
    page.check(name + ": the page neither scrolls nor zooms", [0, 0, 1],
               page.script("return [scrollX, scrollY, visualViewport.scale]"))
    page.check(name + ": nothing is selected", "",
               page.script("return String(getSelection())"))


def to_the_match(page):
    page.wait_text("title", 10, TITLE, ink=LIGHT_GREY)
    page.check("title: the menu's keys", ["1", "2"], wait_controls(page, ["1", "2"]))
    check_clear_of_picture(page, "title, upright")
    save_page(page, "tablet_portrait_menu")
    page.script(WATCH_MOUSE)
    # "1" touched, and the mouse events a browser may make of it: one "1" (a second would be
    # typed into the name).
    x, y = centre_of(page, "1")
    tap(page, [(x, y)])
    mouse_click(page, x, y)
    page.wait_row("name1_asked", 5, 11, CURSOR_MARK, ink=LIGHT_GREY)
    time.sleep(0.3)
    page.read_screen("name1_after_click", ink=LIGHT_GREY)
    page.check("the button touched then clicked: one key", CURSOR_MARK, page.rows[11])
    page.check("the page saw the click", [1, 1],
               page.script("return [seen.mousedown, seen.click]"))
    press(page, "Entrée")
    page.wait_row("name2_asked", 5, 15, CURSOR_MARK, ink=LIGHT_GREY)
    press(page, "Entrée")
    page.wait_row("go", 8, 22, match_row("joueur 1", "joueur 2", "go"), ink=LIGHT_GREY,
                  regions=TRACKS)


def fingers(page, bars):
    left, left2, right = halves(page)
    for _ in range(10):
        tap(page, [left, right])
    bars.add(10, 10)
    bars.check("two_fingers")
    for _ in range(3):
        tap(page, [left, left2, right])
    bars.add(6, 3)
    bars.check("three_fingers")
    # A finger held while another comes down beside it, three times: the held one counts once.
    touch_down(page, [left])
    for _ in range(3):
        touch_move(page, [left])
        cdp(page, "Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [
            {"x": left[0], "y": left[1], "id": 1}, {"x": right[0], "y": right[1], "id": 2}]})
        # A touchEnd names the fingers lifted.
        cdp(page, "Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": [
            {"x": right[0], "y": right[1], "id": 2}]})
    touch_up(page)
    bars.add(1, 3)
    bars.check("held_finger")


def presses(page, bars):
    left, _, right = halves(page)
    touch_down(page, [left])
    for _ in range(MOVE_STEPS):
        time.sleep(LONG_PRESS_S / MOVE_STEPS)
        touch_move(page, [left])
    touch_up(page)
    bars.add(1, 0)
    bars.check("long_press")
    menus = page.script("return seen.menus")
    page.check("the long press shows no menu", [], [kept for kept in menus if not kept])
    viewport_unmoved(page, "long press")

    page.script("seen.mousedown = 0; seen.click = 0;")
    tap(page, [right])
    mouse_click(page, *right)
    bars.add(0, 1)
    bars.check("touch_and_mouse")
    page.check("the page saw the mouse's events", [1, 1],
               page.script("return [seen.mousedown, seen.click]"))

    # A swipe up from player 1's half and a pinch across both.
    touch_down(page, [left])
    for step in range(1, MOVE_STEPS + 1):
        touch_move(page, [(left[0], left[1] + 40 * step)])
    touch_up(page)
    touch_down(page, [left, right])
    for step in range(1, MOVE_STEPS + 1):
        touch_move(page, [(left[0] - 10 * step, left[1] + 20 * step),
                          (right[0] + 10 * step, right[1] + 20 * step)])
    touch_up(page)
    bars.add(2, 1)
    bars.check("swipe_and_pinch")
    viewport_unmoved(page, "swipe and pinch")


def sound_button(page, bars):
    """The sound button at the edge of player 2's half: touched in a match, it silences the page
    and back, and is no tap of either player."""
    silenced = "return document.getElementById('sound').getAttribute('aria-pressed')"
    where = centre_of(page, "sound")
    for expected in ("true", "false"):
        tap(page, [where])
        time.sleep(0.2)
        page.check("the sound button touched in a match: silenced " + expected, expected,
                   page.script(silenced))
    bars.check("sound_button")


def turned(page, bars):
    set_device(page, TABLET_LANDSCAPE)
    bars.check("turned")
    check_clear_of_picture(page, "match, turned")
    save_page(page, "tablet_landscape_match")
    left, _, _ = halves(page)
    for _ in range(50 - bars.taps[0]):
        tap(page, [left])
    page.wait_row("winner", 5, 23, " " * 4 + "Winner", ink=LIGHT_GREY, regions=TRACKS)
    page.check("player 1's bar fills its track", "%d:3171" % CYAN,
               page.facts.get("region " + TRACK1))
    page.wait_text("game_over", 5, GAME_OVER, ink=LIGHT_GREY)
    page.check("game over: its keys", ["o", "n"], wait_controls(page, ["o", "n"]))
    check_clear_of_picture(page, "game over, turned")
    save_page(page, "tablet_landscape_menu")


def play(page):
    clip_to_picture(page)
    to_the_match(page)
    check_clear_of_picture(page, "match, upright")
    save_page(page, "tablet_portrait_match")
    bars = Bars(page)
    fingers(page, bars)
    presses(page, bars)
    sound_button(page, bars)
    turned(page, bars)


if __name__ == "__main__":
    sys.exit(run_page_test(play, before_open=lambda page: set_device(page, TABLET_PORTRAIT)))
