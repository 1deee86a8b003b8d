# shellcheck shell=bash
# The checks on the countdown's three tones played with the process stopped for STOPPED_S in one
# of them: each tone keeps its whole length and the next joins it without a gap. Sourced after
# tone_checks.sh, once the analysis is in $ZARN_E2E_OUTPUT/analysis.txt; offers
#   stopped_check_split  a recording from the sound server: the tone the stop lands in heard in
#                        two parts around its silence, making its whole length. The test's stop
#                        comes after it has seen the first tone begin, which a busy machine may
#                        show it late; a stop outside every tone is said in one line, and the
#                        tones checked whole, and the function is false
#   stopped_check_whole  the stream as rendered, where the stop does not show: three whole tones
readonly STOPPED_S=2
# A server whose stream runs dry drops some of what reaches it next (5 ms or less of a 20 ms
# buffer, 27 ms of a 100 ms one, as seen here): a shallow buffer keeps that to a few
# milliseconds of the stopped tone. The stream itself loses nothing (stopped_check_whole).
# shellcheck disable=SC2034  # for the tests that source this
readonly STOPPED_SERVER_LATENCY_MS=20
readonly STOPPED_PARTS_TOLERANCE_S=0.010
# The silence of the stop in the recording, less what the server still held when it began.
readonly STOPPED_SILENCE_TOLERANCE_S=0.3

# The analysis's tones, one a line as "FREQUENCY DURATION GAP_BEFORE" (0 before the first),
# the two parts of a tone split by the silence of the stop, gap number STOP, taken as one: the
# first part's pitch and gap, both parts' length. STOP 0 when no tone was split.
stopped_tones_joined() {
  paste -d ' ' <(tone_checks_values tone frequency_hz) <(tone_checks_values tone duration_s) \
    <(printf '0\n'; tone_checks_values gap duration_s) |
    awk -v stop="$1" '
      stop > 0 && NR == stop + 1 { duration[n] += $2; next }
      { n++; frequency[n] = $1; duration[n] = $2; gap[n] = $3 }
      END { for (i = 1; i <= n; i++) printf "%s %.6f %s\n", frequency[i], duration[i], gap[i] }'
}

# Checks the tones of stopped_tones_joined SPLIT: the countdown's, each at its pitch for its
# whole length (the split one within STOPPED_PARTS_TOLERANCE_S), with no gap before it but the
# stop's, gap number JOIN, when the stop came between two tones.
stopped_check_tones() {
  local split=$1 join=${2:-0} tones i frequency duration gap
  mapfile -t tones < <(stopped_tones_joined "$split")
  if ((${#tones[@]} != ${#COUNTDOWN_FREQUENCIES_HZ[@]})); then
    echo "FAIL: ${#tones[@]} tones found, expected ${#COUNTDOWN_FREQUENCIES_HZ[@]}"
    TONE_CHECKS_FAILURES=$((TONE_CHECKS_FAILURES + 1))
    return
  fi
  for ((i = 0; i < ${#tones[@]}; i++)); do
    read -r frequency duration gap <<<"${tones[i]}"
    tone_checks_near "tone $((i + 1)) frequency" "$frequency" "${COUNTDOWN_FREQUENCIES_HZ[i]}" \
      "$TONE_CHECKS_FREQUENCY_TOLERANCE_HZ"
    if ((i == split - 1)); then
      tone_checks_near "tone $((i + 1)) duration, both parts" "$duration" "$COUNTDOWN_TONE_S" \
        "$STOPPED_PARTS_TOLERANCE_S"
    else
      tone_checks_near "tone $((i + 1)) duration" "$duration" "$COUNTDOWN_TONE_S" \
        "$TONE_CHECKS_UNSTEADY_TONE_TOLERANCE_S"
    fi
    ((i == 0 || i == join)) || tone_checks_near "gap before tone $((i + 1))" "$gap" 0 \
      "$TONE_CHECKS_UNSTEADY_GAP_TOLERANCE_S"
  done
}

stopped_check_split() {
  local gaps frequencies i
  mapfile -t gaps < <(tone_checks_values gap duration_s)
  mapfile -t frequencies < <(tone_checks_values tone frequency_hz)
  for ((i = 0; i < ${#gaps[@]}; i++)); do
    awk -v g="${gaps[i]}" -v s="$STOPPED_S" -v t="$STOPPED_SILENCE_TOLERANCE_S" \
      'BEGIN { exit !(g >= s - t) }' || continue
    tone_checks_near "the silence of the stop" "${gaps[i]}" "$STOPPED_S" \
      "$STOPPED_SILENCE_TOLERANCE_S"
    if awk -v a="${frequencies[i]}" -v b="${frequencies[i + 1]}" \
      -v f="$TONE_CHECKS_FREQUENCY_TOLERANCE_HZ" 'BEGIN { exit !(a - b <= f && b - a <= f) }'; then
      stopped_check_tones $((i + 1))
    else
      stopped_check_tones 0 $((i + 1))
    fi
    return 0
  done
  stopped_check_tones 0
  tone_checks_skip "no silence of the stop in the recording: it came before or after the tones"
  return 1
}

stopped_check_whole() {
  stopped_check_tones 0
}
