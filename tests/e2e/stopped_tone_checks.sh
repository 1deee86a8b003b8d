# shellcheck shell=bash
# The checks on the countdown's three tones played with the process stopped for STOPPED_S in the
# first: each tone keeps its whole length and the next joins it without a gap. Sourced after
# tone_checks.sh, once the analysis is in $ZARN_E2E_OUTPUT/analysis.txt; offers
#   stopped_check_split_first  a recording from the sound server: the first tone in two parts
#                              around the silence of the stop, making its whole length
#   stopped_check_whole        the stream as rendered, where the stop does not show: three
#                              whole tones

readonly STOPPED_TONE_S=1.029853  # 600 x 2048 / 1193180
readonly STOPPED_TONE_TOLERANCE_S=0.002
readonly STOPPED_FREQUENCY_TOLERANCE_HZ=0.05
readonly STOPPED_GAP_TOLERANCE_S=0.0005
readonly STOPPED_S=2
# A server whose stream runs dry drops some of what reaches it next (5 ms or less of a 20 ms
# buffer, 27 ms of a 100 ms one, as seen here): a shallow buffer keeps that to a few
# milliseconds of the stopped tone. The stream itself loses nothing (stopped_check_whole).
# shellcheck disable=SC2034  # for the tests that source this
readonly STOPPED_SERVER_LATENCY_MS=20
readonly STOPPED_PARTS_TOLERANCE_S=0.010
# The silence of the stop in the recording, less what the server still held when it began.
readonly STOPPED_SILENCE_TOLERANCE_S=0.3

# Checks that the analysis found tones of FREQUENCY_HZ..., in order; exits 1 on another number.
stopped_check_frequencies() {
  local expected_hz=("$@") frequencies i
  mapfile -t frequencies < <(tone_checks_values tone frequency_hz)
  if ((${#frequencies[@]} != ${#expected_hz[@]})); then
    echo "FAIL: ${#frequencies[@]} tones found, expected ${#expected_hz[@]}"
    exit 1
  fi
  for ((i = 0; i < ${#expected_hz[@]}; i++)); do
    tone_checks_near "tone $((i + 1)) frequency" "${frequencies[i]}" "${expected_hz[i]}" \
      "$STOPPED_FREQUENCY_TOLERANCE_HZ"
  done
}

# The last two tones' lengths and the joins before them.
stopped_check_joined_tones() {
  local durations gaps i
  mapfile -t durations < <(tone_checks_values tone duration_s | tail -n 2)
  mapfile -t gaps < <(tone_checks_values gap duration_s | tail -n 2)
  for i in 0 1; do
    tone_checks_near "tone $((i + 2)) duration" "${durations[i]}" "$STOPPED_TONE_S" \
      "$STOPPED_TONE_TOLERANCE_S"
    tone_checks_near "gap before tone $((i + 2))" "${gaps[i]}" 0 "$STOPPED_GAP_TOLERANCE_S"
  done
}

stopped_check_split_first() {
  stopped_check_frequencies 400.13 400.13 500.08 600.19
  local durations gaps first
  mapfile -t durations < <(tone_checks_values tone duration_s)
  mapfile -t gaps < <(tone_checks_values gap duration_s)
  first=$(awk -v a="${durations[0]}" -v b="${durations[1]}" 'BEGIN { printf "%.6f", a + b }')
  tone_checks_near "tone 1 duration, both parts" "$first" "$STOPPED_TONE_S" \
    "$STOPPED_PARTS_TOLERANCE_S"
  tone_checks_near "the silence of the stop" "${gaps[0]}" "$STOPPED_S" \
    "$STOPPED_SILENCE_TOLERANCE_S"
  stopped_check_joined_tones
}

stopped_check_whole() {
  stopped_check_frequencies 400.13 500.08 600.19
  tone_checks_near "tone 1 duration" "$(tone_checks_values tone duration_s | head -n 1)" \
    "$STOPPED_TONE_S" "$STOPPED_TONE_TOLERANCE_S"
  stopped_check_joined_tones
}
