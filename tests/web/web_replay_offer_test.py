#!/usr/bin/python3
"""The offer to play again after "n", at every size a page is opened at, from a phone held
upright to a large desktop: legible (its letters at least LEAST_PX high), on one or two lines,
whole on the screen, on none of the picture's text but its empty lower rows, and clear of the
page's buttons; on a touch screen the touch controls show a replay button where the question's
answers stood, and a tap on it plays again, as a click of a mouse does (which, ending on the
title's "1" that then stands in its place, does not choose it too).
Environment: ZARN_WEB_SITE, ZARN_SCREEN_READER, ZARN_E2E_OUTPUT."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_page import CURSOR_MARK, LIGHT_GREY, run_page_test  # noqa: E402
from touch_page import (PHONE_LANDSCAPE, PHONE_PORTRAIT, TABLET_LANDSCAPE,  # noqa: E402
                        TABLET_PORTRAIT, centre_of, controls, overlap, press, save_page,
                        set_device, wait_controls)
from web_controls_test import ROWS, covered_cells  # noqa: E402
from web_play_test import GAME_OVER, TITLE, match_row, wait_replay_offer  # noqa: E402

LEAST_PX = 12
MOST_LINES = 2
# The game-over screen's text takes its first six rows; the bottom row is the page's lines'.
FREE_ROWS = range(7, ROWS)
# Sizes without a touch screen: CSS pixels.
DESKTOPS = [(390, 844), (844, 390), (820, 1180), (1180, 820), (960, 720), (1280, 720),
            (1366, 768), (1920, 1080)]
TOUCH_DEVICES = [PHONE_PORTRAIT, PHONE_LANDSCAPE, TABLET_PORTRAIT, TABLET_LANDSCAPE]

OFFER = """
const offer = document.getElementById('replay');
const range = document.createRange();
range.selectNodeContents(offer);
const tops = new Set(Array.from(range.getClientRects(), (line) => Math.round(line.top)));
const box = offer.getBoundingClientRect();
return [!offer.hidden, tops.size, parseFloat(getComputedStyle(offer).fontSize),
        [box.left, box.top, box.width, box.height], [innerWidth, innerHeight]];
"""

PICTURE = """
const p = Module.zarnPage.pictureRect();
return [p.x, p.y, p.x + p.width, p.y + p.height];
"""


def to_the_end(page):
    page.wait_text("title", 10, TITLE, ink=LIGHT_GREY)
    page.type_text("1")
    page.wait_row("name1_asked", 5, 11, CURSOR_MARK, ink=LIGHT_GREY)
    page.enter()
    page.wait_row("name2_asked", 5, 15, CURSOR_MARK, ink=LIGHT_GREY)
    page.enter()
    page.wait_row("go", 8, 22, match_row("joueur 1", "joueur 2", "go"), ink=LIGHT_GREY)
    page.type_text(" " * 50)
    page.wait_text("game_over", 5, GAME_OVER, ink=LIGHT_GREY)
    page.type_text("n")
    wait_replay_offer(page, True)


def check_offer(page, name):
    # Every box of the page's own that shows: the page's buttons, the touch controls.
    time.sleep(0.3)
    shown, lines, font_px, (x, y, width, height), (screen_width, screen_height) = \
        page.script(OFFER)
    page.check(name + ": the offer shown", True, shown)
    page.check(name + ": on one or two lines", True, 1 <= lines <= MOST_LINES)
    page.check(name + ": its letters legible", True, font_px >= LEAST_PX)
    page.check(name + ": whole on the screen", True,
               x >= 0 and y >= 0 and x + width <= screen_width and y + height <= screen_height)
    page.check(name + ": on no text of the picture's but its empty lower rows", set(),
               {cell for cell in covered_cells(page.script(PICTURE), (x, y, x + width, y + height))
                if cell[0] not in FREE_ROWS})
    page.check(name + ": clear of the page's buttons and keys", [],
               [label for _, label, *box in controls(page) if overlap(box, (x, y, width, height))])


def check_title_again(page, name):
    """The new run's title, its menu waiting for a key."""
    wait_replay_offer(page, False)
    page.wait_text(name, 10, TITLE, ink=LIGHT_GREY)
    time.sleep(0.3)
    page.wait_text(name + "_still", 5, TITLE, ink=LIGHT_GREY)


def play(page):
    to_the_end(page)
    for width, height in DESKTOPS:
        page.set_viewport(width, height)
        # The page's buttons show after the pointer moves.
        page.driver.execute_cdp_cmd("Input.dispatchMouseEvent",
                                    {"type": "mouseMoved", "x": width // 2, "y": height // 2})
        check_offer(page, "%dx%d" % (width, height))
    # A touch screen with a mouse: its replay button clicked.
    set_device(page, PHONE_PORTRAIT)
    page.check("a touch screen: a replay button", ["Rejouer"], wait_controls(page, ["Rejouer"]))
    page.click(*centre_of(page, "Rejouer"))
    check_title_again(page, "title_after_a_click")
    # Opened on a touch screen, whose touches the page sees as touches.
    page.open()
    to_the_end(page)
    for device in TOUCH_DEVICES:
        set_device(page, device)
        name = "%dx%d by touch" % device[:2]
        check_offer(page, name)
        page.check(name + ": a replay button", ["Rejouer"], wait_controls(page, ["Rejouer"]))
        save_page(page, "end_%dx%d" % device[:2])
    set_device(page, PHONE_PORTRAIT)
    press(page, "Rejouer")
    check_title_again(page, "title_after_a_tap")


if __name__ == "__main__":
    sys.exit(run_page_test(play))
