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

tone_checks_start tones
tone_checks_play "$ZARN_E2E_OUTPUT/tones.raw"

tone_checks_tones "$TONE_S" "$TONE_TOLERANCE_S" "$FREQUENCY_TOLERANCE_HZ" 400.13 500.08 600.19
mapfile -t gaps < <(tone_checks_values gap duration_s)
for i in 0 1; do tone_checks_near "gap $((i + 1))" "${gaps[i]}" 0 "$GAP_TOLERANCE_S"; done
tone_checks_finish
