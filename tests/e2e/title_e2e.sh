#!/usr/bin/env bash
# The title screen in a real window: the window, the title lines and their colours, and closing
# the window, which ends the game with status 0.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"

# shellcheck disable=SC2317  # run by e2e_wait_screen
title_shown() { [[ "$(e2e_screen_row 3)" == "Béta version 2.0" ]]; }

e2e_init
e2e_start_xvfb
e2e_start_game
e2e_wait_window

e2e_check_eq "window title" "THE ZARN" "$(e2e_window_name)"
e2e_check_eq "window size" "960x720" "$(e2e_window_size)"

e2e_wait_screen title 10 title_shown --ink "$E2E_LIGHT_GREY"
e2e_check_eq "row 1" "              THE ZARN" "$(e2e_screen_row 1)"
e2e_check_eq "row 2" "         Jeu de rapidité pour deux" "$(e2e_screen_row 2)"
e2e_check_eq "row 3" "Béta version 2.0" "$(e2e_screen_row 3)"
for row in 4 5 6; do e2e_check_eq "row $row" "" "$(e2e_screen_row "$row")"; done

# Blue fills the whole window: the 4:3 picture is the window itself, so there is no border.
e2e_check_eq "screenshot size" "960 720" "$(e2e_screen_fact window)"
e2e_check_eq "picture" "0 0 960 720" "$(e2e_screen_fact picture)"
e2e_check_eq "border" "none" "$(e2e_screen_fact border)"
e2e_check_eq "background" "$E2E_BLUE" "$(e2e_screen_fact background)"
e2e_check_eq "colours shown" "$E2E_BLUE $E2E_LIGHT_GREY" "$(e2e_screen_colours)"
e2e_check_eq "samples not exactly a PC colour" "0" "$(e2e_screen_fact inexact)"

e2e_close_window
e2e_wait_exit 10
e2e_check_eq "exit status" "0" "$E2E_GAME_STATUS"
e2e_finish
