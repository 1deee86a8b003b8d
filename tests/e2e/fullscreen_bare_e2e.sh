#!/usr/bin/env bash
# Alt-Enter twice on an X server without a window manager: nobody gives the window the screen's
# size, and the game must still find its own size again afterwards, the title whole and readable
# in the 960x720 window.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"

# shellcheck disable=SC2317  # run by e2e_wait_screen
fullscreen_drawn() { ! desktop_title_shown || [[ "$(e2e_window_size)" != 960x720 ]]; }

e2e_init
e2e_start_xvfb
e2e_start_game
e2e_wait_window
desktop_check_title windowed "0 0 960 720" none

e2e_key alt+Return
# Without a window manager the window keeps its size, and SDL draws the picture for the whole
# screen into it; wait until that has happened before going back.
e2e_wait_screen fullscreen 10 fullscreen_drawn
e2e_log "in fullscreen the window is $(e2e_window_size)"

e2e_key alt+Return
desktop_wait_window_size 960x720
desktop_check_title windowed_again "0 0 960 720" none

e2e_close_window
e2e_wait_exit 10
e2e_check_eq "exit status" "0" "$E2E_GAME_STATUS"
e2e_finish
