"""The page's sound as the tests hear it: a tap on the node everything the page sounds goes
through, which records the stream as the browser renders it; the end-to-end tests' tone analysis
of that recording; and the countdown's tones as the game plays them (ZARN_COUNTDOWN_TONES),
which the recording must hold at their pitches, for their lengths, joined without a gap.
Environment: ZARN_TONE_ANALYSIS, ZARN_COUNTDOWN_TONES."""

import base64
import os
import subprocess


def countdown_figures(path):
    """The lines NAME=VALUE of the countdown's tones file, each value a number or, written
    (A B C), a tuple of them."""
    figures = {}
    with open(path) as lines:
        for line in lines:
            if line.startswith("#") or "=" not in line:
                continue
            name, value = line.strip().split("=", 1)
            numbers = tuple(float(word) for word in value.strip("()").split())
            figures[name] = numbers if value.startswith("(") else numbers[0]
    return figures


FIGURES = countdown_figures(os.environ["ZARN_COUNTDOWN_TONES"])
FREQUENCIES_HZ = FIGURES["COUNTDOWN_FREQUENCIES_HZ"]
TONE_S = FIGURES["COUNTDOWN_TONE_S"]
PERIOD_S = FIGURES["TONE_CLOCK_PERIOD_S"]
# What the browser's rendering keeps of a tone: its pitch within 0.5 %, its length within a
# period of the tone clock, and two samples either side of a join, the edges' own smoothing.
FREQUENCY_TOLERANCE = 0.005
GAP_TOLERANCE_S = 0.0005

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


def start_tap(page):
    """Starts the tap on the audio the first key started: the rate of its recording, or None
    (a failed check) when the page has no audio running or suspended in a silence."""
    state = page.driver.execute_async_script(START_TAP)
    page.log("audio: %s" % state)
    if not page.check("audio started by the first key", True,
                      state.split()[0] in ("running", "suspended")):
        return None
    return int(float(state.split()[1]))


def check_tones(page, rate):
    """Takes the tap's recording (countdown.s16 in the test's output) and checks that it holds
    the countdown's tones."""
    recording = os.path.join(page.output_dir, "countdown.s16")
    with open(recording, "wb") as out:
        out.write(base64.b64decode(page.script(TAKE_RECORDING)))
    tones, gaps = analyse(recording, rate)
    page.check("three tones", len(FREQUENCIES_HZ), len(tones))
    for (frequency, duration), wanted in zip(tones, FREQUENCIES_HZ):
        page.check_at_most("tone at %.2f Hz: frequency off by" % wanted,
                           wanted * FREQUENCY_TOLERANCE, abs(frequency - wanted))
        page.check_at_most("tone at %.2f Hz: length %.6f s off by" % (wanted, duration),
                           PERIOD_S, abs(duration - TONE_S))
    for gap in gaps:
        page.check_at_most("gap between tones", GAP_TOLERANCE_S, abs(gap))
