#!/usr/bin/env bash
# The game stopped (SIGSTOP, as Ctrl-Z does) for 2 s some 0.7 s into the countdown's first tone
# and continued, its sound recorded in real time from a private PulseAudio server: the tone the
# stop lands in (the first, unless the machine shows the test "Attention" late) is heard in two
# parts around the silence of the stop that make its whole length, and the others are whole,
# joined without a gap, the pause between them kept. Skipped (status 77) when PulseAudio is not
# installed, when the game's stream ran dry in the server other than at the stop, or when the
# stop came outside the tones.
# Besides e2e_lib.sh's variables, the environment names
#   ZARN_TONE_ANALYSIS   the tool that finds the tones of a recording
#   ZARN_COUNTDOWN_TONES the countdown's tones as the game plays them
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_screens.sh"
source "$(dirname "${BASH_SOURCE[0]}")/pulse_env.sh"
source "$(dirname "${BASH_SOURCE[0]}")/tone_checks.sh"
source "$(dirname "${BASH_SOURCE[0]}")/stopped_tone_checks.sh"

# "Attention" is seen a tenth of a second or two after the first tone starts.
readonly STOP_AFTER_SEEN_S=0.5
# "Partez !" is shown 0.53 s before the last tone starts, which lasts 1.03 s.
readonly LAST_TONE_OVER_S=2

pulse_env_require
[[ -x "${ZARN_TONE_ANALYSIS:-}" ]] || e2e_die "ZARN_TONE_ANALYSIS is not an executable"

e2e_init
# After the game has let go of its stream, before the server's folder is removed.
E2E_CLEANUP_STEPS+=(pulse_env_stop)
e2e_start_xvfb
recording="$ZARN_E2E_OUTPUT/countdown.raw"
pulse_env_start_recording "$E2E_TMP/pulse" "$recording" || e2e_die "no recording of the server"

PULSE_LATENCY_MSEC=$STOPPED_SERVER_LATENCY_MS e2e_start_game
e2e_wait_window
e2e_wait_row title 10 3 "Béta version 2.0" --ink "$E2E_LIGHT_GREY"
e2e_wait_until 5 "the game's audio stream on the private server" pulse_env_plays "$E2E_GAME_PID"

e2e_key 1 Return Return
e2e_wait_row attention 5 22 "$(e2e_match_row "joueur 1" "joueur 2" attention)" \
  --ink "$E2E_LIGHT_GREY"
sleep "$STOP_AFTER_SEEN_S"
kill -STOP "$E2E_GAME_PID"
e2e_log "stopped"
sleep "$STOPPED_S"
kill -CONT "$E2E_GAME_PID"
e2e_log "continued"
e2e_wait_row go 8 22 "$(e2e_match_row "joueur 1" "joueur 2" go)" --ink "$E2E_LIGHT_GREY"
sleep "$LAST_TONE_OVER_S"
e2e_close_window
e2e_wait_exit 5
e2e_check_eq "exit status after closing the window" "0" "$E2E_GAME_STATUS"

sleep 0.2  # the last samples through the server
pulse_env_stop_recording
tone_checks_analyse "$recording" >&2
# The stream runs dry once, at the stop.
if ! tone_checks_stream_held 1 "${COUNTDOWN_FREQUENCIES_HZ[@]}" >&2 ||
  ! stopped_check_split >&2; then
  E2E_SKIPS+=("$TONE_CHECKS_SKIPPED")
fi
E2E_FAILURES=$((E2E_FAILURES + TONE_CHECKS_FAILURES))
e2e_finish
