#!/usr/bin/env bash
# The countdown's three tones through the real audio path, the process stopped (SIGSTOP, as
# Ctrl-Z does) for 2 s half a second into the first and continued: each tone keeps its whole
# length and the next joins it without a gap.
#   stopped_tones_e2e.sh         recorded in real time from a private PulseAudio server, the
#                                first tone heard in two parts around the silence of the stop
#   stopped_tones_e2e.sh stream  the stream as rendered, through SDL's disk driver, which shows
#                                no stop at all: three whole tones back to back
# Skipped (status 77) when PulseAudio is not installed or no audio device opens.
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
readonly STOP_AFTER_S=0.5
readonly STOPPED_S=2
readonly START_TIMEOUT_S=15
# A server whose stream runs dry drops some of what reaches it next, up to about a quarter of
# its buffer: a shallow one keeps that to a few milliseconds of the stopped tone.
readonly SERVER_LATENCY_MS=20
readonly PARTS_TOLERANCE_S=0.008
# The silence of the stop in the recording, less what the server still held when it began.
readonly STOP_SILENCE_TOLERANCE_S=0.3

# Stops the playback half a second into its first tone, and continues it 2 s later.
# shellcheck disable=SC2317  # run by tone_checks_run
stop_in_first_tone() {
  local pid=$1 tries
  for ((tries = 0; tries < START_TIMEOUT_S * 20; tries++)); do
    grep -q '^first tone queued$' "$ZARN_E2E_OUTPUT/playback.txt" && break
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.05
  done
  sleep "$STOP_AFTER_S"
  kill -STOP "$pid"
  sleep "$STOPPED_S"
  kill -CONT "$pid"
}

# Checks that the analysis found tones of FREQUENCY_HZ..., in order; exits 1 on another number.
check_frequencies() {
  local expected_hz=("$@") frequencies i
  mapfile -t frequencies < <(tone_checks_values tone frequency_hz)
  if ((${#frequencies[@]} != ${#expected_hz[@]})); then
    echo "FAIL: ${#frequencies[@]} tones found, expected ${#expected_hz[@]}"
    exit 1
  fi
  for ((i = 0; i < ${#expected_hz[@]}; i++)); do
    tone_checks_near "tone $((i + 1)) frequency" "${frequencies[i]}" "${expected_hz[i]}" \
      "$FREQUENCY_TOLERANCE_HZ"
  done
}

# The last tones' lengths and the joins before them: DURATIONS... of the tones, GAPS... joins.
check_joined_tones() {
  local durations=("${DURATIONS[@]: -2}") gaps=("${GAPS[@]: -2}") i
  for i in 0 1; do
    tone_checks_near "tone $((i + 2)) duration" "${durations[i]}" "$TONE_S" "$TONE_TOLERANCE_S"
    tone_checks_near "gap before tone $((i + 2))" "${gaps[i]}" 0 "$GAP_TOLERANCE_S"
  done
}

TONE_CHECKS_DURING=stop_in_first_tone
if [[ "${1:-}" == stream ]]; then
  mkdir -p "$ZARN_E2E_OUTPUT"
  stream="$ZARN_E2E_OUTPUT/stream.raw"
  rm -f "$stream"
  status=0
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$stream tone_checks_run stopped || status=$?
  tone_checks_playback_ended "$status"
  tone_checks_analyse "$stream"
  check_frequencies 400.13 500.08 600.19
  mapfile -t DURATIONS < <(tone_checks_values tone duration_s)
  mapfile -t GAPS < <(tone_checks_values gap duration_s)
  tone_checks_near "tone 1 duration" "${DURATIONS[0]}" "$TONE_S" "$TONE_TOLERANCE_S"
  check_joined_tones
else
  tone_checks_start stopped_tones
  export PULSE_LATENCY_MSEC=$SERVER_LATENCY_MS
  tone_checks_play "$ZARN_E2E_OUTPUT/stopped_tones.raw" stopped
  # The first tone in two parts around the stop.
  check_frequencies 400.13 400.13 500.08 600.19
  mapfile -t DURATIONS < <(tone_checks_values tone duration_s)
  mapfile -t GAPS < <(tone_checks_values gap duration_s)
  first=$(awk -v a="${DURATIONS[0]}" -v b="${DURATIONS[1]}" 'BEGIN { printf "%.6f", a + b }')
  tone_checks_near "tone 1 duration, both parts" "$first" "$TONE_S" "$PARTS_TOLERANCE_S"
  tone_checks_near "the silence of the stop" "${GAPS[0]}" "$STOPPED_S" "$STOP_SILENCE_TOLERANCE_S"
  check_joined_tones
fi
tone_checks_finish
