#!/usr/bin/env bash
# A timed match stopped (SIGSTOP, as Ctrl-Z does) for 3 s about a second into its play, and
# continued: the match goes on from where it was, for the rest of its 10 s of play, and the
# taps typed while the game was stopped count.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_screens.sh"

# "Partez !" is shown about 0.53 s before the play starts (the rest of the second tone), and
# seen up to a few tenths of a second after it is shown.
readonly STOP_AFTER_GO_S=1.5
readonly STOPPED_S=3
# The play left at the stop, 10 s less about 1 to 1.3 s, is what remains after SIGCONT. A stop
# counted as play would end it 3 s sooner.
readonly STILL_PLAYING_AFTER_MS=1000
readonly WINNER_LEAST_MS=7700
readonly WINNER_MOST_MS=11000

# shellcheck disable=SC2317  # run by e2e_wait_screen
winner_shown() { [[ "$(e2e_screen_row 23)" == *Winner* ]]; }
# shellcheck disable=SC2317
time_question_shown() { e2e_screen_text | grep -qx "Jeu avec du temps ? (o,n)"; }

e2e_init
e2e_start_xvfb
e2e_start_game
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
e2e_log "stopped $(e2e_ms_since "$go_us") ms after \"Partez !\" was seen"
# Three taps for player 1 while the game cannot read them: they wait for it.
e2e_key space space space
sleep "$STOPPED_S"
kill -CONT "$E2E_GAME_PID"
continued_us=$(e2e_now_us)
e2e_log "continued"

sleep "$((STILL_PLAYING_AFTER_MS / 1000))"
e2e_read_screen still_playing --ink "$E2E_LIGHT_GREY"
e2e_keep_png still_playing
e2e_check_eq "row 23, ${STILL_PLAYING_AFTER_MS} ms after SIGCONT" "" "$(e2e_screen_row 23)"

e2e_wait_screen winner 15 winner_shown --ink "$E2E_LIGHT_GREY" --region 50,0,70,9
winner_ms=$(e2e_ms_since "$continued_us")
e2e_log "winner seen $winner_ms ms after SIGCONT"
e2e_check_at_least "ms from SIGCONT to the winner" "$WINNER_LEAST_MS" "$winner_ms"
e2e_check_at_most "ms from SIGCONT to the winner" "$WINNER_MOST_MS" "$winner_ms"
e2e_check_eq "the winner, by the taps typed during the stop" "$(blanks 4)Winner" \
  "$(e2e_screen_row 23)"
e2e_check_eq "player 1's bar after 3 taps" "$E2E_CYAN:210" "$(e2e_screen_region 50,0,70,9)"

e2e_close_window
e2e_wait_exit 5
e2e_check_eq "exit status after closing the window" "0" "$E2E_GAME_STATUS"
e2e_finish
