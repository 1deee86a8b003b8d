#!/usr/bin/env bash
# Two whole matches in a real window with the default names: the countdown, the tracks, 50 taps
# of the space bar winning for player 1, the game-over screen, "o" for a second match that
# player 2 wins with taps typed during its countdown, then "n", which ends the game at once.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_screens.sh"

readonly TRACK1=50,0,70,150
readonly TRACK2=250,0,270,150
readonly TRACK2_TOP=250,0,270,9          # player 2's bar after three taps: y 0 to 9
readonly TRACK2_BELOW=251,10,269,149     # the inside of player 2's track under that bar
readonly OUTLINE_ONLY_1="$E2E_BLUE:2831 $E2E_CYAN:340"  # 21x151 pixels, 340 of them the outline
readonly OUTLINE_ONLY_2="$E2E_BLUE:2831 $E2E_MAGENTA:340"
readonly REGIONS=(--region "$TRACK1" --region "$TRACK2" --region "$TRACK2_TOP"
  --region "$TRACK2_BELOW")

NAMES_GO=$(e2e_match_row "joueur 1" "joueur 2" go)
readonly NAMES_GO

# The screen of a match before any tap: title, both tracks as outlines, nothing on row 23.
check_match_start() {
  local match=$1
  e2e_check_eq "$match: row 1" "$(blanks 14)THE ZARN" "$(e2e_screen_row 1)"
  e2e_check_eq "$match: row 23" "" "$(e2e_screen_row 23)"
  e2e_check_eq "$match: track 1 outline" "$OUTLINE_ONLY_1" "$(e2e_screen_region "$TRACK1")"
  e2e_check_eq "$match: track 2 outline" "$OUTLINE_ONLY_2" "$(e2e_screen_region "$TRACK2")"
  e2e_check_eq "$match: colours" "$E2E_BLUE $E2E_CYAN $E2E_MAGENTA $E2E_LIGHT_GREY" "$(e2e_screen_colours)"
}

check_game_over() {
  local name=$1
  e2e_wait_text "$name" 5 "$(blanks 9)Game over



continue ? (o,n)" --ink "$E2E_LIGHT_GREY"
  e2e_check_eq "$name: colours" "$E2E_BLUE $E2E_LIGHT_GREY" "$(e2e_screen_colours)"
}

e2e_init
e2e_start_xvfb
e2e_start_game
e2e_wait_window
e2e_wait_row title 10 3 "Béta version 2.0" --ink "$E2E_LIGHT_GREY"

# First match: Enter alone at both name questions keeps the default names.
e2e_key 1 Return Return
countdown_start_us=$(e2e_now_us)
e2e_wait_screen match1_countdown 5 e2e_countdown_shown --ink "$E2E_LIGHT_GREY" "${REGIONS[@]}"
check_match_start "match 1"
e2e_wait_row match1_go 6 22 "$NAMES_GO" --ink "$E2E_LIGHT_GREY"
e2e_log "\"Partez !\" seen $(e2e_ms_since "$countdown_start_us") ms after the names"

# 50 taps for player 1 with three taps for player 2 among them.
e2e_key_times 20 space
e2e_key 0 space 0 space 0
e2e_key_times 28 space
last_tap_us=$(e2e_now_us)
e2e_wait_row match1_winner 5 23 "$(blanks 4)Winner" --ink "$E2E_LIGHT_GREY" "${REGIONS[@]}"
winner_us=$(e2e_now_us)
e2e_log "winner seen $(e2e_ms_since "$last_tap_us") ms after the last tap"
e2e_check_eq "match 1: names under the tracks" "$NAMES_GO" "$(e2e_screen_row 22)"
e2e_check_eq "match 1: player 1's bar fills its track" "$E2E_CYAN:3171" \
  "$(e2e_screen_region "$TRACK1")"
e2e_check_eq "match 1: player 2's bar after 3 taps" "$E2E_MAGENTA:210" \
  "$(e2e_screen_region "$TRACK2_TOP")"
e2e_check_eq "match 1: player 2's track below the bar" "$E2E_BLUE:2660" \
  "$(e2e_screen_region "$TRACK2_BELOW")"

check_game_over game_over1
e2e_log "game over seen $(e2e_ms_since "$winner_us") ms after the winner"

# Second match, straight from the question: same names, and taps typed during the countdown
# count once polling begins.
e2e_key o
replay_us=$(e2e_now_us)
e2e_wait_screen match2_countdown 5 e2e_countdown_shown --ink "$E2E_LIGHT_GREY" "${REGIONS[@]}"
check_match_start "match 2"
e2e_key_times 50 0
e2e_log "taps of match 2 typed by $(e2e_ms_since "$replay_us") ms after \"o\""
e2e_wait_row match2_winner 8 23 "$(blanks 29)Winner" --ink "$E2E_LIGHT_GREY" "${REGIONS[@]}"
e2e_log "winner of match 2 seen $(e2e_ms_since "$replay_us") ms after \"o\""
e2e_check_eq "match 2: names under the tracks" "$NAMES_GO" "$(e2e_screen_row 22)"
e2e_check_eq "match 2: player 1's track empty" "$OUTLINE_ONLY_1" "$(e2e_screen_region "$TRACK1")"
e2e_check_eq "match 2: player 2's bar fills its track" "$E2E_MAGENTA:3171" \
  "$(e2e_screen_region "$TRACK2")"

check_game_over game_over2

e2e_mark_cpu_wait
e2e_key n
quit_us=$(e2e_now_us)
e2e_wait_exit 2
e2e_check_eq "exit status after \"n\"" "0" "$E2E_GAME_STATUS"
e2e_check_ended_within "ms from \"n\" to the end" 1000 "$quit_us"
e2e_finish
