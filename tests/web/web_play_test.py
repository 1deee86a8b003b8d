#!/usr/bin/python3
"""The game's web page in headless Chromium: the title and menu read from the page's pixels (also
after the viewport changes size), nothing run while the page waits for a key, Alt-Enter and the
button for fullscreen, the name of player 1 typed with the line editor's keys, a whole match of
50 taps (its frames sent as strips that add up to the whole picture), "o" for another match, "n"
to end, the page's offer to play again, a click for a new run with the options menu, Ctrl-Pause
and Ctrl-ScrollLock as Break with their prompt, Shift alone leaving the offer, a key for the next
run, and the folder's gzipped size.
Environment: ZARN_WEB_SITE (the built folder), ZARN_SCREEN_READER, ZARN_E2E_OUTPUT."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_page import (ALT, CTRL, CURSOR_MARK, LIGHT_GREY, SHIFT, gzipped_size,  # noqa: E402
                          run_page_test, wait_until)

BLUE, BROWN, CYAN, MAGENTA = 1, 6, 3, 5
PROMPT_PAUSE_S = 1.0
SIZE_LIMIT_BYTES = 400 * 1024

TRACK1 = "50,0,70,150"
TRACK2 = "250,0,270,150"
TRACKS = (TRACK1, TRACK2)
OUTLINE_ONLY_1 = "%d:2831 %d:340" % (BLUE, CYAN)  # 21x151 pixels, 340 of them the outline
OUTLINE_ONLY_2 = "%d:2831 %d:340" % (BLUE, MAGENTA)
FULL_1 = "%d:3171" % CYAN
FULL_2 = "%d:3171" % MAGENTA
IDLE_S = 1.0

# The canvas's pixels as one number, to tell two pictures apart without carrying them over.
CANVAS_DIGEST = """
const canvas = document.getElementById('screen');
const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
let hash = 2166136261;
for (let i = 0; i < data.length; i++) hash = Math.imul(hash ^ data[i], 16777619);
return [canvas.width, canvas.height, hash >>> 0];
"""


def blanks(n):
    return " " * n


TITLE_ROWS = [blanks(14) + "THE ZARN", blanks(9) + "Jeu de rapidité pour deux",
              "Béta version 2.0", "", "", "", "1" + blanks(13) + "Jeu",
              "2" + blanks(13) + "Options"]
OPTIONS_ROWS = TITLE_ROWS + ["", blanks(9) + "Options", "A" + blanks(13) + "Affichage",
                             "B" + blanks(13) + "Niveau", "C" + blanks(13) + "Temps"]
TITLE = "\n".join(TITLE_ROWS)
OPTIONS = "\n".join(OPTIONS_ROWS)
GAME_OVER = blanks(9) + "Game over\n\n\n\ncontinue ? (o,n)"


def match_row(name1, name2, step):
    text = {"attention": "Attention" + blanks(6), "ready": "Prêt ?" + blanks(9),
            "go": "Partez !" + blanks(7)}[step]
    return "    %-10s%s%s" % (name1, text, name2)


def key(page, name, key_code):
    page.press(name, name, key_code=key_code)


def replay_offered(page):
    return page.script("return !document.getElementById('replay').hidden")


def wait_replay_offer(page, shown, timeout_s=5):
    offered = wait_until(lambda: replay_offered(page) == shown, timeout_s)
    return page.check("offer to play again shown", shown, shown if offered else not shown)


def last_frame(page):
    return page.activity()[1]


def check_idle(page, name):
    """A page waiting for a key runs nothing: no turn of the program, no frame."""
    before = page.activity()
    time.sleep(IDLE_S)
    page.check(name + ": nothing runs while the page waits for a key", before, page.activity())


def fullscreen(page):
    return page.script("return document.fullscreenElement !== null")


def wait_fullscreen(page, name, wanted):
    wait_until(lambda: fullscreen(page) == wanted, 5)
    page.check(name, wanted, fullscreen(page))


def check_fullscreen(page):
    """Alt-Enter and the button toggle the browser's fullscreen; the game sees neither."""
    page.enter(modifiers=ALT)
    wait_fullscreen(page, "Alt-Enter: fullscreen", True)
    page.enter(modifiers=ALT)
    wait_fullscreen(page, "Alt-Enter again: back in the window", False)
    page.driver.execute_cdp_cmd("Input.dispatchMouseEvent",
                                {"type": "mouseMoved", "x": 480, "y": 360})
    button = page.script("""
      const button = document.getElementById('fullscreen');
      const box = button.getBoundingClientRect();
      return button.hidden ? null : [box.x + box.width / 2, box.y + box.height / 2];""")
    page.check("the fullscreen button shows while the pointer moves", True, button is not None)
    if button is not None:
        page.click(*button)
        wait_fullscreen(page, "the button: fullscreen", True)
    page.enter(modifiers=ALT)
    wait_fullscreen(page, "Alt-Enter after the button: back in the window", False)
    page.wait_text("title_after_fullscreen", 5, TITLE, ink=LIGHT_GREY)


def watch_strips(page):
    page.script("""
      const put = Module.zarnPage.putPicture;
      window.stripHeights = [];
      Module.zarnPage.putPicture = function (rgba, x, y, width, height) {
        stripHeights.push(height);
        return put(rgba, x, y, width, height);
      };""")


def check_strips(page, name):
    """A tap's frame is a strip of the picture, and the strips add up to what one whole redraw
    of the same frame shows, also where canvas rows blend at the edges of output rows."""
    time.sleep(0.3)  # the last tap's frame shown
    heights = page.script("return stripHeights")
    canvas_height = page.script("return document.getElementById('screen').height")
    page.check(name + ": every tap's frame sends a strip under a quarter of the picture", True,
               len(heights) > 0 and max(heights) < canvas_height // 4)
    pieced = page.script(CANVAS_DIGEST)
    shown = last_frame(page)
    page.script("window.dispatchEvent(new Event('resize'))")  # a whole redraw
    wait_until(lambda: last_frame(page) != shown, 5, poll_s=0.02)
    page.check(name + ": the strips add up to the whole picture", page.script(CANVAS_DIGEST),
               pieced)


def check_win(page, match, player):
    """The winner's mark under its track, its bar filling the track, then the game-over screen."""
    column, track, full = {1: (4, TRACK1, FULL_1), 2: (29, TRACK2, FULL_2)}[player]
    page.wait_row("match%d_winner" % match, 5, 23, blanks(column) + "Winner", ink=LIGHT_GREY,
                  regions=TRACKS)
    page.check("match %d: player %d's bar fills its track" % (match, player), full,
               page.facts.get("region " + track))
    page.wait_text("game_over%d" % match, 5, GAME_OVER, ink=LIGHT_GREY)


def first_run(page):
    page.wait_text("title", 10, TITLE, ink=LIGHT_GREY)
    check_idle(page, "title, before any key")
    check_fullscreen(page)
    page.check("title: background", str(BLUE), page.facts.get("background"))
    page.check("title: picture fills the 960x720 viewport", "0 0 960 720",
               page.facts.get("picture"))
    page.check("title of the page", "THE ZARN", page.driver.title)

    # The picture follows the viewport: the largest 4:3 size that fits, centred, the rest in the
    # border colour; read where it must lie, the title is whole.
    for width, height in ((1000, 600), (700, 900)):
        name = "title_%dx%d" % (width, height)
        page.set_viewport(width, height)
        page.wait_text(name, 5, TITLE, ink=LIGHT_GREY)
        page.check(name + ": border", str(BLUE), page.facts.get("border"))
    page.set_viewport(960, 720)

    # Player 1's name with the line editor's keys: "Bxo", back over the "x" and delete it,
    # Home and End, Backspace over the "o", then "ob": "Bob", as on the desktop.
    page.type_text("1")
    page.wait_row("name1_asked", 5, 11, CURSOR_MARK, ink=LIGHT_GREY)
    page.type_text("Bxo")
    key(page, "ArrowLeft", 37)
    key(page, "ArrowLeft", 37)
    key(page, "Delete", 46)
    key(page, "Home", 36)
    key(page, "End", 35)
    key(page, "Backspace", 8)
    page.type_text("ob")
    page.wait_row("name1_edited", 5, 11, "Bob" + CURSOR_MARK, ink=LIGHT_GREY)
    page.enter()
    page.wait_row("name2_asked", 5, 15, CURSOR_MARK, ink=LIGHT_GREY)
    page.enter()

    page.wait_row("match1_attention", 5, 22, match_row("Bob", "joueur 2", "attention"),
                  ink=LIGHT_GREY, regions=TRACKS)
    page.check("match 1: track 1 outline", OUTLINE_ONLY_1, page.facts.get("region " + TRACK1))
    page.check("match 1: track 2 outline", OUTLINE_ONLY_2, page.facts.get("region " + TRACK2))
    page.wait_row("match1_go", 6, 22, match_row("Bob", "joueur 2", "go"), ink=LIGHT_GREY)
    # Half the match where a canvas row takes 2.625 output rows.
    page.set_viewport(700, 900)
    time.sleep(0.3)  # the whole redraw for the new size shown
    watch_strips(page)
    page.type_text(" " * 25)
    check_strips(page, "match 1 at 700x900")
    page.set_viewport(960, 720)
    page.type_text(" " * 25)
    check_win(page, 1, 1)

    page.type_text("o")
    page.wait_row("match2_go", 8, 22, match_row("Bob", "joueur 2", "go"), ink=LIGHT_GREY)
    page.type_text("0" * 50)
    check_win(page, 2, 2)

    page.type_text("n")
    wait_replay_offer(page, True)
    page.read_screen("ended", ink=LIGHT_GREY)
    # The offer covers the bottom rows.
    page.check("the last picture stays", GAME_OVER.split("\n") + [""] * 15, page.rows[1:21])


def options_run(page):
    page.click()
    wait_replay_offer(page, False)
    page.wait_text("title2", 10, TITLE, ink=LIGHT_GREY)
    page.type_text("2")
    page.wait_text("options", 5, OPTIONS, ink=LIGHT_GREY)

    def audio_state():
        return page.script("return Module.zarnPage.speaker.context.state")
    wait_until(lambda: audio_state() == "suspended", 5)
    page.check("options: the audio suspended after the quiet", "suspended", audio_state())
    check_idle(page, "options, audio suspended")
    page.type_text("A")
    page.wait_text("display_question", 5, "\n".join(
        OPTIONS_ROWS + ["Affichage 1 ou bien 2 ?", "? " + CURSOR_MARK]), ink=LIGHT_GREY)
    page.type_text("2")
    page.enter()
    page.wait_text("title_palette0", 5, TITLE, ink=BROWN)
    page.check("palette 0: background", str(BLUE), page.facts.get("background"))


def break_run(page, break_key, key_code):
    # Ctrl with the break key in the line editor ends the run with the report and its prompt on
    # the screen; a key then ends it.
    name = "break_" + break_key
    page.type_text("1")
    page.wait_for(name + "_name", 5, lambda: CURSOR_MARK in page.text())
    page.press(break_key, break_key, modifiers=CTRL, key_code=key_code)
    page.wait_for(name + "_prompt", 5,
                  lambda: "*Break*" in page.text() and
                  "Hit any key to return to system" in page.text())
    # Keys typed during the prompt's half-second pause are thrown away.
    time.sleep(PROMPT_PAUSE_S)
    page.type_text("x")
    wait_replay_offer(page, True)
    # Shift alone is no key of the PC's: the offer stays.
    page.press("Shift", "ShiftLeft", modifiers=SHIFT, key_code=16)
    time.sleep(IDLE_S)
    page.check(name + ": Shift alone leaves the offer", True, replay_offered(page))
    page.type_text("k")
    wait_replay_offer(page, False)
    page.wait_text(name + "_title", 10, TITLE, ink=LIGHT_GREY)


def check_size(page, site):
    page.check_at_most("the folder gzipped, bytes", SIZE_LIMIT_BYTES, gzipped_size(site))


def play(page):
    first_run(page)
    options_run(page)
    # Keyboards without Pause have Scroll Lock for Break.
    break_run(page, "Pause", 19)
    break_run(page, "ScrollLock", 145)
    check_size(page, os.environ["ZARN_WEB_SITE"])


if __name__ == "__main__":
    sys.exit(run_page_test(play))
