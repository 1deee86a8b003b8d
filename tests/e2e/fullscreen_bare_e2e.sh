#!/usr/bin/env bash
# Alt-Enter on an X server without a window manager: nobody gives the window the screen's size,
# so it keeps its own while SDL takes it for the screen's. The picture must still be fitted to
# the window as it really is: the title whole, centred, the border blue around it, in fullscreen
# and after leaving it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"

# Wider than 4:3, so that the picture has a border left and right.
readonly WINDOW_SIZE=1200x720
readonly PICTURE="120 0 960 720"

# shellcheck disable=SC2317  # run by e2e_wait_screen
options_shown() { [[ "$(e2e_screen_row 10)" == "         Options" ]]; }
# shellcheck disable=SC2317  # run by e2e_wait_screen
notice_shown() { [[ "$(e2e_screen_row 14)" == "Désolé mais il s'agit d'une Béta version" ]]; }

e2e_init
e2e_start_xvfb
e2e_start_game
e2e_wait_window
desktop_check_title start "0 0 960 720" none
# The X server cuts screenshots to the screen: keep the window on it.
desktop_move_window 0 0
desktop_resize_window "$WINDOW_SIZE"
desktop_check_title windowed "$PICTURE" "$E2E_BLUE"

# The game takes its keys in order: once the options menu is drawn, the Alt-Enter before it has
# been dealt with, and the title above the menu shows the fullscreen picture.
e2e_key alt+Return 2
e2e_wait_screen options 10 options_shown --ink "$E2E_LIGHT_GREY"
e2e_check_eq "in fullscreen, nobody resized the window" "$WINDOW_SIZE" "$(e2e_window_size)"
desktop_check_title fullscreen "$PICTURE" "$E2E_BLUE"

# Out of fullscreen again; B shows a notice below the menu, again after the Alt-Enter.
e2e_key alt+Return B
e2e_wait_screen notice 10 notice_shown --ink "$E2E_LIGHT_GREY"
e2e_check_eq "out of fullscreen, the window's size" "$WINDOW_SIZE" "$(e2e_window_size)"
desktop_check_title windowed_again "$PICTURE" "$E2E_BLUE"

e2e_close_window
e2e_wait_exit 10
e2e_check_eq "exit status" "0" "$E2E_GAME_STATUS"
e2e_finish
