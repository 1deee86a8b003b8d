#!/usr/bin/python3
"""The game's web page on a very large screen (4000x3000 CSS pixels at 3 device pixels each): the
canvas is held to 4096 pixels a side at the viewport's shape, the picture is drawn whole and right
(the title, a match to its end, read back from screenshots), and the program's memory stays under
64 MB however many pictures it draws.
Environment: ZARN_WEB_SITE, ZARN_SCREEN_READER, ZARN_E2E_OUTPUT."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_page import CURSOR_MARK, LIGHT_GREY, run_page_test  # noqa: E402
from web_play_test import BLUE, TITLE, TRACKS, check_win, match_row  # noqa: E402

WIDTH, HEIGHT, PIXEL_RATIO = 4000, 3000, 3
MAX_CANVAS_SIDE = 4096
MEMORY_LIMIT_BYTES = 64 * 1024 * 1024


def check_memory(page, when):
    page.check_at_most(when + ": the program's memory, bytes", MEMORY_LIMIT_BYTES,
                       page.script("return Module.zarnPage.memoryBytes()"))


def large_screen(page):
    page.wait_text("title_small", 10, TITLE, ink=LIGHT_GREY)
    page.set_viewport(WIDTH, HEIGHT, PIXEL_RATIO)
    page.wait_text("title", 10, TITLE, ink=LIGHT_GREY)
    page.check("title: the picture fills the viewport", "0 0 960 720", page.facts.get("picture"))
    page.check("title: background", str(BLUE), page.facts.get("background"))
    page.check("the canvas at most 4096 pixels a side, the viewport's shape",
               [MAX_CANVAS_SIDE, MAX_CANVAS_SIDE * HEIGHT // WIDTH],
               page.script("const c = document.getElementById('screen');"
                           "return [c.width, c.height]"))
    check_memory(page, "title")

    page.type_text("1")
    page.wait_row("name1_asked", 5, 11, CURSOR_MARK, ink=LIGHT_GREY)
    page.enter()
    page.wait_row("name2_asked", 5, 15, CURSOR_MARK, ink=LIGHT_GREY)
    page.enter()
    page.wait_row("go", 8, 22, match_row("joueur 1", "joueur 2", "go"), ink=LIGHT_GREY,
                  regions=TRACKS)
    page.type_text("0" * 50)
    check_win(page, 1, 2)
    check_memory(page, "after a match")


if __name__ == "__main__":
    sys.exit(run_page_test(large_screen))
