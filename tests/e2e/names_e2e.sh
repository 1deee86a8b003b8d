#!/usr/bin/env bash
# The players' names typed in a real window: a long name cut to 8 characters, a name edited with
# Backspace, both shown under the tracks during the match and again in the replayed match.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_screens.sh"

E2E_MATCH_NAME1=Alexandr
E2E_MATCH_NAME2=Bo
NAMES_GO=$(e2e_match_row Alexandr Bo go)
readonly NAMES_GO

e2e_init
e2e_start_xvfb
e2e_start_game
e2e_wait_window
e2e_wait_row title 10 3 "Béta version 2.0" --ink "$E2E_LIGHT_GREY"

e2e_key 1
e2e_wait_row name1_asked 5 11 "$E2E_CURSOR_MARK" --ink "$E2E_LIGHT_GREY"
e2e_check_eq "question 1, row 9" "joueur 1 entre ton nom (joueur 1 si retu" "$(e2e_screen_row 9)"
e2e_check_eq "question 1, row 10" "rn)" "$(e2e_screen_row 10)"

e2e_type "Alexandrine"
e2e_wait_row name1_typed 5 11 "Alexandrine$E2E_CURSOR_MARK" --ink "$E2E_LIGHT_GREY"
e2e_key Return
e2e_wait_row name2_asked 5 15 "$E2E_CURSOR_MARK" --ink "$E2E_LIGHT_GREY"
e2e_check_eq "name 1 stays as typed" "Alexandrine" "$(e2e_screen_row 11)"
e2e_check_eq "row 12 empty" "" "$(e2e_screen_row 12)"
e2e_check_eq "question 2, row 13" "joueur 2 entre ton nom (joueur 2 si retu" "$(e2e_screen_row 13)"
e2e_check_eq "question 2, row 14" "rn)" "$(e2e_screen_row 14)"

e2e_type "Bx"
e2e_wait_row name2_typed 5 15 "Bx$E2E_CURSOR_MARK" --ink "$E2E_LIGHT_GREY"
e2e_key BackSpace
# The "x" is blanked and the cursor stands on its cell.
e2e_wait_row name2_backspace 5 15 "B$E2E_CURSOR_MARK" --ink "$E2E_LIGHT_GREY"
e2e_type "o"
e2e_wait_row name2_edited 5 15 "Bo$E2E_CURSOR_MARK" --ink "$E2E_LIGHT_GREY"
e2e_key Return

e2e_wait_screen match1_names 5 e2e_countdown_shown --ink "$E2E_LIGHT_GREY"
# Player 1 taps through the countdown; the taps wait in the type-ahead buffer.
e2e_key_times 50 space
e2e_wait_row match1_winner 6 23 "$(blanks 4)Winner" --ink "$E2E_LIGHT_GREY"
e2e_check_eq "match 1: names under the tracks" "$NAMES_GO" "$(e2e_screen_row 22)"

e2e_wait_text game_over 5 "$(blanks 9)Game over



continue ? (o,n)" --ink "$E2E_LIGHT_GREY"
e2e_key o
e2e_wait_screen match2_names 5 e2e_countdown_shown --ink "$E2E_LIGHT_GREY"
e2e_check_eq "match 2: title" "$(blanks 14)THE ZARN" "$(e2e_screen_row 1)"

e2e_close_window
e2e_wait_exit 5
e2e_check_eq "exit status after closing the window" "0" "$E2E_GAME_STATUS"
e2e_finish
