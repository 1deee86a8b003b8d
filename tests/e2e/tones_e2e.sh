#!/usr/bin/env bash
# The countdown's tones through the real audio path, recorded in real time from a private
# PulseAudio server: 400.13, 500.08 and 600.19 Hz, each 600 periods (1.0299 s), joined without a
# gap. Skipped (status 77) when PulseAudio is not installed or no audio device opens.
# The environment names the tools:
#   ZARN_TONE_PLAYBACK   plays the three tones
#   ZARN_TONE_ANALYSIS   finds the tones of a recording
#   ZARN_E2E_OUTPUT      where the recording and the analysis are left
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/pulse_env.sh"
source "$(dirname "${BASH_SOURCE[0]}")/tone_checks.sh"

readonly TONE_S=1.029853  # 600 x 2048 / 1193180
readonly TONE_TOLERANCE_S=0.001
readonly FREQUENCY_TOLERANCE_HZ=0.05
readonly GAP_TOLERANCE_S=0.0001

pulse_env_available || {
  echo "SKIP: PulseAudio is not installed"
  exit "$TONE_CHECKS_SKIPPED"
}
mkdir -p "$ZARN_E2E_OUTPUT"
folder=$(mktemp -d "${TMPDIR:-/tmp}/zarn_tones.XXXXXX")
trap 'pulse_env_stop; rm -rf "$folder"' EXIT

pulse_env_start "$folder"
tone_checks_play "$ZARN_E2E_OUTPUT/tones.raw"

mapfile -t frequencies < <(tone_checks_values tone frequency_hz)
mapfile -t durations < <(tone_checks_values tone duration_s)
mapfile -t gaps < <(tone_checks_values gap duration_s)
if ((${#frequencies[@]} != 3)); then
  echo "FAIL: ${#frequencies[@]} tones found, expected 3"
  exit 1
fi
expected_frequencies=(400.13 500.08 600.19)
for i in 0 1 2; do
  tone_checks_near "tone $((i + 1)) frequency" "${frequencies[i]}" "${expected_frequencies[i]}" \
    "$FREQUENCY_TOLERANCE_HZ"
  tone_checks_near "tone $((i + 1)) duration" "${durations[i]}" "$TONE_S" "$TONE_TOLERANCE_S"
done
for i in 0 1; do tone_checks_near "gap $((i + 1))" "${gaps[i]}" 0 "$GAP_TOLERANCE_S"; done
tone_checks_finish
