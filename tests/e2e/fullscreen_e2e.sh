#!/usr/bin/env bash
# Alt-Enter under a window manager: the window takes the whole screen with the 4:3 picture
# centred between blue borders, and a second Alt-Enter gives the window its size back.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"

e2e_init
e2e_start_xvfb
desktop_start_window_manager evilwm
e2e_start_game
e2e_wait_window

desktop_wait_window_size 960x720
desktop_check_title windowed "0 0 960 720" none

e2e_key alt+Return
desktop_wait_window_size "$DESKTOP_SCREEN_SIZE"
# 1280x1024 is 5:4: the 1280x960 picture leaves 32 rows above and below.
desktop_check_title fullscreen "0 32 1280 960" "$E2E_BLUE"
e2e_check_eq "the window at the screen's corner" "0,0" \
  "$(xdotool getwindowgeometry --shell "$E2E_WINDOW" | sed -n 's/^[XY]=//p' | paste -sd , -)"

e2e_key alt+Return
desktop_wait_window_size 960x720
desktop_check_title windowed_again "0 0 960 720" none

# The keys still reach the game: 2 opens the options menu.
e2e_key 2
# shellcheck disable=SC2317  # run by e2e_wait_screen
options_shown() { [[ "$(e2e_screen_row 10)" == "         Options" ]]; }
e2e_wait_screen options 10 options_shown --ink "$E2E_LIGHT_GREY"

e2e_close_window
e2e_wait_exit 10
e2e_check_eq "exit status" "0" "$E2E_GAME_STATUS"
e2e_finish
