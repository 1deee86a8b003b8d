#!/usr/bin/python3
"""The page's sound button in headless Chromium: a click silences the page, which then starts no
audio output at all (no AudioContext made, through keys and a whole countdown), while the
countdown's tones keep their times, on the tone clock and as they reach the page; the choice is
remembered over a reload; a click brings the sound back, its audio started by that click, and the
countdown's tones have the same times as silenced. With the browser's storage refused the button
still works for the visit.
Environment: ZARN_WEB_SITE, ZARN_SCREEN_READER, ZARN_COUNTDOWN_TONES, ZARN_E2E_OUTPUT."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_page import CURSOR_MARK, LIGHT_GREY, run_page_test  # noqa: E402
from page_audio import PERIOD_S, TONE_S  # noqa: E402
from web_play_test import TITLE, match_row  # noqa: E402

AFTER_GO_S = 1.5
# The program hands a tone's change to the page a little ahead of its time, never late.
ARRIVAL_TOLERANCE_S = 0.1

# Before the page's own script: every AudioContext the page makes is counted.
COUNT_AUDIO = """
window.zarnAudioContexts = 0;
for (const name of ['AudioContext', 'webkitAudioContext']) {
  const Original = window[name];
  if (!Original) continue;
  window[name] = class extends Original {
    constructor(...args) { super(...args); window.zarnAudioContexts++; }
  };
}
"""
REFUSE_STORAGE = """
Object.defineProperty(window, 'localStorage', {configurable: true,
  get() { throw new DOMException('storage refused', 'SecurityError'); }});
"""
# The speaker changes the program hands the page: its time, the pitch, when they arrived.
WATCH_CHANGES = """
const speaker = Module.zarnPage.speaker;
const change = speaker.change;
window.zarnChanges = [];
speaker.change = function (atMs, hz) {
  zarnChanges.push([atMs, hz, Module.zarnPage.now()]);
  return change.call(this, atMs, hz);
};
"""
STATE = """
let stored;
try { stored = localStorage.getItem('zarn.sound'); } catch (error) { stored = error.name; }
const speaker = Module.zarnPage.speaker;
return {pressed: document.getElementById('sound').getAttribute('aria-pressed'),
        stored: stored, contexts: window.zarnAudioContexts, audio: speaker.context !== null,
        said: document.getElementById('status').getAttribute('role') === 'alert'};
"""


def state(page):
    return page.script(STATE)


def click_sound_button(page):
    page.driver.execute_cdp_cmd("Input.dispatchMouseEvent",
                                {"type": "mouseMoved", "x": 480, "y": 360})
    x, y = page.script("""const box = document.getElementById('sound').getBoundingClientRect();
                          return [box.x + box.width / 2, box.y + box.height / 2];""")
    page.click(x, y)


def countdown(page, name):
    """From the name entry: both names kept, the countdown to its end; the tones' changes."""
    page.script(WATCH_CHANGES)
    page.enter()
    page.wait_row(name + "_name2", 5, 15, CURSOR_MARK, ink=LIGHT_GREY)
    page.enter()
    page.wait_row(name + "_go", 8, 22, match_row("joueur 1", "joueur 2", "go"), ink=LIGHT_GREY)
    time.sleep(AFTER_GO_S)
    return page.script("return window.zarnChanges")


def check_tone_times(page, name, changes):
    """Three tones, each its whole length from the start of the one before, then silence; each
    change handed to the page no later than its time."""
    pitches = [hz for _, hz, _ in changes]
    page.check(name + ": three tones, then silence", (3, 0),
               (sum(1 for hz in pitches if hz > 0), pitches[-1] if pitches else None))
    # Each tone hands over its start and its end; the next one starts where it ends.
    starts = [at for at, hz, _ in changes if hz > 0] + [changes[-1][0]] if changes else []
    lengths = [(later - earlier) / 1000 for earlier, later in zip(starts, starts[1:])]
    page.check(name + ": each tone its whole length on the tone clock", True,
               len(lengths) == 3 and all(abs(s - TONE_S) <= PERIOD_S for s in lengths))
    page.check(name + ": each change handed over in time", True,
               all(-ARRIVAL_TOLERANCE_S <= (at - arrived) / 1000 <= TONE_S + ARRIVAL_TOLERANCE_S
                   for at, _, arrived in changes))
    return lengths


def sound(page):
    page.wait_text("title", 10, TITLE, ink=LIGHT_GREY)
    page.check("at first the sound is on", {"pressed": "false", "stored": None, "contexts": 0,
                                            "audio": False, "said": False}, state(page))
    click_sound_button(page)
    page.check("a click on the button silences the page, and no audio starts",
               {"pressed": "true", "stored": "off", "contexts": 0, "audio": False,
                "said": False}, state(page))
    page.type_text("1")
    page.wait_row("name1", 5, 11, CURSOR_MARK, ink=LIGHT_GREY)
    silenced = check_tone_times(page, "silenced", countdown(page, "silenced"))
    page.check("silenced: no audio through keys and a countdown", (0, False),
               (state(page)["contexts"], state(page)["audio"]))

    page.driver.refresh()
    page.wait_text("title_reloaded", 10, TITLE, ink=LIGHT_GREY)
    page.type_text("1")
    page.wait_row("name1_reloaded", 5, 11, CURSOR_MARK, ink=LIGHT_GREY)
    page.check("remembered over a reload: still silenced, no audio after a key",
               {"pressed": "true", "stored": "off", "contexts": 0, "audio": False,
                "said": False}, state(page))
    click_sound_button(page)
    page.check("a click brings the sound back and starts the audio",
               {"pressed": "false", "stored": "on", "contexts": 1, "audio": True,
                "said": False}, state(page))
    sounding = check_tone_times(page, "sound on", countdown(page, "sound_on"))
    page.check("the tones' times the same silenced and sounding", True,
               len(silenced) == len(sounding) and
               all(abs(a - b) <= PERIOD_S for a, b in zip(silenced, sounding)))

    page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                {"source": REFUSE_STORAGE})
    page.driver.refresh()
    page.wait_text("title_no_storage", 10, TITLE, ink=LIGHT_GREY)
    click_sound_button(page)
    page.check("storage refused: the button silences the page for the visit",
               {"pressed": "true", "stored": "SecurityError", "contexts": 0, "audio": False,
                "said": False}, state(page))


def count_audio(page):
    page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": COUNT_AUDIO})


if __name__ == "__main__":
    sys.exit(run_page_test(sound, before_open=count_audio))
