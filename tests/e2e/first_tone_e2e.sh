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

readonly SKIPPED=77
readonly RATE=48000
readonly TONE_S=0.514927  # 300 x 2048 / 1193180
readonly TONE_TOLERANCE_S=0.001
readonly START_TOLERANCE_S=0.020
readonly FREQUENCY_TOLERANCE_HZ=0.05
# A null sink that has been idle takes about two seconds of its first stream at once; a stream
# of silence keeps it at its steady pace, as a desktop's sound server is.
readonly STEADY_LATENCY_US=200000
readonly STEADY_TIMEOUT_S=10

pulse_env_available || {
  echo "SKIP: PulseAudio is not installed"
  exit "$SKIPPED"
}
mkdir -p "$ZARN_E2E_OUTPUT"
folder=$(mktemp -d "${TMPDIR:-/tmp}/zarn_first_tone.XXXXXX")
silence_pid=""
# shellcheck disable=SC2317  # run by the exit trap
cleanup() {
  [[ -n "$silence_pid" ]] && kill "$silence_pid" 2>/dev/null && wait "$silence_pid" 2>/dev/null
  pulse_env_stop
  rm -rf "$folder"
}
trap cleanup EXIT

pulse_env_start "$folder"
unset PULSE_LATENCY_MSEC
pacat --playback --raw --format=s16le --rate="$RATE" --channels=1 --latency-msec=20 \
  --device="$PULSE_ENV_SINK" /dev/zero 2>"$ZARN_E2E_OUTPUT/silence.stderr" &
silence_pid=$!
steady=0
for ((tries = 0; tries < STEADY_TIMEOUT_S * 20; tries++)); do
  latency_us=$(pactl list sink-inputs 2>/dev/null |
    sed -n 's/.*Sink Latency: \([0-9]*\) usec.*/\1/p' | head -n 1)
  if [[ -n "$latency_us" ]] && ((latency_us < STEADY_LATENCY_US)); then
    steady=1
    break
  fi
  sleep 0.05
done
((steady)) || { echo "FAIL: the sound server did not reach its steady pace"; exit 1; }

recording="$ZARN_E2E_OUTPUT/first_tone.raw"
pulse_env_record "$recording"
status=0
"$ZARN_TONE_PLAYBACK" first-tone >"$ZARN_E2E_OUTPUT/playback.txt" 2>&1 || status=$?
sleep 0.2
pulse_env_stop_recording
cat "$ZARN_E2E_OUTPUT/playback.txt"
if ((status == SKIPPED)); then
  echo "SKIP: no audio device opened"
  exit "$SKIPPED"
fi
((status == 0)) || { echo "FAIL: playback ended with status $status"; exit 1; }

"$ZARN_TONE_ANALYSIS" "$recording" | tee "$ZARN_E2E_OUTPUT/analysis.txt"

failures=0
check() {  # WHAT ACTUAL EXPECTED TOLERANCE
  if awk -v a="$2" -v e="$3" -v t="$4" 'BEGIN { d = a - e; exit !(d <= t && -d <= t) }'; then
    echo "ok: $1 = $2"
  else
    echo "FAIL: $1 = $2, expected $3 within $4"
    failures=$((failures + 1))
  fi
}
field() { sed -n "s/.*$1=\([-0-9.]*\).*/\1/p"; }

opens=$(sed -n 's/^opens //p' "$ZARN_E2E_OUTPUT/playback.txt")
distance=$(sed -n 's/^start_distance_s //p' "$ZARN_E2E_OUTPUT/playback.txt")
((opens >= 2)) || { echo "FAIL: the device was opened $opens times, not again for the tone"; exit 1; }
mapfile -t starts < <(grep '^tone ' "$ZARN_E2E_OUTPUT/analysis.txt" | field start_s)
mapfile -t frequencies < <(grep '^tone ' "$ZARN_E2E_OUTPUT/analysis.txt" | field frequency_hz)
mapfile -t durations < <(grep '^tone ' "$ZARN_E2E_OUTPUT/analysis.txt" | field duration_s)
if ((${#starts[@]} != 2)); then
  echo "FAIL: ${#starts[@]} tones found, expected 2"
  exit 1
fi
expected_frequencies=(400.13 500.08)
for i in 0 1; do
  check "tone $((i + 1)) frequency" "${frequencies[i]}" "${expected_frequencies[i]}" \
    "$FREQUENCY_TOLERANCE_HZ"
  check "tone $((i + 1)) duration" "${durations[i]}" "$TONE_S" "$TONE_TOLERANCE_S"
done
recorded_distance=$(awk -v a="${starts[0]}" -v b="${starts[1]}" 'BEGIN { printf "%.6f", b - a }')
check "start of the second tone after the first" "$recorded_distance" "$distance" \
  "$START_TOLERANCE_S"
((failures == 0)) || exit 1
echo "all checks passed"
