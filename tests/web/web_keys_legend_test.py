#!/usr/bin/python3
"""The players' keys told on a page used with a keyboard: from the countdown to the win the page's
legend says that player 1 taps the space bar and player 2 the 0 key, over the picture's bottom row
where the picture fills the viewport and below it where there is a margin, on no other text cell;
at the title and at the replay question it says nothing.
Environment: ZARN_WEB_SITE, ZARN_SCREEN_READER, ZARN_E2E_OUTPUT."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_page import CURSOR_MARK, LIGHT_GREY, run_page_test  # noqa: E402
from web_controls_test import ROWS, covered_cells, picture_rect  # noqa: E402
from web_play_test import GAME_OVER, TITLE, TRACKS, match_row  # noqa: E402

KEYS_LEGEND = "Clavier\u00a0: joueur 1 Espace · joueur 2 0"
# Over a picture that fills the viewport, the bottom row's cells but the page's buttons' six.
BOTTOM_ROW_CELLS = {(ROWS, column) for column in range(1, 35)}
MARGIN_BELOW = (960, 800)

LEGEND = """
const legend = document.getElementById('pad-legend');
const box = legend.getBoundingClientRect();
const said = Array.from(legend.children, (part) => part.hidden ? '' : part.textContent);
return [!legend.hidden, said.filter((text) => text !== '').join(' | '),
        [box.left, box.top, box.right, box.bottom]];
"""


def check_legend(page, name, said, cells=frozenset()):
    """The legend says `said` (None: it is hidden), and covers no cell of the picture but
    `cells`."""
    shown, text, rect = page.script(LEGEND)
    page.check(name + ": the legend", said, text if shown else None)
    if shown:
        page.check(name + ": the legend on no text cell of the picture but its own", set(),
                   covered_cells(picture_rect(page), rect) - cells)


def match(page, shot, name, viewport, cells):
    """A match at `viewport`, its screens saved as `shot`_*."""
    page.set_viewport(*viewport)
    page.wait_row(shot + "_attention", 6, 22, match_row("joueur 1", "joueur 2", "attention"),
                  ink=LIGHT_GREY, regions=TRACKS)
    check_legend(page, name + ", the countdown", KEYS_LEGEND, cells)
    page.wait_row(shot + "_go", 6, 22, match_row("joueur 1", "joueur 2", "go"), ink=LIGHT_GREY)
    page.type_text(" " * 25 + "0" * 10)
    check_legend(page, name + ", the match", KEYS_LEGEND, cells)
    page.type_text(" " * 25)
    page.wait_row(shot + "_winner", 5, 23, " " * 4 + "Winner", ink=LIGHT_GREY, regions=TRACKS)
    check_legend(page, name + ", the winner", KEYS_LEGEND, cells)
    page.wait_text(shot + "_game_over", 5, GAME_OVER, ink=LIGHT_GREY)
    check_legend(page, name + ", the replay question", None)


def play(page):
    page.wait_text("title", 10, TITLE, ink=LIGHT_GREY)
    check_legend(page, "title", None)
    page.type_text("1")
    page.wait_row("name1_asked", 5, 11, CURSOR_MARK, ink=LIGHT_GREY)
    check_legend(page, "a name", None)
    page.enter()
    page.wait_row("name2_asked", 5, 15, CURSOR_MARK, ink=LIGHT_GREY)
    page.enter()
    match(page, "match1", "match 1, the picture filling the viewport", (960, 720), BOTTOM_ROW_CELLS)
    page.type_text("o")
    match(page, "match2", "match 2, a margin below the picture", MARGIN_BELOW, frozenset())


if __name__ == "__main__":
    sys.exit(run_page_test(play))
