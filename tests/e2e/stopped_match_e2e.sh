#!/usr/bin/env bash
# A timed match stopped (SIGSTOP, as Ctrl-Z does) for 3 s about a second into its play, and
# continued: the match goes on from where it was, for the rest of its 10 s of play, and the
# taps typed while the game was stopped count.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_screens.sh"
source "$(dirname "${BASH_SOURCE[0]}")/trace_lib.sh"

# "Partez !" is shown about 0.53 s before the play starts (the rest of the second tone), and
# seen up to a few tenths of a second after it is shown.
readonly STOP_AFTER_GO_S=1.5
readonly STOPPED_S=3
readonly STILL_PLAYING_AFTER_MS=1000
# The keys typed up to the match (2, C, o, 1 and a Return for each name), then the taps.
readonly KEYS_TO_THE_MATCH=6
readonly TAPS=3

# From the push of the Return that ends the names to the print of "Winner", by the game's
# trace: the game's own figure for a timed match, and the stop on top, all of it; a stop counted
# as play would end it 3 s sooner. The countdown may start up to a period into one. The stop is
# measured from the last sign of life, which may live a sleep's slice again, and a thread may be
# late by what the game still takes for running. The taps' bars are drawn within that lateness
# of their push, the winner long after.
check_match_length() {  # TRACE STOPPED_NS
  local trace=$1 stopped_ns=$2 names last_tap winner
  names=$(trace_key_pushed "$trace" "$KEYS_TO_THE_MATCH")
  last_tap=$(trace_key_pushed "$trace" "$((KEYS_TO_THE_MATCH + TAPS))")
  [[ -n "$names" && -n "$last_tap" ]] || e2e_die "no names' end or taps in $trace"
  winner=$(trace_first_change_after "$trace" "$((last_tap + LATE_NS))")
  [[ -n "$winner" ]] || e2e_die "no winner in $trace"
  local match_ns=$((winner - names))
  e2e_log "\"Winner\" printed $((match_ns / 1000)) us after the names, stopped" \
    "$((stopped_ns / 1000)) us, the game's figure $((MATCH_TIMED_NS / 1000)) us"
  e2e_check_at_least "ns from the names to \"Winner\"" \
    "$((MATCH_TIMED_NS + stopped_ns - TONE_CLOCK_PERIOD_NS))" "$match_ns"
  e2e_check_at_most "ns from the names to \"Winner\"" \
    "$((MATCH_TIMED_NS + stopped_ns + SLEEP_SLICE_NS + LATE_NS))" "$match_ns"
}

# shellcheck disable=SC2317  # run by e2e_wait_screen
winner_shown() { [[ "$(e2e_screen_row 23)" == *Winner* ]]; }
# shellcheck disable=SC2317
time_question_shown() { e2e_screen_text | grep -qx "Jeu avec du temps ? (o,n)"; }

e2e_init
e2e_start_xvfb
trace="$ZARN_E2E_OUTPUT/game.trace"
e2e_start_game --env "ZARN_TRACE=$trace"
e2e_wait_window
e2e_wait_row title 10 3 "Béta version 2.0" --ink "$E2E_LIGHT_GREY"
# Options, time, "o": a timed match.
e2e_key 2
e2e_wait_row options 5 10 "$(blanks 9)Options" --ink "$E2E_LIGHT_GREY"
e2e_key C
e2e_wait_screen time_question 5 time_question_shown --ink "$E2E_LIGHT_GREY"
e2e_key o
e2e_wait_row title_again 10 3 "Béta version 2.0" --ink "$E2E_LIGHT_GREY"
e2e_key 1 Return Return
e2e_wait_row go 8 22 "$(e2e_match_row "joueur 1" "joueur 2" go)" --ink "$E2E_LIGHT_GREY"
go_us=$(e2e_now_us)

sleep "$STOP_AFTER_GO_S"
kill -STOP "$E2E_GAME_PID"
# After the stop and before the continue: the game was stopped at least this long.
stopped_us=$(e2e_now_us)
e2e_log "stopped $(e2e_ms_since "$go_us") ms after \"Partez !\" was seen"
# Three taps for player 1 while the game cannot read them: they wait for it.
e2e_key space space space
sleep "$STOPPED_S"
continuing_us=$(e2e_now_us)
stopped_ns=$(((continuing_us - stopped_us) * 1000))
kill -CONT "$E2E_GAME_PID"
e2e_log "continued"

sleep "$((STILL_PLAYING_AFTER_MS / 1000))"
e2e_read_screen still_playing --ink "$E2E_LIGHT_GREY"
e2e_keep_png still_playing
e2e_check_eq "row 23, ${STILL_PLAYING_AFTER_MS} ms after SIGCONT" "" "$(e2e_screen_row 23)"

e2e_wait_screen winner 15 winner_shown --ink "$E2E_LIGHT_GREY" --region 50,0,70,9
e2e_check_eq "the winner, by the taps typed during the stop" "$(blanks 4)Winner" \
  "$(e2e_screen_row 23)"
e2e_check_eq "player 1's bar after 3 taps" "$E2E_CYAN:210" "$(e2e_screen_region 50,0,70,9)"

e2e_close_window
e2e_wait_exit 5
e2e_check_eq "exit status after closing the window" "0" "$E2E_GAME_STATUS"
check_match_length "$trace" "$stopped_ns"
e2e_finish
