#!/usr/bin/python3
"""The countdown's tones in the web page, recorded from the page's own audio output (page_audio):
the three tones as the game plays them, each at its pitch (within 0.5 %) for its length (within
one period of the tone clock), joined without a gap.
Environment: ZARN_WEB_SITE, ZARN_SCREEN_READER, ZARN_TONE_ANALYSIS, ZARN_COUNTDOWN_TONES,
ZARN_E2E_OUTPUT."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_page import CURSOR_MARK, LIGHT_GREY, run_page_test  # noqa: E402
from page_audio import check_tones, start_tap  # noqa: E402

AFTER_GO_S = 1.5
GO_ROW = "    joueur 1  Partez !       joueur 2"


def countdown(page):
    page.wait_row("title", 10, 3, "Béta version 2.0", ink=LIGHT_GREY)
    # The first key starts the page's audio.
    page.type_text("1")
    page.wait_row("name1_asked", 5, 11, CURSOR_MARK, ink=LIGHT_GREY)
    rate = start_tap(page)
    if rate is None:
        return
    for _ in range(2):
        page.enter()
    # "Partez !" shows once the last tone is queued; it ends about a second later.
    page.wait_row("go", 10, 22, GO_ROW, ink=LIGHT_GREY)
    time.sleep(AFTER_GO_S)
    check_tones(page, rate)


if __name__ == "__main__":
    sys.exit(run_page_test(countdown))
