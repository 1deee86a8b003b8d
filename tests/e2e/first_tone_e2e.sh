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
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/pulse_env.sh"
source "$(dirname "${BASH_SOURCE[0]}")/tone_checks.sh"

readonly TONE_S=0.514927  # 300 x 2048 / 1193180
readonly TONE_TOLERANCE_S=0.001
readonly START_TOLERANCE_S=0.020
readonly FREQUENCY_TOLERANCE_HZ=0.05

tone_checks_start first_tone
unset PULSE_LATENCY_MSEC
# The server at its steady pace, as a desktop's is.
pulse_env_steady_sink "$ZARN_E2E_OUTPUT/silence.stderr"
tone_checks_play "$ZARN_E2E_OUTPUT/first_tone.raw" first-tone

opens=$(sed -n 's/^opens //p' "$ZARN_E2E_OUTPUT/playback.txt")
distance=$(sed -n 's/^start_distance_s //p' "$ZARN_E2E_OUTPUT/playback.txt")
((opens >= 2)) || { echo "FAIL: the device was opened $opens times, not again for the tone"; exit 1; }
tone_checks_tones "$TONE_S" "$TONE_TOLERANCE_S" "$FREQUENCY_TOLERANCE_HZ" 400.13 500.08
mapfile -t starts < <(tone_checks_values tone start_s)
recorded_distance=$(awk -v a="${starts[0]}" -v b="${starts[1]}" 'BEGIN { printf "%.6f", b - a }')
tone_checks_near "start of the second tone after the first" "$recorded_distance" "$distance" \
  "$START_TOLERANCE_S"
tone_checks_finish
