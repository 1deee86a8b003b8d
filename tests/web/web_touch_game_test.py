#!/usr/bin/python3
"""A whole game on a phone by touch alone, read back from the page's pixels: held upright, the
options (display 2, by its number, the erase key and Enter), the names (one typed with the
device's own keyboard as it composes and corrects a word, its Backspace key and the line editor's
left key, the picture made room for the keyboard and the keyboard brought back by its button; the
other name kept by Enter alone), a match of 50 taps of player 1, both players tapping on after
the win (nothing answers the question until their fingers have rested), "o", a second match
turned to landscape half-way that keeps its taps and its state and is won by player 2, "n", and
a touch for the next run. At every screen, the buttons are the screen's own keys and none covers
the picture.
Environment: ZARN_WEB_SITE, ZARN_SCREEN_READER, ZARN_E2E_OUTPUT."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_page import CURSOR_MARK, run_page_test, wait_until  # noqa: E402
from touch_page import (PHONE_LANDSCAPE, PHONE_PORTRAIT, check_clear_of_picture,  # noqa: E402
                        clip_to_picture, key_words, labels, press, save_page, set_device, tap,
                        touch_down, touch_up, wait_controls)
from web_keys_legend_test import check_legend  # noqa: E402
from web_play_test import (GAME_OVER, OPTIONS_ROWS, TITLE, TRACK1, TRACK2, TRACKS,  # noqa: E402
                           match_row, wait_replay_offer)

# Display 2: palette 0 on blue, player 1 green, player 2 red, the text brown.
BLUE, GREEN, RED, BROWN = 1, 2, 4, 6
LIGHT_GREY = 7
ROWS = 25
TAPS_TO_WIN = 50
BAR_STEP = 3

# The phone upright with its keyboard up.
KEYBOARD_UP = (PHONE_PORTRAIT[0], PHONE_PORTRAIT[1] - 336, PHONE_PORTRAIT[2])

# Each screen's keys: the cap, the word under it that says what it does (the rest of the line
# that lists the key, or the page's own word for an answer), and the key's name.
MENU_KEYS = [("1", "Jeu", "1 Jeu"), ("2", "Options", "2 Options")]
OPTION_KEYS = [("A", "Affichage", "A Affichage"), ("C", "Temps", "C Temps")]
NUMBER_KEYS = [("1", "", "1"), ("2", "", "2"), ("\u232b", "", "Effacer"),
               ("Entrée", "", "Entrée")]
NAME_KEYS = [("Clavier", "", "Clavier"), ("\u2190", "", "Gauche"), ("\u2192", "", "Droite"),
             ("\u232b", "", "Effacer"), ("Entrée", "", "Entrée")]
REPLAY_KEYS = [("o", "oui", "o oui"), ("n", "non", "n non")]
REPLAY_KEY = [("Rejouer", "", "Rejouer")]
# The rows of the title's and the options' lines: 2 Options, A Affichage, B Niveau.
OPTIONS_LINE, DISPLAY_LINE, LEVEL_LINE = 8, 11, 12

# The pads' second after a match, which the fingers of a match wait as well before the next
# screen hears them; how long both players tap on after a win.
DEAF_AFTER_MATCH_S = 1.0
TAPPING_ON_S = 1.5
TAPPING_PAUSE_S = 0.03


def bar_regions(track, taps):
    """The canvas regions that show a bar after `taps` taps: filled from the top, the inside of
    the track empty below it."""
    left, _, right, bottom = (int(v) for v in track.split(","))
    height = BAR_STEP * taps
    return ("%d,0,%d,%d" % (left, right, height),
            "%d,%d,%d,%d" % (left + 1, height + 1, right - 1, bottom - 1))


def check_bar(page, name, track, colour, taps):
    filled, below = bar_regions(track, taps)
    page.read_screen(name, ink=BROWN, regions=(filled, below))
    width = 21
    page.check(name + ": the bar after %d taps" % taps, "%d:%d" % (colour, width * (taps * 3 + 1)),
               page.facts.get("region " + filled))
    page.check(name + ": the track empty below it", "%d:%d" % (BLUE, 19 * (149 - taps * 3)),
               page.facts.get("region " + below))


def check_keys(page, name, wanted):
    """The screen's keys as buttons, each saying what it does, named, its word whole."""
    caps = [cap for cap, _, _ in wanted]
    page.check(name + ": the screen's keys as buttons", caps, wait_controls(page, caps))
    said = [[cap, word, named, True] for cap, word, named in wanted]
    wait_until(lambda: key_words(page) == said, 5)
    page.check(name + ": what each key does, and its name", said, key_words(page))
    check_clear_of_picture(page, name)


def tap_line(page, row):
    """A tap on the picture's text row `row` (from 1), a third of the way across."""
    x, y, width, height = page.script(
        "const p = Module.zarnPage.pictureRect(); return [p.x, p.y, p.width, p.height];")
    tap(page, [(x + width / 3, y + height * (row - 0.5) / ROWS)])


def check_win(page, name, player, taps_of_other):
    column, track, colour = {1: (4, TRACK1, GREEN), 2: (29, TRACK2, RED)}[player]
    page.wait_row(name + "_winner", 5, 23, " " * column + "Winner", ink=BROWN, regions=TRACKS)
    page.check(name + ": the winner's bar fills its track", "%d:3171" % colour,
               page.facts.get("region " + track))
    other_track, other_colour = {1: (TRACK2, RED), 2: (TRACK1, GREEN)}[player]
    check_bar(page, name + "_loser", other_track, other_colour, taps_of_other)


def options(page):
    page.wait_text("title", 10, TITLE, ink=LIGHT_GREY)
    check_keys(page, "title", MENU_KEYS)
    save_page(page, "phone_portrait_menu")
    # The menu's line "2 Options" tapped on the picture.
    tap_line(page, OPTIONS_LINE)
    page.wait_text("options", 5, "\n".join(OPTIONS_ROWS), ink=LIGHT_GREY)
    check_keys(page, "options", OPTION_KEYS)
    # A line whose key the screen does not offer types nothing; "A Affichage" types A.
    tap_line(page, LEVEL_LINE)
    time.sleep(0.3)
    page.wait_text("options_level_line_tapped", 5, "\n".join(OPTIONS_ROWS), ink=LIGHT_GREY)
    tap_line(page, DISPLAY_LINE)
    page.wait_text("display_question", 5, "\n".join(
        OPTIONS_ROWS + ["Affichage 1 ou bien 2 ?", "? " + CURSOR_MARK]), ink=LIGHT_GREY)
    check_keys(page, "display question", NUMBER_KEYS)
    press(page, "1")
    page.wait_row("display_1", 5, 15, "? 1" + CURSOR_MARK, ink=LIGHT_GREY)
    press(page, "\u232b")
    page.wait_row("display_erased", 5, 15, "? " + CURSOR_MARK, ink=LIGHT_GREY)
    press(page, "2")
    press(page, "Entrée")
    page.wait_text("title_palette0", 5, TITLE, ink=BROWN)
    check_keys(page, "title after display 2", MENU_KEYS)


def text_field_focused(page):
    return page.script("return document.activeElement === document.getElementById('touch-text')")


def names(page):
    press(page, "1")
    page.wait_row("name1_asked", 5, 11, CURSOR_MARK, ink=BROWN)
    check_keys(page, "name 1", NAME_KEYS)
    page.check("name 1: the device's keyboard is up (its field has the focus)", True,
               text_field_focused(page))
    # The keyboard takes the lower part of the screen, and the page gives the rest to the game.
    set_device(page, KEYBOARD_UP)
    page.wait_row("name1_keyboard_up", 5, 11, CURSOR_MARK, ink=BROWN)
    check_keys(page, "name 1, the keyboard up", NAME_KEYS)
    page.check("name 1, the keyboard up: its field keeps the focus", True,
               text_field_focused(page))
    # Put away by the player, it comes back with its button.
    page.script("document.activeElement.blur()")
    press(page, "Clavier")
    page.check("name 1: the keyboard's button brings it back", True, text_field_focused(page))
    # The device's keyboard composes "Lea" and corrects it to "Léa"; the line follows the field.
    cdp = page.driver.execute_cdp_cmd
    for composed in ("Le", "Lea"):
        cdp("Input.imeSetComposition", {"text": composed, "selectionStart": len(composed),
                                        "selectionEnd": len(composed)})
        page.wait_row("name1_" + composed, 5, 11, composed + CURSOR_MARK, ink=BROWN)
    cdp("Input.insertText", {"text": "Léa"})
    page.wait_row("name1_corrected", 5, 11, "Léa" + CURSOR_MARK, ink=BROWN)
    # Its Backspace comes as a key-down; the line editor's left key from the page's button; the
    # "o" typed next is in the overwrite mode of every entry.
    page.press("Backspace", "Backspace", key_code=8)
    page.wait_row("name1_backspace", 5, 11, "Lé" + CURSOR_MARK, ink=BROWN)
    press(page, "\u2190")
    cdp("Input.insertText", {"text": "o"})
    page.wait_row("name1_edited", 5, 11, "Lo" + CURSOR_MARK, ink=BROWN)
    press(page, "Entrée")
    page.wait_row("name2_asked", 5, 15, CURSOR_MARK, ink=BROWN)
    check_keys(page, "name 2", NAME_KEYS)
    set_device(page, PHONE_PORTRAIT)
    press(page, "Entrée")


def left_and_right(page):
    """A point of each player's half in the picture, and one in the controls beside or below it,
    in CSS pixels."""
    width, height = page.script("return [innerWidth, innerHeight]")
    x, y, picture_width, picture_height = page.script(
        "const b = document.getElementById('screen').getBoundingClientRect();"
        "return [b.x, b.y, b.width, b.height];")
    in_picture = [(x + picture_width * 0.3, y + picture_height * 0.6),
                  (x + picture_width * 0.7, y + picture_height * 0.6)]
    if x > 0:  # the controls beside the picture
        in_controls = [(x / 2, height / 2), (width - x / 2, height / 2)]
    else:  # below it
        in_controls = [(width * 0.25, (y + picture_height + height) / 2),
                       (width * 0.75, (y + picture_height + height) / 2)]
    return in_picture, in_controls


def taps_of(page, player, count):
    """`count` taps of one player, one finger each, by turns on the picture's half and on the
    control beside it."""
    in_picture, in_controls = left_and_right(page)
    for i in range(count):
        tap(page, [(in_picture if i % 2 else in_controls)[player - 1]])


def tapping_on(page):
    """Both players tap on after the win for TAPPING_ON_S, both halves at once, by turns on the
    picture and on the controls under it, where the question's buttons come: whether any button
    showed meanwhile, and the time just before the last fingers were lifted."""
    in_picture, in_controls = left_and_right(page)
    start = time.monotonic()
    shown = []
    turn = 0
    while time.monotonic() - start < TAPPING_ON_S:
        touch_down(page, in_controls if turn % 2 == 0 else in_picture)
        last_lift = time.monotonic()
        touch_up(page)
        shown += labels(page)
        turn += 1
        time.sleep(TAPPING_PAUSE_S)
    return shown, last_lift


def check_tapping_on(page):
    """The question's buttons stay away from the fingers that hammered to the win until they have
    rested a second, and none of their taps answers it."""
    shown, last_lift = tapping_on(page)
    page.check("tapping on after the win: no button shows under the fingers", [], shown)
    # A read begun before the last lift's second is out cannot find the buttons yet.
    while True:
        read_at = time.monotonic()
        if read_at >= last_lift + DEAF_AFTER_MATCH_S:
            break
        shown += labels(page)
        time.sleep(0.05)
    page.check("tapping on after the win: no button until the fingers have rested a second",
               [], shown)
    check_keys(page, "game over 1, the fingers rested", REPLAY_KEYS)
    page.wait_text("game_over1_after_tapping_on", 5, GAME_OVER, ink=BROWN)
    wait_replay_offer(page, False, timeout_s=0)


def first_match(page):
    page.wait_row("match1_go", 8, 22, match_row("Lo", "joueur 2", "go"), ink=BROWN)
    check_keys(page, "match 1", [])
    page.check("match 1: the device's keyboard is down", False, text_field_focused(page))
    check_legend(page, "match 1, a page used by touch alone", None)
    taps_of(page, 1, TAPS_TO_WIN - 1)
    check_bar(page, "match1_49_taps", TRACK1, GREEN, TAPS_TO_WIN - 1)
    save_page(page, "phone_portrait_match")
    taps_of(page, 1, 1)
    check_win(page, "match1", 1, 0)
    check_tapping_on(page)
    # A deliberate tap on o plays again.
    press(page, "o")


def second_match(page):
    page.wait_row("match2_go", 8, 22, match_row("Lo", "joueur 2", "go"), ink=BROWN)
    before_turn = 20
    taps_of(page, 2, before_turn)
    check_bar(page, "match2_upright", TRACK2, RED, before_turn)
    set_device(page, PHONE_LANDSCAPE)
    check_bar(page, "match2_turned", TRACK2, RED, before_turn)
    page.check("match 2 turned: the names and the countdown's last word",
               match_row("Lo", "joueur 2", "go"), page.rows[22])
    page.check("match 2 turned: the picture fills the height", page.script("return innerHeight"),
               page.shot_clip["height"])
    check_clear_of_picture(page, "match 2 turned")
    save_page(page, "phone_landscape_match")
    taps_of(page, 2, TAPS_TO_WIN - before_turn)
    check_win(page, "match2", 2, 0)
    page.wait_text("game_over2", 5, GAME_OVER, ink=BROWN)
    check_keys(page, "game over 2", REPLAY_KEYS)
    save_page(page, "phone_landscape_menu")
    press(page, "n")
    wait_replay_offer(page, True)
    check_keys(page, "the end: a replay button where the answers stood", REPLAY_KEY)
    # A touch anywhere plays again.
    tap(page, [(page.script("return innerWidth") / 2, 40)])
    wait_replay_offer(page, False)
    page.wait_text("title_again", 10, TITLE, ink=LIGHT_GREY)
    check_keys(page, "title again", MENU_KEYS)


def play(page):
    clip_to_picture(page)
    options(page)
    names(page)
    first_match(page)
    second_match(page)


if __name__ == "__main__":
    sys.exit(run_page_test(play, before_open=lambda page: set_device(page, PHONE_PORTRAIT)))
