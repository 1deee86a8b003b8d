# shellcheck shell=bash
# The checks on the countdown's three tones played with the process stopped for STOPPED_S in the
# first: each tone keeps its whole length and the next joins it without a gap. Sourced after
# tone_checks.sh, once the analysis is in $ZARN_E2E_OUTPUT/analysis.txt; offers
#   stopped_check_split_first  a recording from the sound server: the first tone in two parts
#                              around the silence of the stop, making its whole length
#   stopped_check_whole        the stream as rendered, where the stop does not show: three
#                              whole tones

readonly STOPPED_S=2
# A server whose stream runs dry drops some of what reaches it next (5 ms or less of a 20 ms
# buffer, 27 ms of a 100 ms one, as seen here): a shallow buffer keeps that to a few
# milliseconds of the stopped tone. The stream itself loses nothing (stopped_check_whole).
# shellcheck disable=SC2034  # for the tests that source this
readonly STOPPED_SERVER_LATENCY_MS=20
readonly STOPPED_PARTS_TOLERANCE_S=0.010
# The silence of the stop in the recording, less what the server still held when it began.
readonly STOPPED_SILENCE_TOLERANCE_S=0.3

# The last two tones' lengths and the joins before them.
stopped_check_joined_tones() {
  local durations gaps i
  mapfile -t durations < <(tone_checks_values tone duration_s | tail -n 2)
  mapfile -t gaps < <(tone_checks_values gap duration_s | tail -n 2)
  for i in 0 1; do
    tone_checks_near "tone $((i + 2)) duration" "${durations[i]}" "$COUNTDOWN_TONE_S" \
      "$TONE_CHECKS_UNSTEADY_TONE_TOLERANCE_S"
    tone_checks_near "gap before tone $((i + 2))" "${gaps[i]}" 0 \
      "$TONE_CHECKS_UNSTEADY_GAP_TOLERANCE_S"
  done
}

stopped_check_split_first() {
  tone_checks_frequencies "${COUNTDOWN_FREQUENCIES_HZ[0]}" "${COUNTDOWN_FREQUENCIES_HZ[@]}"
  local durations gaps first
  mapfile -t durations < <(tone_checks_values tone duration_s)
  mapfile -t gaps < <(tone_checks_values gap duration_s)
  first=$(awk -v a="${durations[0]}" -v b="${durations[1]}" 'BEGIN { printf "%.6f", a + b }')
  tone_checks_near "tone 1 duration, both parts" "$first" "$COUNTDOWN_TONE_S" \
    "$STOPPED_PARTS_TOLERANCE_S"
  tone_checks_near "the silence of the stop" "${gaps[0]}" "$STOPPED_S" \
    "$STOPPED_SILENCE_TOLERANCE_S"
  stopped_check_joined_tones
}

stopped_check_whole() {
  tone_checks_frequencies "${COUNTDOWN_FREQUENCIES_HZ[@]}"
  tone_checks_near "tone 1 duration" "$(tone_checks_values tone duration_s | head -n 1)" \
    "$COUNTDOWN_TONE_S" "$TONE_CHECKS_UNSTEADY_TONE_TOLERANCE_S"
  stopped_check_joined_tones
}
