#!/usr/bin/python3
"""The touch controls on a computer: none on a desktop viewport with no coarse pointer and no touch,
through the menu, the names and a click, the picture filling the viewport as before; the first
touch brings them up beside the picture, a click of no pointer on one of them is its key, and the
keyboard still plays beside them.
Environment: ZARN_WEB_SITE, ZARN_SCREEN_READER, ZARN_E2E_OUTPUT."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_page import CURSOR_MARK, LIGHT_GREY, run_page_test  # noqa: E402
from touch_page import check_clear_of_picture, clip_to_picture, controls, tap  # noqa: E402
from web_play_test import OPTIONS, TITLE, wait_replay_offer  # noqa: E402

TOUCH_MODE = "return document.documentElement.classList.contains('zarn-touch')"


def check_no_controls(page, name):
    page.check(name + ": no touch controls", (False, []),
               (page.script(TOUCH_MODE), controls(page)))
    page.check(name + ": the picture fills the viewport", "0 0 960 720",
               page.facts.get("picture"))


def play(page):
    page.check("no coarse pointer", False,
               page.script("return matchMedia('(pointer: coarse)').matches"))
    page.wait_text("title", 10, TITLE, ink=LIGHT_GREY)
    check_no_controls(page, "title")
    page.click()
    time.sleep(0.3)
    page.read_screen("title_clicked", ink=LIGHT_GREY)
    check_no_controls(page, "after a click")
    page.type_text("1")
    page.wait_row("name1_asked", 5, 11, CURSOR_MARK, ink=LIGHT_GREY)
    check_no_controls(page, "names")
    page.check("names: the keyboard's focus stays on the page", "screen",
               page.script("return document.activeElement.id"))
    page.type_text("Bob")
    page.wait_row("name1_typed", 5, 11, "Bob" + CURSOR_MARK, ink=LIGHT_GREY)
    page.enter()
    page.wait_row("name2_asked", 5, 15, CURSOR_MARK, ink=LIGHT_GREY)

    # The first touch, on the picture, where it is no key: the controls come up for the screen.
    tap(page, [(480, 360)])
    time.sleep(0.3)
    page.check("after the first touch: the controls", True, page.script(TOUCH_MODE))
    check_clear_of_picture(page, "after the first touch")
    clip_to_picture(page)
    # A click of no pointer (the keyboard's on a focused button, assistive technology's) is its
    # button's: Entrée keeps player 2's name.
    page.script("for (const key of document.querySelectorAll('.touch-key'))"
                "  if (key.querySelector('.touch-cap').textContent === 'Entrée') key.click();")
    page.wait_row("match_go", 8, 22, "    Bob       Partez !       joueur 2", ink=LIGHT_GREY)
    page.type_text(" " * 50)
    page.wait_row("winner", 5, 23, " " * 4 + "Winner", ink=LIGHT_GREY)
    page.type_text("n")
    wait_replay_offer(page, True)
    page.click()
    page.wait_text("title_again", 10, TITLE, ink=LIGHT_GREY)
    page.type_text("2")
    page.wait_text("options", 5, OPTIONS, ink=LIGHT_GREY)


if __name__ == "__main__":
    sys.exit(run_page_test(play))
