#!/usr/bin/python3
"""A whole game by two pads in headless Chromium, read back from the page's pixels, with a
stand-in for the browser's gamepads (navigator.getGamepads and the connect events) whose buttons
the test sets frame by frame: the pads off at first and not listened for at all until the page's
pad button turns them on; on, the pad already plugged in taken, the choice kept for the next
visit, a note to press a button until a pad shows; nothing read before a pad connects; the
legend shown while one is, off the picture's text; the menu, the names kept by Start and by the
south button, a match won by player 1's face and shoulder buttons with player 2 tapping too,
both at once and a held button once; the replay question deaf to the hammering after the win and
then answered by a pad; in the second match a pad unplugged and plugged in again keeps its
player and a third pad is ignored; with every pad gone the legend hides and the pads are read no
more; turned off, a pad plugged in is not seen.
Environment: ZARN_WEB_SITE, ZARN_SCREEN_READER, ZARN_E2E_OUTPUT."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_page import CURSOR_MARK, LIGHT_GREY, run_page_test, wait_until  # noqa: E402
from web_controls_test import ROWS, covered_cells, picture_rect  # noqa: E402
from web_play_test import GAME_OVER, TITLE, TRACKS, check_win, match_row  # noqa: E402

# The standard layout's numbers.
SOUTH, EAST, WEST, NORTH, LB, RB, START = 0, 1, 2, 3, 4, 5, 9
TAP_BUTTONS = [SOUTH, EAST, WEST, NORTH, LB, RB]
TAPS_TO_WIN = 50
# The legend may take the bottom row's cells but for the last six, the page's buttons'.
LEGEND_CELLS = {(ROWS, column) for column in range(1, 35)}
DEAF_AFTER_MATCH_S = 1.0
PLAYED_VIEWPORT = (960, 800)
HELD_FRAMES = 7
KEYS_LEGEND = ("Manettes\u00a0: A 1er choix · B 2e choix · Start Entrée · en partie, "
               "A B X Y LB RB tapent")
WAKE_LEGEND = "Manettes\u00a0: appuyez sur un bouton de chaque manette"

FAKE_PADS = """
(() => {
  const pads = [null, null, null, null];
  const idle = () => Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}));
  function tell(type, gamepad) {
    const event = new Event(type);
    Object.defineProperty(event, 'gamepad', {value: gamepad});
    window.dispatchEvent(event);
  }
  window.fakePads = {
    reads: 0,
    plug(index, id) {
      pads[index] = {index: index, id: id, connected: true, mapping: 'standard',
                     timestamp: performance.now(), axes: [0, 0, 0, 0], buttons: idle()};
      tell('gamepadconnected', pads[index]);
    },
    unplug(index) {
      const pad = pads[index];
      pads[index] = null;
      pad.connected = false;
      tell('gamepaddisconnected', pad);
    },
    set(index, button, down) {
      pads[index].buttons[button] = {pressed: down, touched: down, value: down ? 1 : 0};
    },
  };
  Object.defineProperty(Navigator.prototype, 'getGamepads', {
    configurable: true,
    value: function () { window.fakePads.reads++; return pads.slice(); },
  });
})();
"""

# Each step a list of [pad, button, down] set in one animation frame; done once all have run
# and two more frames have passed, so that the page has looked at the last.
PLAY_FRAMES = """
const steps = arguments[0];
const done = arguments[arguments.length - 1];
let i = 0;
function frame() {
  if (i < steps.length) {
    for (const [pad, button, down] of steps[i]) fakePads.set(pad, button, down);
  }
  i++;
  if (i < steps.length + 2) requestAnimationFrame(frame); else done();
}
requestAnimationFrame(frame);
"""

# Player 1 goes on hammering once the replay question is asked, a press a frame, for `ms`
# after the program told the page of the new screen: how many presses, and the keys the page
# took meanwhile.
HAMMER_AFTER_WIN = """
const ms = arguments[0];
window.hammered = null;
const done = (result) => { window.hammered = result; };
const page = Module.zarnPage;
let askedAt = null;
page.onScreenKeys(function (keys) {
  if (askedAt === null && keys.entry === 'keys' && keys.keys === 'on') askedAt = performance.now();
});
let presses = 0;
let down = false;
let keysAtQuestion = null;
function frame() {
  if (askedAt !== null) {
    if (keysAtQuestion === null) keysAtQuestion = page.timings.keys.length;
    if (performance.now() - askedAt > ms) {
      fakePads.set(0, 0, false);
      requestAnimationFrame(() => requestAnimationFrame(
          () => done([presses, page.timings.keys.length - keysAtQuestion])));
      return;
    }
  }
  down = !down;
  fakePads.set(0, down ? 0 : 1, true);
  fakePads.set(0, down ? 1 : 0, false);
  if (askedAt !== null) presses++;
  requestAnimationFrame(frame);
}
requestAnimationFrame(frame);
"""

LEGEND = """
const legend = document.getElementById('pad-legend');
const box = legend.getBoundingClientRect();
return [legend.hidden, [box.left, box.top, box.right, box.bottom]];
"""


def fake_pads(page):
    page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": FAKE_PADS})


PADS_BUTTON = """
const box = document.getElementById('pads').getBoundingClientRect();
return [document.getElementById('pads').getAttribute('aria-pressed') === 'true',
        box.left + box.width / 2, box.top + box.height / 2];
"""

LEGEND_TEXT = """
const legend = document.getElementById('pad-legend');
for (const part of legend.children) if (!part.hidden) return part.textContent;
return null;
"""


def pads_on(page):
    return page.script(PADS_BUTTON)[0]


def switch_pads(page, on):
    """The page's pad button clicked as a player would (the pointer moved first, which shows the
    page's buttons) until the pads are `on`; whether they are."""
    for _ in range(2):
        if pads_on(page) == on:
            return True
        page.driver.execute_cdp_cmd("Input.dispatchMouseEvent",
                                    {"type": "mouseMoved", "x": 480, "y": 360})
        wait_until(lambda: not page.script("return document.getElementById('controls').hidden"),
                   2)
        _, x, y = page.script(PADS_BUTTON)
        page.click(x, y)
    return pads_on(page) == on


def frames(page, steps):
    page.driver.set_script_timeout(30)
    page.driver.execute_async_script(PLAY_FRAMES, steps)


def taps(page, presses, held=None):
    """Each entry a list of (pad, button) pressed together in one frame, held for a tenth of a
    second (outside a match, a pad not pressed for a while is read ten times a second), released
    in the next; in a match, where the pads are read every frame, held for `held` frames."""
    held = HELD_FRAMES if held is None else held
    steps = []
    for together in presses:
        steps.append([[pad, button, True] for pad, button in together])
        steps.extend([] for _ in range(held))
        steps.append([[pad, button, False] for pad, button in together])
    frames(page, steps)


def keys_taken(page):
    return page.script("return Module.zarnPage.timings.keys.length")


def reads(page):
    return page.script("return fakePads.reads")


def check_legend(page, name, shown, text=None):
    hidden, rect = page.script(LEGEND)
    page.check(name + ": the legend shown", shown, not hidden)
    if shown:
        page.check(name + ": the legend on no text cell of the picture but the bottom row's",
                   set(), covered_cells(picture_rect(page), rect) - LEGEND_CELLS)
        if text is not None:
            page.check(name + ": the legend says", text, page.script(LEGEND_TEXT))


def check_no_reads(page, name):
    before = reads(page)
    time.sleep(0.5)
    page.check(name + ": the pads not read", before, reads(page))


def first_match(page):
    page.wait_row("go", 8, 22, match_row("joueur 1", "joueur 2", "go"), ink=LIGHT_GREY,
                  regions=TRACKS)
    before = keys_taken(page)
    # Both players at once, then a button held for a while: three taps.
    frames(page, [[[0, SOUTH, True], [1, NORTH, True]], [], [[0, SOUTH, False]], [], [], [],
                  [[1, NORTH, False]]])
    page.check("both at once and a held button: one tap each", before + 2, keys_taken(page))
    presses = []
    for i in range(TAPS_TO_WIN - 1):
        together = [(0, TAP_BUTTONS[i % len(TAP_BUTTONS)])]
        if i % 4 == 0:
            together.append((1, TAP_BUTTONS[(i + 3) % len(TAP_BUTTONS)]))
        presses.append(together)
    taps(page, presses, held=1)
    taps(page, [[(0, RB)]], held=1)  # the fiftieth: player 1 wins


def replay_question(page):
    # Player 1 hammers on through the pause after the win and into the question.
    page.script(HAMMER_AFTER_WIN, DEAF_AFTER_MATCH_S * 1000 * 0.7)
    check_win(page, 1, 1)
    wait_until(lambda: page.script("return window.hammered") is not None, 5)
    presses, taken = page.script("return window.hammered") or (0, None)
    page.check("hammering on into the replay question", True, presses >= 5)
    page.check("the hammering after the win answers nothing", 0, taken)
    page.wait_text("still_game_over", 5, GAME_OVER, ink=LIGHT_GREY)
    time.sleep(DEAF_AFTER_MATCH_S * 0.3 + 0.2)
    taps(page, [[(1, SOUTH)]])  # o
    page.wait_row("again_go", 8, 22, match_row("joueur 1", "joueur 2", "go"), ink=LIGHT_GREY,
                  regions=TRACKS)


def second_match(page):
    page.script("fakePads.unplug(0)")
    page.script("fakePads.plug(0, 'Pad A (STANDARD GAMEPAD Vendor: 1209 Product: 0a0a)')")
    page.script("fakePads.plug(2, 'Pad C (STANDARD GAMEPAD Vendor: 1209 Product: 0c0c)')")
    taps(page, [[(0, SOUTH)]])  # the revealing press counted nothing; this one does
    before = keys_taken(page)
    taps(page, [[(2, SOUTH)], [(2, START)], [(2, LB)]])
    page.check("a third pad types nothing", before, keys_taken(page))
    taps(page, [[(0, TAP_BUTTONS[i % 6])] for i in range(TAPS_TO_WIN - 1)], held=1)
    check_win(page, 2, 1)


def switched_off_by_default(page):
    """Off, the page does not listen for pads at all: one plugged in is not read and types
    nothing. Turned on, the pad the browser already shows is taken without a new event."""
    page.check("the pads off at first", False, pads_on(page))
    page.script("fakePads.plug(0, 'Pad A (STANDARD GAMEPAD Vendor: 1209 Product: 0a0a)')")
    check_legend(page, "off, a pad plugged in", False)
    check_no_reads(page, "off, a pad plugged in")
    before = keys_taken(page)
    page.script("fakePads.set(0, %d, true)" % SOUTH)
    time.sleep(0.3)
    page.script("fakePads.set(0, %d, false)" % SOUTH)
    page.check("off: a pad's press types nothing", before, keys_taken(page))
    page.check("the pads turned on by their button", True, switch_pads(page, True))
    check_legend(page, "on, the pad already plugged in", True, KEYS_LEGEND)
    page.check("on: the pad read", True, wait_until(lambda: reads(page) > 0, 1))


def remembered(page):
    """The choice kept for the next visit; the note to press a button shows only once the
    player has turned the pads on, until a pad shows."""
    page.open()
    page.wait_text("title_again", 10, TITLE, ink=LIGHT_GREY)
    page.check("the pads still on after a reload", True, pads_on(page))
    check_legend(page, "on from the last visit, no pad", False)
    page.check("the pads turned off", True, switch_pads(page, False))
    page.check("the pads turned on again", True, switch_pads(page, True))
    check_legend(page, "turned on, no pad yet", True, WAKE_LEGEND)


def play(page):
    page.wait_text("title", 10, TITLE, ink=LIGHT_GREY)
    switched_off_by_default(page)
    remembered(page)
    page.script("fakePads.plug(0, 'Pad A (STANDARD GAMEPAD Vendor: 1209 Product: 0a0a)')")
    check_legend(page, "one pad", True, KEYS_LEGEND)
    page.script("fakePads.plug(1, 'Pad B (STANDARD GAMEPAD Vendor: 1209 Product: 0b0b)')")
    # Played with room below the picture, where the legend then stands: the picture's text is
    # read whole.
    page.set_viewport(*PLAYED_VIEWPORT)
    page.wait_text("title_with_margin", 5, TITLE, ink=LIGHT_GREY)
    check_legend(page, "two pads, a margin below", True)
    hidden, rect = page.script(LEGEND)
    page.check("a margin below: the legend on no cell of the picture", set(),
               covered_cells(picture_rect(page), rect))
    taps(page, [[(0, SOUTH)]])  # 1: play
    page.wait_row("name1_asked", 5, 11, CURSOR_MARK, ink=LIGHT_GREY)
    taps(page, [[(0, START)]])
    page.wait_row("name2_asked", 5, 15, CURSOR_MARK, ink=LIGHT_GREY)
    taps(page, [[(1, SOUTH)]])
    first_match(page)
    replay_question(page)
    second_match(page)
    for index in (0, 1, 2):
        page.script("fakePads.unplug(%d)" % index)
    check_legend(page, "every pad gone", False)
    time.sleep(0.1)
    check_no_reads(page, "every pad gone")
    # Turned off, the page stops listening: a pad plugged in then is not seen.
    page.check("the pads turned off at the end", True, switch_pads(page, False))
    page.script("fakePads.plug(1, 'Pad B (STANDARD GAMEPAD Vendor: 1209 Product: 0b0b)')")
    check_legend(page, "off again, a pad plugged in", False)
    check_no_reads(page, "off again, a pad plugged in")


if __name__ == "__main__":
    sys.exit(run_page_test(play, before_open=fake_pads))
