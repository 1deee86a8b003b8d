#!/usr/bin/python3
"""The page's own controls (the sound, remote play, pads and full-screen buttons) against the
game's picture, in headless Chromium at viewports of several shapes: where the viewport leaves a
margin beside or below the picture, the buttons stand in it and cover no cell of the picture;
where the picture fills the viewport, they cover only the last six cells of its bottom row, where
the game writes no character. Either way they show after the pointer moves, and go once it has
stopped a while. The picture's place is read from the page's pixels. The page also opts out of the
browser's translation.
Environment: ZARN_WEB_SITE, ZARN_SCREEN_READER, ZARN_E2E_OUTPUT."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_page import LIGHT_GREY, run_page_test  # noqa: E402
from web_play_test import TITLE  # noqa: E402

COLUMNS, ROWS = 40, 25
# The cells the buttons may take over a picture that fills the viewport: row 25, columns 35-40.
BOTTOM_RIGHT_CELLS = {(ROWS, column) for column in range(COLUMNS - 5, COLUMNS + 1)}
SHOWN_AFTER_MOVE_S = 2.0
# Less than this much overlap is a rounding of the browser's layout, not a covered pixel.
EPSILON_PX = 0.5

# Each viewport: its size, and whether it leaves the buttons a margin.
VIEWPORTS = [
    ((960, 720), False),   # 4:3, the picture fills it
    ((1000, 740), False),  # near 4:3: margins of a few pixels
    ((1280, 720), True),   # wide: the buttons side by side beside the picture
    ((1080, 720), True),   # a narrower margin: one above the other
    ((844, 390), True),    # a phone held sideways
    ((700, 900), True),    # tall: below the picture
]

BUTTONS = """
const rects = [];
for (const id of ['sound', 'remote', 'pads', 'fullscreen']) {
  const box = document.getElementById(id).getBoundingClientRect();
  rects.push([box.left, box.top, box.right, box.bottom]);
}
return [!document.getElementById('controls').hidden, rects];
"""


def move_pointer(page, x, y):
    page.driver.execute_cdp_cmd("Input.dispatchMouseEvent",
                                {"type": "mouseMoved", "x": x, "y": y})


def picture_rect(page):
    """The picture's left, top, right and bottom in CSS pixels, as the screenshot shows it."""
    x, y, width, height = (int(v) for v in page.facts["picture"].split())
    scale = page.shot_clip["scale"] if page.shot_clip else 1.0
    return (x / scale, y / scale, (x + width) / scale, (y + height) / scale)


def covered_cells(picture, rect):
    """The grid cells of the picture that `rect` covers."""
    left, top, right, bottom = picture
    cell_width, cell_height = (right - left) / COLUMNS, (bottom - top) / ROWS
    cells = set()
    for row in range(1, ROWS + 1):
        for column in range(1, COLUMNS + 1):
            x0, y0 = left + (column - 1) * cell_width, top + (row - 1) * cell_height
            across = min(rect[2], x0 + cell_width) - max(rect[0], x0)
            down = min(rect[3], y0 + cell_height) - max(rect[1], y0)
            if across > EPSILON_PX and down > EPSILON_PX:
                cells.add((row, column))
    return cells


def check_viewport(page, size, margin):
    width, height = size
    name = "controls_%dx%d" % size
    page.set_viewport(width, height)
    page.wait_text(name, 5, TITLE, ink=LIGHT_GREY)
    picture = picture_rect(page)
    move_pointer(page, width // 2, height // 2)
    time.sleep(0.2)
    shown, rects = page.script(BUTTONS)
    page.check(name + ": the buttons shown after the pointer moves", True, shown)
    covered = set()
    for rect in rects:
        covered |= covered_cells(picture, rect)
        page.check(name + ": a button inside the viewport", True,
                   rect[0] >= -EPSILON_PX and rect[1] >= -EPSILON_PX and
                   rect[2] <= width + EPSILON_PX and rect[3] <= height + EPSILON_PX)
    if margin:
        page.check(name + ": the buttons cover no cell of the picture", set(), covered)
    else:
        page.check(name + ": the buttons cover only the bottom row's last cells", set(),
                   covered - BOTTOM_RIGHT_CELLS)
    page.check(name + ": the buttons apart, in a row or a column", True,
               all(a[2] <= b[0] + EPSILON_PX for a, b in zip(rects, rects[1:])) or
               all(a[3] <= b[1] + EPSILON_PX for a, b in zip(rects, rects[1:])))
    time.sleep(SHOWN_AFTER_MOVE_S + 0.5)
    page.check(name + ": gone once the pointer has stopped", False, page.script(BUTTONS)[0])


def controls(page):
    page.wait_text("title", 10, TITLE, ink=LIGHT_GREY)
    page.check("the page not offered for translation", [False, "notranslate"], page.script(
        "return [document.documentElement.translate,"
        " document.querySelector('meta[name=google]').content]"))
    for size, margin in VIEWPORTS:
        check_viewport(page, size, margin)


if __name__ == "__main__":
    sys.exit(run_page_test(controls))
