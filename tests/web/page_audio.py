"""The page's sound as the tests hear it: a tap on the node everything the page sounds goes
through, which records the stream as the browser renders it; the end-to-end tests' tone analysis
of that recording; and the countdown's tones as the game plays them (ZARN_COUNTDOWN_TONES),
which the recording must hold at their pitches, for their lengths, joined without a gap.
Environment: ZARN_TONE_ANALYSIS, ZARN_COUNTDOWN_TONES."""

import array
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
# quantum it is given with the frame it starts at (an input with nothing playing into it counts
# as silence). The audio clock passes some quanta without it: 4 to 14 where the tap starts on
# running audio (the rendering moves to the tap's thread), more where the browser falls behind on
# a loaded machine. The frames tell those holes.
START_TAP = """
const done = arguments[arguments.length - 1];
const speaker = Module.zarnPage.speaker;
if (!speaker.context) return done('no audio context');
const source = `
  class Tap extends AudioWorkletProcessor {
    process(inputs) {
      const channel = inputs[0][0];
      this.port.postMessage({frame: currentFrame,
                             samples: channel ? channel.slice(0) : new Float32Array(128)});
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

# The recording as signed 16-bit little-endian samples, in base64, and its holes: where in it
# (a sample's index) and how many frames the tap was not given.
TAKE_RECORDING = """
Module.zarnPage.speaker.output.disconnect(window.zarnTap);
const chunks = window.zarnRecording;
let length = 0;
for (const chunk of chunks) length += chunk.samples.length;
const samples = new Int16Array(length);
const holes = [];
let at = 0;
let next = chunks.length ? chunks[0].frame : 0;
for (const chunk of chunks) {
  if (chunk.frame !== next) holes.push([at, chunk.frame - next]);
  next = chunk.frame + chunk.samples.length;
  for (let i = 0; i < chunk.samples.length; ++i) {
    samples[at++] = Math.max(-32768, Math.min(32767, Math.round(chunk.samples[i] * 32767)));
  }
}
const bytes = new Uint8Array(samples.buffer);
let text = '';
for (let i = 0; i < bytes.length; i += 0x8000) {
  text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
}
return [btoa(text), holes];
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


def holes_in_sound(samples, holes):
    """The holes (index, frames) of a recording of signed 16-bit samples that the page may have
    sounded in: a hole is known silent only where the samples either side of it are silence (the
    speaker's switch gives exact zeros, a square wave never does)."""
    def sounds(index):
        return 0 <= index < len(samples) and samples[index] != 0
    return [(at, frames) for at, frames in holes if sounds(at - 1) or sounds(at)]


def check_tones(page, rate):
    """Takes the tap's recording (countdown.s16 in the test's output) and checks that it holds
    the countdown's tones; where the tap missed frames the page may have sounded in, their lengths
    cannot be told and the test is skipped."""
    recording = os.path.join(page.output_dir, "countdown.s16")
    data, holes = page.script(TAKE_RECORDING)
    recorded = base64.b64decode(data)
    with open(recording, "wb") as out:
        out.write(recorded)
    for at, frames in holes:
        page.log("audio: the tap missed %d frames at %.3f s of its recording" % (frames, at / rate))
    samples = array.array("h", recorded)
    in_sound = holes_in_sound(samples, holes)
    if in_sound:
        at, frames = in_sound[0]
        return page.skip("the tap missed %d frames at %.3f s of its recording, within the sound: "
                         "the tones' lengths cannot be measured" % (frames, at / rate))
    tones, gaps = analyse(recording, rate)
    page.check("three tones", len(FREQUENCIES_HZ), len(tones))
    for (frequency, duration), wanted in zip(tones, FREQUENCIES_HZ):
        page.check_at_most("tone at %.2f Hz: frequency off by" % wanted,
                           wanted * FREQUENCY_TOLERANCE, abs(frequency - wanted))
        page.check_at_most("tone at %.2f Hz: length %.6f s off by" % (wanted, duration),
                           PERIOD_S, abs(duration - TONE_S))
    for gap in gaps:
        page.check_at_most("gap between tones", GAP_TOLERANCE_S, abs(gap))
