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

readonly SKIPPED=77
readonly TONE_S=1.029853  # 600 x 2048 / 1193180
readonly TONE_TOLERANCE_S=0.001
readonly FREQUENCY_TOLERANCE_HZ=0.05
readonly GAP_TOLERANCE_S=0.0001

pulse_env_available || {
  echo "SKIP: PulseAudio is not installed"
  exit "$SKIPPED"
}
mkdir -p "$ZARN_E2E_OUTPUT"
folder=$(mktemp -d "${TMPDIR:-/tmp}/zarn_tones.XXXXXX")
trap 'pulse_env_stop; rm -rf "$folder"' EXIT

pulse_env_start "$folder"
recording="$ZARN_E2E_OUTPUT/tones.raw"
pulse_env_record "$recording"
status=0
"$ZARN_TONE_PLAYBACK" >"$ZARN_E2E_OUTPUT/playback.txt" 2>&1 || status=$?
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

mapfile -t frequencies < <(grep '^tone ' "$ZARN_E2E_OUTPUT/analysis.txt" | field frequency_hz)
mapfile -t durations < <(grep '^tone ' "$ZARN_E2E_OUTPUT/analysis.txt" | field duration_s)
mapfile -t gaps < <(grep '^gap ' "$ZARN_E2E_OUTPUT/analysis.txt" | field duration_s)
if ((${#frequencies[@]} != 3)); then
  echo "FAIL: ${#frequencies[@]} tones found, expected 3"
  exit 1
fi
expected_frequencies=(400.13 500.08 600.19)
for i in 0 1 2; do
  check "tone $((i + 1)) frequency" "${frequencies[i]}" "${expected_frequencies[i]}" \
    "$FREQUENCY_TOLERANCE_HZ"
  check "tone $((i + 1)) duration" "${durations[i]}" "$TONE_S" "$TONE_TOLERANCE_S"
done
for i in 0 1; do check "gap $((i + 1))" "${gaps[i]}" 0 "$GAP_TOLERANCE_S"; done
((failures == 0)) || exit 1
echo "all checks passed"
