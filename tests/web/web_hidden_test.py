#!/usr/bin/python3
"""The game's web page hidden (its window minimised) in the middle of the countdown and of a
timed match: no time passes for the game meanwhile. The countdown's three tones, recorded from the
page's own output, keep their pitch and their whole length and join without a gap; the program
takes no turn while hidden; after the page shows again the timed match goes on where it was and
ends when its 10 s of visible time are up.
Environment: ZARN_WEB_SITE, ZARN_SCREEN_READER, ZARN_TONE_ANALYSIS, ZARN_COUNTDOWN_TONES,
ZARN_E2E_OUTPUT."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_page import (CURSOR_MARK, LIGHT_GREY, run_page_test, wait_until,  # noqa: E402
                          window_state)
from page_audio import check_tones, start_tap  # noqa: E402
from web_play_test import OPTIONS, TITLE, match_row  # noqa: E402

COUNTDOWN_HIDDEN_S = 2.0
SHOWN_BEFORE_HIDING_S = 3.0
MATCH_HIDDEN_S = 8.0
# A timed match lasts about 10 s of the game's time; the screenshots that find its end add a
# little.
MATCH_S = 10.0
MATCH_MARGIN_S = (1.5, 4.0)
AFTER_GO_S = 1.5


AUDIO_STATE = """const context = Module.zarnPage.speaker.context;
return [context.state, context.currentTime];"""


def audio_state(page):
    return page.script(AUDIO_STATE)[0]


def hide_for(page, name, seconds):
    """Minimises the window for `seconds`: neither the program nor the audio clock moves
    meanwhile (the audio stopped soon after the hiding)."""
    window_state(page, "minimized")
    wait_until(lambda: audio_state(page) == "suspended", 5)
    turns = page.activity()[0]
    audio_time = page.script(AUDIO_STATE)[1]
    time.sleep(seconds)
    page.check(name + ": no turn of the program while hidden", 0, page.activity()[0] - turns)
    page.check(name + ": the audio suspended and its clock stopped while hidden",
               ["suspended", audio_time], page.script(AUDIO_STATE))
    window_state(page, "normal")


GO_ROW = match_row("joueur 1", "joueur 2", "go")


def match_runs(page):
    return page.rows[22] == GO_ROW and "Winner" not in page.rows[23]


def winner_shown(page):
    return page.rows[22] == GO_ROW and "Winner" in page.rows[23]


def hidden_match(page):
    page.wait_text("title", 10, TITLE, ink=LIGHT_GREY)
    page.type_text("2")
    page.wait_text("options", 5, OPTIONS, ink=LIGHT_GREY)
    page.type_text("C")
    page.wait_row("time_question", 5, 14, "Jeu avec du temps ? (o,n)", ink=LIGHT_GREY)
    page.type_text("o")
    page.wait_text("title_timed", 5, TITLE, ink=LIGHT_GREY)
    page.type_text("1")
    page.wait_row("name1_asked", 5, 11, CURSOR_MARK, ink=LIGHT_GREY)
    rate = start_tap(page)
    if rate is None:
        return
    page.enter()
    page.wait_row("name2_asked", 5, 15, CURSOR_MARK, ink=LIGHT_GREY)
    page.enter()

    # Hidden during the first tone.
    page.wait_row("attention", 5, 22, match_row("joueur 1", "joueur 2", "attention"),
                  ink=LIGHT_GREY)
    wait_until(lambda: audio_state(page) == "running", 1)
    page.check("countdown: the audio running before the hiding", "running", audio_state(page))
    hide_for(page, "countdown", COUNTDOWN_HIDDEN_S)
    page.wait_row("go", 10, 22, GO_ROW, ink=LIGHT_GREY)
    go = time.monotonic()
    time.sleep(AFTER_GO_S)
    check_tones(page, rate)

    # Hidden in the middle of the timed match, for longer than the time it has left.
    time.sleep(max(0.0, go + SHOWN_BEFORE_HIDING_S - time.monotonic()))
    page.read_screen("before_hiding", ink=LIGHT_GREY)
    page.check("the match runs before the hiding", True, match_runs(page))
    hidden_from = time.monotonic()
    page.check("match: the audio suspended after the countdown's quiet", "suspended",
               audio_state(page))
    hide_for(page, "match", MATCH_HIDDEN_S)
    hidden_s = time.monotonic() - hidden_from
    page.read_screen("shown_again", ink=LIGHT_GREY)
    page.check("the quiet audio stays suspended once the page shows again", "suspended",
               audio_state(page))
    page.check("the match still runs once the page shows again", True, match_runs(page))
    if page.wait_for("timed_out", MATCH_S + 5, lambda: winner_shown(page), ink=LIGHT_GREY):
        shown_s = time.monotonic() - go - hidden_s
        page.log("the match lasted %.2f s of visible time" % shown_s)
        page.check("the match ends when its visible time is up", True,
                   MATCH_S - MATCH_MARGIN_S[0] <= shown_s <= MATCH_S + MATCH_MARGIN_S[1])


if __name__ == "__main__":
    sys.exit(run_page_test(hidden_match))
