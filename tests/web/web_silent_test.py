#!/usr/bin/python3
"""The game's web page in a browser that refuses audio (every AudioContext throws): the first key
still reaches the game, a match is played to its end, and the page says once, in its bottom left
corner below the game's last text row, that the game plays silent.
Environment: ZARN_WEB_SITE, ZARN_SCREEN_READER, ZARN_E2E_OUTPUT."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_page import CURSOR_MARK, LIGHT_GREY, run_page_test, wait_until  # noqa: E402
from web_play_test import TITLE, TRACKS, check_win, match_row  # noqa: E402

NOTICE = "Son indisponible\u00a0: le jeu se joue en silence"
TEXT_ROWS = 25

# Before the page's own script: the browser's audio refused, as a policy or a browser without
# WebAudio would.
REFUSE_AUDIO = """
for (const name of ['AudioContext', 'webkitAudioContext']) {
  Object.defineProperty(window, name, {
    configurable: true, writable: true,
    value: function () { throw new DOMException('audio refused', 'NotAllowedError'); }});
}
"""

# Counts the notice's showings from now on.
WATCH_NOTICE = """
const notice = document.getElementById('notice');
window.noticeShown = 0;
if (notice) {
  new MutationObserver(() => { if (!notice.hidden) window.noticeShown++; })
    .observe(notice, {attributes: true, attributeFilter: ['hidden']});
}
"""

NOTICE_PLACE = """
const notice = document.getElementById('notice');
if (!notice) return [null, null, 0, 0, innerHeight, innerWidth];
const box = notice.getBoundingClientRect();
return [notice.hidden, notice.textContent, box.top, box.right, innerHeight, innerWidth];
"""


def refuse_audio(page):
    page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": REFUSE_AUDIO})


def silent_match(page):
    page.wait_text("title", 10, TITLE, ink=LIGHT_GREY)
    page.check("the audio refused", "NotAllowedError", page.script(
        "try { new AudioContext(); return 'made'; } catch (e) { return e.name; }"))
    page.script(WATCH_NOTICE)
    page.type_text("1")
    page.wait_row("name1_asked", 5, 11, CURSOR_MARK, ink=LIGHT_GREY)
    hidden, text, top, right, height, width = page.script(NOTICE_PLACE)
    page.check("the notice shown after the first key", (False, NOTICE), (hidden, text))
    # The picture fills the 4:3 viewport: the last text row begins 24/25 of the way down.
    page.check("the notice below the game's text rows", True,
               top >= height * (TEXT_ROWS - 1) / TEXT_ROWS)
    page.check("the notice in the left half", True, right <= width / 2)
    page.type_text("Ann")
    page.enter()
    page.wait_row("name2_asked", 5, 15, CURSOR_MARK, ink=LIGHT_GREY)
    page.enter()
    page.wait_row("go", 8, 22, match_row("Ann", "joueur 2", "go"), ink=LIGHT_GREY,
                  regions=TRACKS)
    page.type_text(" " * 50)
    check_win(page, 1, 1)

    def notice_hidden():
        return page.script("return document.getElementById('notice')?.hidden")
    wait_until(notice_hidden, 10)
    page.check("the notice gone after a few seconds", True, notice_hidden())
    page.type_text("o")
    page.wait_row("again_go", 8, 22, match_row("Ann", "joueur 2", "go"), ink=LIGHT_GREY)
    page.check("the notice shown once", 1, page.script("return window.noticeShown"))


if __name__ == "__main__":
    sys.exit(run_page_test(silent_match, before_open=refuse_audio))
