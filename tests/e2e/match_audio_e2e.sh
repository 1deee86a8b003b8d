#!/usr/bin/env bash
# A whole match in a real window with its sound recorded in real time from a private PulseAudio
# server: the default names, the countdown, 50 taps of the space bar for player 1, the winner,
# the game-over screen and "n". The recording must hold the countdown's three tones and nothing
# else, each at its pitch for its length as the game plays them, joined without a gap, with
# silence before and after them. Skipped (status 77) when PulseAudio is not installed, or when
# the game's stream ran dry in the server (the machine held the game up past the server's buffer),
# after checking the pitches and the exit status.
# Besides e2e_lib.sh's variables, the environment names
#   ZARN_TONE_ANALYSIS   the tool that finds the tones of a recording
#   ZARN_COUNTDOWN_TONES the countdown's tones as the game plays them
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_screens.sh"
source "$(dirname "${BASH_SOURCE[0]}")/pulse_env.sh"
source "$(dirname "${BASH_SOURCE[0]}")/tone_checks.sh"

readonly RATE=48000
# Outside the tones the stream holds nothing but the smoothing of their first and last edges,
# which reaches two samples beyond them.
readonly EDGE_S=0.001
readonly SILENCE_PEAK=0
# Inside the sound no more than the samples of one edge lie near zero; a stretch of quiet samples
# longer than that is a hole, however short.
readonly QUIET_LEVEL=1000
readonly LONGEST_QUIET_SAMPLES=2
readonly SHORTEST_SILENCE_S=0.2
# From "Attention" to the end of the second join: two tones and a little more.
readonly JOINS_OVER_S=2.3
# The game's stream asks the server for this latency. With a deeper buffer the server takes the
# samples in bursts of several callbacks, which run ahead of the game's own latency behind the
# tone clock; with SDL's shallow default, a game held up on a busy machine leaves holes.
readonly GAME_LATENCY_MS=40

pulse_env_require
[[ -x "${ZARN_TONE_ANALYSIS:-}" ]] || e2e_die "ZARN_TONE_ANALYSIS is not an executable"

# Records a failed check unless ACTUAL is within TOLERANCE of EXPECTED.
check_near() {
  local what=$1 expected=$2 tolerance=$3 actual=$4
  if [[ -n "$actual" ]] && awk -v a="$actual" -v e="$expected" -v t="$tolerance" \
    'BEGIN { d = a - e; exit !(d <= t && -d <= t) }'; then
    e2e_log "ok: $what = $actual"
  else
    printf 'FAIL: %s\n  expected: %s within %s\n  actual:   %s\n' "$what" "$expected" \
      "$tolerance" "$actual" >&2
    E2E_FAILURES=$((E2E_FAILURES + 1))
  fi
}

# The loudest sample of the recording before FROM_S and after TO_S, and the longest stretch of
# quiet samples between them (their edges left out), as "BEFORE AFTER LONGEST_QUIET".
recording_facts() {
  od -An -v -t d2 -w2 -- "$1" | awk -v rate="$RATE" -v from="$2" -v to="$3" -v edge="$EDGE_S" \
    -v level="$QUIET_LEVEL" '
    { t = (NR - 1) / rate; v = $1 < 0 ? -$1 : $1 }
    t < from && v > before { before = v }
    t > to && v > after { after = v }
    t > from + edge && t < to - edge { quiet = v <= level ? quiet + 1 : 0 }
    quiet > longest { longest = quiet }
    END { printf "%d %d %d\n", before, after, longest }'
}

e2e_init
# After the game has let go of its stream, before the server's folder is removed.
E2E_CLEANUP_STEPS+=(pulse_env_stop)
e2e_start_xvfb
recording="$ZARN_E2E_OUTPUT/match.raw"
pulse_env_start_recording "$E2E_TMP/pulse" "$recording" || e2e_die "no recording of the server"
e2e_log "recording the private sound server into $recording"

PULSE_LATENCY_MSEC=$GAME_LATENCY_MS e2e_start_game
e2e_wait_window
e2e_wait_row title 10 3 "Béta version 2.0" --ink "$E2E_LIGHT_GREY"
e2e_wait_until "$E2E_WINDOW_TIMEOUT_S" "the game's audio stream on the private server" pulse_env_plays "$E2E_GAME_PID"

e2e_key 1 Return Return
names_us=$(e2e_now_us)
e2e_wait_screen countdown 5 e2e_countdown_shown --ink "$E2E_LIGHT_GREY"
# Each tone is queued in the last period of the one before; the test keeps its own work
# (screenshots, keys) away from those joins.
sleep "$JOINS_OVER_S"
e2e_wait_row go 5 22 "$(e2e_match_row "joueur 1" "joueur 2" go)" --ink "$E2E_LIGHT_GREY"
e2e_log "\"Partez !\" seen $(e2e_ms_since "$names_us") ms after the names"

e2e_key_times 50 space
e2e_wait_row winner 5 23 "$(blanks 4)Winner" --ink "$E2E_LIGHT_GREY"
e2e_wait_text game_over 5 "$(blanks 9)Game over



continue ? (o,n)" --ink "$E2E_LIGHT_GREY"

e2e_key n
e2e_wait_exit 2
e2e_check_eq "exit status after \"n\"" "0" "$E2E_GAME_STATUS"

sleep 0.2  # the last samples through the server
pulse_env_stop_recording

"$ZARN_TONE_ANALYSIS" "$recording" >"$ZARN_E2E_OUTPUT/analysis.txt" ||
  e2e_die "tone_analysis failed on $recording"
cat "$ZARN_E2E_OUTPUT/analysis.txt" >&2
if ! tone_checks_stream_held 0 "${COUNTDOWN_FREQUENCIES_HZ[@]}" >&2; then
  E2E_FAILURES=$((E2E_FAILURES + TONE_CHECKS_FAILURES))
  E2E_SKIPS+=("$TONE_CHECKS_SKIPPED")
  e2e_finish
fi
mapfile -t starts < <(tone_checks_values tone start_s)
mapfile -t frequencies < <(tone_checks_values tone frequency_hz)
mapfile -t durations < <(tone_checks_values tone duration_s)
mapfile -t gaps < <(tone_checks_values gap duration_s)
e2e_check_eq "tones in the recording" 3 "${#frequencies[@]}"
((${#frequencies[@]} == 3)) || e2e_finish

for i in 0 1 2; do
  check_near "tone $((i + 1)) frequency (Hz)" "${COUNTDOWN_FREQUENCIES_HZ[i]}" \
    "$TONE_CHECKS_FREQUENCY_TOLERANCE_HZ" "${frequencies[i]}"
  check_near "tone $((i + 1)) duration (s)" "$COUNTDOWN_TONE_S" \
    "$TONE_CHECKS_UNSTEADY_TONE_TOLERANCE_S" "${durations[i]}"
done
for i in 0 1; do
  check_near "gap $((i + 1)) (s)" 0 "$TONE_CHECKS_UNSTEADY_GAP_TOLERANCE_S" "${gaps[i]}"
done

recorded_s=$(awk -v bytes="$(stat -c %s -- "$recording")" -v rate="$RATE" \
  'BEGIN { printf "%.6f", bytes / 2 / rate }')
sound_from_s=$(awk -v s="${starts[0]}" -v e="$EDGE_S" 'BEGIN { printf "%.6f", s - e }')
sound_to_s=$(awk -v s="${starts[2]}" -v d="${durations[2]}" -v e="$EDGE_S" \
  'BEGIN { printf "%.6f", s + d + e }')
after_s=$(awk -v r="$recorded_s" -v t="$sound_to_s" 'BEGIN { printf "%.6f", r - t }')
e2e_log "recording ${recorded_s} s: ${sound_from_s} s before the tones, ${after_s} s after"
e2e_check_at_least "recording before the tones (s)" "$SHORTEST_SILENCE_S" "$sound_from_s"
e2e_check_at_least "recording after the tones (s)" "$SHORTEST_SILENCE_S" "$after_s"
read -r peak_before peak_after longest_quiet < <(recording_facts "$recording" "$sound_from_s" \
  "$sound_to_s")
e2e_check_eq "loudest sample before the tones" "$SILENCE_PEAK" "$peak_before"
e2e_check_eq "loudest sample after the tones" "$SILENCE_PEAK" "$peak_after"
e2e_check_at_most "longest run of quiet samples inside the tones" "$LONGEST_QUIET_SAMPLES" \
  "$longest_quiet"
e2e_finish
