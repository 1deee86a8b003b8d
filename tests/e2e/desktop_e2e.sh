#!/usr/bin/env bash
# Started as a desktop launcher starts it, with standard input and output on /dev/null: the game
# takes them for the console, reads the keyboard of its window and plays normally.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_screens.sh"

readonly TRACK1=50,0,70,150
readonly TRACK2=250,0,270,150
readonly BAR_AFTER_5_TAPS=50,0,70,15

# shellcheck disable=SC2317  # run by e2e_wait_screen
five_taps_shown() { [[ "$(e2e_screen_region "$BAR_AFTER_5_TAPS")" == "$E2E_CYAN:336" ]]; }

e2e_init
e2e_start_xvfb
e2e_start_game --stdin /dev/null --stdout /dev/null
e2e_wait_window
e2e_wait_row title 10 3 "Béta version 2.0" --ink "$E2E_LIGHT_GREY"

e2e_key 1 Return Return
e2e_wait_screen countdown 5 e2e_countdown_shown --ink "$E2E_LIGHT_GREY" --region "$TRACK1" \
  --region "$TRACK2"
e2e_check_eq "title over the tracks" "$(blanks 14)THE ZARN" "$(e2e_screen_row 1)"
e2e_check_eq "track 1 outline" "$E2E_BLUE:2831 $E2E_CYAN:340" "$(e2e_screen_region "$TRACK1")"
e2e_check_eq "track 2 outline" "$E2E_BLUE:2831 $E2E_MAGENTA:340" "$(e2e_screen_region "$TRACK2")"

# Five taps: player 1's bar covers y 0 to 15.
e2e_key_times 5 space
e2e_wait_screen five_taps 6 five_taps_shown --ink "$E2E_LIGHT_GREY" --region "$TRACK1" \
  --region "$BAR_AFTER_5_TAPS"
e2e_check_eq "track 1 under the bar" "$E2E_BLUE:2546 $E2E_CYAN:625" "$(e2e_screen_region "$TRACK1")"

e2e_close_window
e2e_wait_exit 5
e2e_check_eq "exit status after closing the window" "0" "$E2E_GAME_STATUS"
e2e_finish
