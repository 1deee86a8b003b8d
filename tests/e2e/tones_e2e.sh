#!/usr/bin/env bash
# The countdown's tones through the real audio path, recorded in real time from a private
# PulseAudio server: each at the game's pitch for the game's length, joined without a gap.
# Skipped (status 77) when PulseAudio is not installed or no audio device opens.
# The environment names the tools:
#   ZARN_TONE_PLAYBACK   plays the three tones
#   ZARN_TONE_ANALYSIS   finds the tones of a recording
#   ZARN_E2E_OUTPUT      where the recording and the analysis are left
#   ZARN_COUNTDOWN_TONES the countdown's tones as the game plays them
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/pulse_env.sh"
source "$(dirname "${BASH_SOURCE[0]}")/tone_checks.sh"

tone_checks_start tones
tone_checks_play "$ZARN_E2E_OUTPUT/tones.raw"
tone_checks_stream_held 0 "${COUNTDOWN_FREQUENCIES_HZ[@]}" || tone_checks_end_skipped

tone_checks_tones "$COUNTDOWN_TONE_S" "$TONE_CHECKS_STEADY_TONE_TOLERANCE_S" \
  "${COUNTDOWN_FREQUENCIES_HZ[@]}"
mapfile -t gaps < <(tone_checks_values gap duration_s)
for i in 0 1; do
  tone_checks_near "gap $((i + 1))" "${gaps[i]}" 0 "$TONE_CHECKS_STEADY_GAP_TOLERANCE_S"
done
tone_checks_finish
