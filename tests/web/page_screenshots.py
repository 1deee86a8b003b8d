#!/usr/bin/python3
"""The page's pictures for the README, taken in headless Chromium's device emulation: a phone
held upright and sideways, a tablet upright and sideways (all touched, as players of those
devices play) and a desktop (typed at), each at the title, the countdown, the question after the
win, and the end after "n" with its offer to play again. Each is the whole page as the device
shows it, in its own pixels, written as DEVICE_SCREEN.png.
Usage: page_screenshots.py SITE_DIR OUTPUT_DIR"""

import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_page import BrowserPage, wait_until  # noqa: E402
from touch_page import (PHONE_LANDSCAPE, PHONE_PORTRAIT, TABLET_LANDSCAPE,  # noqa: E402
                        TABLET_PORTRAIT, press, set_device, tap, wait_controls)
from web_play_test import replay_offered  # noqa: E402

DESKTOP = (1280, 800)
TOUCH_DEVICES = [("phone_portrait", PHONE_PORTRAIT), ("phone_landscape", PHONE_LANDSCAPE),
                 ("tablet_portrait", TABLET_PORTRAIT), ("tablet_landscape", TABLET_LANDSCAPE)]
TAPS_TO_WIN = 50
SCREEN_WAIT_S = 15
# The question's buttons wait for the winning fingers to rest (a second) before they show.
ANSWERS_WAIT_S = 5
# A picture drawn is on the page's screen by the next frame or two.
PAINTED_S = 0.15


class Missing(Exception):
    """A screen that did not come: the pictures would show the wrong thing."""


def shows(page, phrase):
    rows = page.script("return window.zarnScreenText ? window.zarnScreenText.rows : []")
    return any(phrase in row for row in rows)


def wait_screen(page, phrase):
    if not wait_until(lambda: shows(page, phrase), SCREEN_WAIT_S, 0.01):
        raise Missing("the screen never showed %r" % phrase)


def shoot(page, output, name):
    time.sleep(PAINTED_S)
    path = os.path.join(output, name + ".png")
    with open(path, "wb") as shot:
        shot.write(page.driver.get_screenshot_as_png())
    print("wrote " + path, flush=True)


def player_1_half(page):
    x, y, width, height = page.script(
        "const b = document.getElementById('screen').getBoundingClientRect();"
        "return [b.x, b.y, b.width, b.height];")
    return (x + width * 0.3, y + height * 0.6)


def touched(page):
    """Through a game by touch alone: the menu's key, Enter for both names, player 1's taps."""
    press(page, "1")
    wait_screen(page, "joueur 1 entre ton nom")
    press(page, "Entrée")
    wait_screen(page, "joueur 2 entre ton nom")
    press(page, "Entrée")
    yield "countdown"
    wait_screen(page, "Partez !")
    where = player_1_half(page)
    for _ in range(TAPS_TO_WIN):
        tap(page, [where])
    wait_screen(page, "continue ? (o,n)")
    if wait_controls(page, ["o", "n"], ANSWERS_WAIT_S) != ["o", "n"]:
        raise Missing("no o and n buttons at the question")
    yield "question"
    press(page, "n")


def typed(page):
    """Through a game by keys: 1, Enter for both names, player 1's space bar."""
    page.type_text("1")
    wait_screen(page, "joueur 1 entre ton nom")
    page.enter()
    wait_screen(page, "joueur 2 entre ton nom")
    page.enter()
    yield "countdown"
    wait_screen(page, "Partez !")
    page.type_text(" " * TAPS_TO_WIN)
    wait_screen(page, "continue ? (o,n)")
    yield "question"
    page.type_text("n")


def take(site, scratch, output, device, setup, steps):
    """One device's pictures; the browser's log in `scratch`."""
    with BrowserPage(site, scratch, None) as page:
        setup(page)
        page.open()
        wait_screen(page, "THE ZARN")
        shoot(page, output, device + "_title")
        for screen in steps(page):
            if screen == "countdown":
                wait_screen(page, "Prêt ?")
            shoot(page, output, device + "_" + screen)
        if not wait_until(lambda: replay_offered(page), SCREEN_WAIT_S):
            raise Missing("no offer to play again after n")
        shoot(page, output, device + "_end")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    site, output = sys.argv[1], os.path.abspath(sys.argv[2])
    if not os.path.isfile(os.path.join(site, "zarn.wasm")):
        sys.exit("no web page built in %s (make web)" % site)
    os.makedirs(output, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="zarn-shots-") as scratch:
        try:
            for device, size in TOUCH_DEVICES:
                take(site, scratch, output, device,
                     lambda page, size=size: set_device(page, size), touched)
            take(site, scratch, output, "desktop", lambda page: page.set_viewport(*DESKTOP),
                 typed)
        except Missing as missing:
            with open(os.path.join(scratch, "console.log"), encoding="utf-8") as log:
                sys.exit("%s; the browser's log:\n%s" % (missing, log.read()))


if __name__ == "__main__":
    main()
