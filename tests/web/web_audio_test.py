#!/usr/bin/python3
"""The countdown's tones in the web page, recorded from the page's own audio output: a tap on the
node everything the page sounds goes through records the stream as the browser renders it, and
the end-to-end tests' tone analysis finds the three tones in it: 400.13, 500.08 and 600.19 Hz
(within 0.5 %), 600 periods (1.0299 s, within one period) each, joined without a gap.
Environment: ZARN_WEB_SITE, ZARN_SCREEN_READER, ZARN_TONE_ANALYSIS, ZARN_E2E_OUTPUT."""

import base64
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_page import CURSOR_MARK, LIGHT_GREY, run_page_test  # noqa: E402

FREQUENCIES_HZ = (400.13, 500.08, 600.19)
FREQUENCY_TOLERANCE = 0.005
PERIOD_S = 2048 / 1193180
TONE_S = 600 * PERIOD_S
# Two samples either side of a join are the edges' own smoothing.
GAP_TOLERANCE_S = 0.0005
AFTER_GO_S = 1.5
GO_ROW = "    joueur 1  Partez !       joueur 2"

# The tap: the page's output into a recorder on the audio thread, which hands over every render
# quantum it is given (an input with nothing playing into it counts as silence).
START_TAP = """
const done = arguments[arguments.length - 1];
const speaker = Module.zarnPage.speaker;
if (!speaker.context) return done('no audio context');
const source = `
  class Tap extends AudioWorkletProcessor {
    process(inputs) {
      const channel = inputs[0][0];
      this.port.postMessage(channel ? channel.slice(0) : new Float32Array(128));
      return true;
    }
  }
  registerProcessor('zarn-tap', Tap);`;
const url = URL.createObjectURL(new Blob([source], {type: 'application/javascript'}));
speaker.context.audioWorklet.addModule(url).then(() => {
  const tap = new AudioWorkletNode(speaker.context, 'zarn-tap',
                                   {numberOfInputs: 1, numberOfOutputs: 0});
  window.zarnRecording = [];
  tap.port.onmessage = (event) => window.zarnRecording.push(event.data);
  speaker.output.connect(tap);
  window.zarnTap = tap;
  done(speaker.context.state + ' ' + speaker.context.sampleRate);
}, (error) => done('no tap: ' + error));
"""

# The recording as signed 16-bit little-endian samples, in base64.
TAKE_RECORDING = """
Module.zarnPage.speaker.output.disconnect(window.zarnTap);
const chunks = window.zarnRecording;
let length = 0;
for (const chunk of chunks) length += chunk.length;
const samples = new Int16Array(length);
let at = 0;
for (const chunk of chunks) {
  for (let i = 0; i < chunk.length; ++i) {
    samples[at++] = Math.max(-32768, Math.min(32767, Math.round(chunk[i] * 32767)));
  }
}
const bytes = new Uint8Array(samples.buffer);
let text = '';
for (let i = 0; i < bytes.length; i += 0x8000) {
  text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
}
return btoa(text);
"""


def analyse(recording, rate):
    lines = subprocess.run([os.environ["ZARN_TONE_ANALYSIS"], recording, str(rate)], check=True,
                           capture_output=True, text=True).stdout.splitlines()
    with open(recording + ".txt", "w") as out:
        out.write("\n".join(lines) + "\n")
    tones, gaps = [], []
    for line in lines:
        word, *fields = line.split()
        values = dict(field.split("=") for field in fields if "=" in field)
        if word == "tone":
            tones.append((float(values["frequency_hz"]), float(values["duration_s"])))
        elif word == "gap":
            gaps.append(float(values["duration_s"]))
    return tones, gaps


def countdown(page):
    page.wait_row("title", 10, 3, "Béta version 2.0", ink=LIGHT_GREY)
    # The first key starts the page's audio.
    page.type_text("1")
    page.wait_row("name1_asked", 5, 11, CURSOR_MARK, ink=LIGHT_GREY)
    state = page.driver.execute_async_script(START_TAP)
    page.log("audio: %s" % state)
    # Running, or already suspended in the silence before the countdown.
    if not page.check("audio started by the first key", True,
                      state.split()[0] in ("running", "suspended")):
        return
    rate = int(float(state.split()[1]))
    for _ in range(2):
        page.enter()
    # "Partez !" shows once the last tone is queued; it ends about a second later.
    page.wait_row("go", 10, 22, GO_ROW, ink=LIGHT_GREY)
    time.sleep(AFTER_GO_S)
    recording = os.path.join(page.output_dir, "countdown.s16")
    with open(recording, "wb") as out:
        out.write(base64.b64decode(page.script(TAKE_RECORDING)))
    tones, gaps = analyse(recording, rate)
    page.check("three tones", 3, len(tones))
    for (frequency, duration), wanted in zip(tones, FREQUENCIES_HZ):
        page.check_at_most("tone at %.2f Hz: frequency off by" % wanted,
                           wanted * FREQUENCY_TOLERANCE, abs(frequency - wanted))
        page.check_at_most("tone at %.2f Hz: length %.6f s off by" % (wanted, duration),
                           PERIOD_S, abs(duration - TONE_S))
    for gap in gaps:
        page.check_at_most("gap between tones", GAP_TOLERANCE_S, abs(gap))


if __name__ == "__main__":
    sys.exit(run_page_test(countdown))
