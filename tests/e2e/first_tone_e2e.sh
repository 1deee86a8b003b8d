#!/usr/bin/env bash
# The first tone after a silence, through the real audio path, recorded from a private
# PulseAudio server with the client's default settings (what a player's desktop gives): the
# output has closed its device in the silence and opens it for the tone, which must still start
# where the tone clock says, as far behind it as a tone played into the open device 600 periods
# later (within 20 ms), and sound for its exact length.
# The environment names
#   ZARN_TONE_PLAYBACK  the tool that plays the tones (tone_playback)
#   ZARN_TONE_ANALYSIS  the tool that finds the tones of a recording
#   ZARN_E2E_OUTPUT     where the recording and the logs stay
#   ZARN_COUNTDOWN_TONES the countdown's tones as the game plays them
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/pulse_env.sh"
source "$(dirname "${BASH_SOURCE[0]}")/tone_checks.sh"

readonly START_TOLERANCE_S=0.020
# The tool's two tones are half as long as the countdown's, at its first two pitches.
TONE_S=$(awk -v s="$COUNTDOWN_TONE_S" 'BEGIN { printf "%.6f", s / 2 }')
readonly TONE_S

tone_checks_start first_tone
unset PULSE_LATENCY_MSEC
tone_checks_play "$ZARN_E2E_OUTPUT/first_tone.raw" first-tone
tone_checks_stream_held 0 "${COUNTDOWN_FREQUENCIES_HZ[@]:0:2}" || tone_checks_end_skipped

opens=$(sed -n 's/^opens //p' "$ZARN_E2E_OUTPUT/playback.txt")
distance=$(sed -n 's/^start_distance_s //p' "$ZARN_E2E_OUTPUT/playback.txt")
((opens >= 2)) || { echo "FAIL: the device was opened $opens times, not again for the tone"; exit 1; }
tone_checks_tones "$TONE_S" "$TONE_CHECKS_STEADY_TONE_TOLERANCE_S" \
  "${COUNTDOWN_FREQUENCIES_HZ[@]:0:2}"
mapfile -t starts < <(tone_checks_values tone start_s)
recorded_distance=$(awk -v a="${starts[0]}" -v b="${starts[1]}" 'BEGIN { printf "%.6f", b - a }')
tone_checks_near "start of the second tone after the first" "$recorded_distance" "$distance" \
  "$START_TOLERANCE_S"
tone_checks_finish
