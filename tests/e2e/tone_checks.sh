#!/usr/bin/env bash
# The tone tool's run into a private sound server, recorded and analysed, and the checks on what
# the analysis found. Sourced after pulse_env.sh; offers
#   tone_checks_start NAME               skips the test without PulseAudio, else starts the
#                                        server in a temporary folder zarn_NAME.* removed at exit,
#                                        at its steady pace (pulse_env_steady_sink)
#   tone_checks_play RECORDING [ARG...]  records RECORDING while ZARN_TONE_PLAYBACK runs with ARGs
#                                        (its output in $ZARN_E2E_OUTPUT/playback.txt), then
#                                        analyses it into $ZARN_E2E_OUTPUT/analysis.txt; exits 77
#                                        when no audio device opened, 1 when the tool failed.
#                                        TONE_CHECKS_DURING, when set, names a command run with
#                                        the tool's process id while it plays
#   tone_checks_run [ARG...]             the playback alone, as tone_checks_play runs it: its
#                                        status
#   tone_checks_playback_ended STATUS    shows the playback's output; exits 77 or 1 as
#                                        tone_checks_play does
#   tone_checks_analyse RECORDING        the analysis alone, into $ZARN_E2E_OUTPUT/analysis.txt
#   tone_checks_values KIND FIELD        each FIELD of the analysis's KIND lines (tone, gap)
#   tone_checks_near WHAT ACTUAL EXPECTED TOLERANCE
#                                        a check, counted in TONE_CHECKS_FAILURES when it fails
#   tone_checks_frequencies FREQUENCY_HZ...
#                                        checks that the analysis found one tone for each
#                                        FREQUENCY_HZ, in order, at its pitch; exits 1 when it
#                                        found another number of tones
#   tone_checks_tones DURATION_S DURATION_TOLERANCE_S FREQUENCY_HZ...
#                                        checks that the analysis found one tone of DURATION_S
#                                        for each FREQUENCY_HZ, in order; exits 1 when it found
#                                        another number of tones
#   tone_checks_pitches FREQUENCY_HZ...  checks that the analysis's tones come at FREQUENCY_HZ in
#                                        order, a tone possibly in several parts
#   tone_checks_stream_held RUNS_DRY FREQUENCY_HZ...
#                                        true when the server's log says the stream ran dry
#                                        RUNS_DRY times, as the test's own doing accounts for;
#                                        else a hole not of the player's making may lie anywhere
#                                        in the recording: checks the pitches alone
#                                        (tone_checks_pitches), says so in one line, and is false
#   tone_checks_skip WHY...              says in one line why the test is to be skipped, and keeps
#                                        it in TONE_CHECKS_SKIPPED, for a test that ends its own way
#   tone_checks_end_skipped              exits 1 after a failed check, else 77 (skipped)
#   tone_checks_finish                   exits 1 after a failed check, else 0
# and the countdown's tones as the game plays them, from the file ZARN_COUNTDOWN_TONES names:
# COUNTDOWN_FREQUENCIES_HZ (an array, in order), COUNTDOWN_TONE_S and TONE_CLOCK_PERIOD_S.

# shellcheck source=/dev/null
source "${ZARN_COUNTDOWN_TONES:?names the file of the countdown tones (countdown_figures)}"
# shellcheck disable=SC2034  # for the tests that source this
readonly COUNTDOWN_FREQUENCIES_HZ COUNTDOWN_TONE_S TONE_CLOCK_PERIOD_S

# How near a recording from the private server holds a tone to what was played: its pitch, and
# its length and the joins, from a stream that runs steadily throughout (the tone tool's), or
# from one that does not (the game's own pace, a process stopped in a tone).
readonly TONE_CHECKS_FREQUENCY_TOLERANCE_HZ=0.05
# shellcheck disable=SC2034  # for the tests that source this
readonly TONE_CHECKS_STEADY_TONE_TOLERANCE_S=0.001 TONE_CHECKS_STEADY_GAP_TOLERANCE_S=0.0001 \
  TONE_CHECKS_UNSTEADY_TONE_TOLERANCE_S=0.002 TONE_CHECKS_UNSTEADY_GAP_TOLERANCE_S=0.0005

readonly TONE_CHECKS_SKIP_STATUS=77
TONE_CHECKS_FAILURES=0
TONE_CHECKS_DIR=""
TONE_CHECKS_DURING=""
TONE_CHECKS_SKIPPED=""

tone_checks_start() {
  pulse_env_require
  mkdir -p "$ZARN_E2E_OUTPUT"
  TONE_CHECKS_DIR=$(mktemp -d "${TMPDIR:-/tmp}/zarn_$1.XXXXXX")
  trap 'pulse_env_stop; rm -rf "$TONE_CHECKS_DIR"' EXIT
  pulse_env_start "$TONE_CHECKS_DIR"
  # An idle null sink first swallows seconds of a stream at once: a stream that ran that far
  # ahead of the recording would not be heard to stop, nor to start where it should.
  pulse_env_steady_sink "$ZARN_E2E_OUTPUT/silence.stderr"
}

tone_checks_play() {
  local recording=$1
  shift
  pulse_env_record "$recording"
  local status=0
  tone_checks_run "$@" || status=$?
  sleep 0.2  # the last samples through the server
  pulse_env_stop_recording
  tone_checks_playback_ended "$status"
  tone_checks_analyse "$recording"
}

tone_checks_run() {
  local status=0
  "$ZARN_TONE_PLAYBACK" "$@" >"$ZARN_E2E_OUTPUT/playback.txt" 2>&1 &
  local playback_pid=$!
  [[ -z "$TONE_CHECKS_DURING" ]] || "$TONE_CHECKS_DURING" "$playback_pid"
  wait "$playback_pid" || status=$?
  return "$status"
}

tone_checks_playback_ended() {
  cat "$ZARN_E2E_OUTPUT/playback.txt"
  if (($1 == TONE_CHECKS_SKIP_STATUS)); then
    echo "SKIP: no audio device opened"
    exit "$TONE_CHECKS_SKIP_STATUS"
  fi
  (($1 == 0)) || { echo "FAIL: playback ended with status $1"; exit 1; }
}

tone_checks_analyse() {
  "$ZARN_TONE_ANALYSIS" "$1" | tee "$ZARN_E2E_OUTPUT/analysis.txt"
}

tone_checks_values() {
  sed -n "s/^$1 .*$2=\([-0-9.]*\).*/\1/p" "$ZARN_E2E_OUTPUT/analysis.txt"
}

tone_checks_near() {
  if awk -v a="$2" -v e="$3" -v t="$4" 'BEGIN { d = a - e; exit !(d <= t && -d <= t) }'; then
    echo "ok: $1 = $2"
  else
    echo "FAIL: $1 = $2, expected $3 within $4"
    TONE_CHECKS_FAILURES=$((TONE_CHECKS_FAILURES + 1))
  fi
}

tone_checks_frequencies() {
  local expected_hz=("$@") frequencies i
  mapfile -t frequencies < <(tone_checks_values tone frequency_hz)
  if ((${#frequencies[@]} != ${#expected_hz[@]})); then
    echo "FAIL: ${#frequencies[@]} tones found, expected ${#expected_hz[@]}"
    exit 1
  fi
  for ((i = 0; i < ${#expected_hz[@]}; i++)); do
    tone_checks_near "tone $((i + 1)) frequency" "${frequencies[i]}" "${expected_hz[i]}" \
      "$TONE_CHECKS_FREQUENCY_TOLERANCE_HZ"
  done
}

tone_checks_tones() {
  local duration_s=$1 duration_tolerance_s=$2
  shift 2
  tone_checks_frequencies "$@"
  local durations i
  mapfile -t durations < <(tone_checks_values tone duration_s)
  for ((i = 0; i < $#; i++)); do
    tone_checks_near "tone $((i + 1)) duration" "${durations[i]}" "$duration_s" \
      "$duration_tolerance_s"
  done
}

tone_checks_pitches() {
  # A part of a tone gives its pitch the less exactly the shorter it is: the whole tone's
  # tolerance, scaled by how much shorter.
  local report
  report=$(paste -d ' ' <(tone_checks_values tone frequency_hz) \
    <(tone_checks_values tone duration_s) |
    awk -v expected="$*" -v tolerance="$TONE_CHECKS_FREQUENCY_TOLERANCE_HZ" \
      -v whole="$COUNTDOWN_TONE_S" '
      function near(f, e, t) { return f - e <= t && e - f <= t }
      BEGIN { n = split(expected, e, " "); j = 1 }
      {
        t = $2 >= whole ? tolerance : tolerance * whole / ($2 > 0 ? $2 : 1e-6)
        if (near($1, e[j], t)) { heard = 1; printf "ok: a part at pitch %d = %s\n", j, $1 }
        else if (heard && j < n && near($1, e[j + 1], t)) {
          j++
          printf "ok: a part at pitch %d = %s\n", j, $1
        } else {
          printf "FAIL: a part at %s Hz, expected pitch %d (%s Hz) or the next\n", $1, j, e[j]
        }
      }
      END { if (!heard || j < n) printf "FAIL: %d of the %d pitches heard\n", heard ? j : 0, n }')
  printf '%s\n' "$report"
  TONE_CHECKS_FAILURES=$((TONE_CHECKS_FAILURES + $(grep -c '^FAIL' <<<"$report" || true)))
}

tone_checks_stream_held() {
  local expected=$1 runs_dry
  shift
  runs_dry=$(pulse_env_underruns)
  if ((runs_dry == expected)); then
    echo "ok: the stream ran dry in the server $runs_dry time(s)"
    return 0
  fi
  tone_checks_pitches "$@"
  tone_checks_skip "the stream ran dry in the server $runs_dry time(s), not $expected: the" \
    "machine held its client past the server's buffer"
  return 1
}

tone_checks_skip() {
  TONE_CHECKS_SKIPPED="$*"
  echo "SKIP: $TONE_CHECKS_SKIPPED"
}

tone_checks_end_skipped() {
  ((TONE_CHECKS_FAILURES == 0)) || exit 1
  exit "$TONE_CHECKS_SKIP_STATUS"
}

tone_checks_finish() {
  ((TONE_CHECKS_FAILURES == 0)) || exit 1
  echo "all checks passed"
  exit 0
}
