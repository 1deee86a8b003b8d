#!/usr/bin/env bash
# The window remembered under a window manager that frames it in a title bar and maximises it as
# a desktop does: placed at 300,200 it comes back there run after run, not lower by the title
# bar each time; maximised it comes back maximised, also by way of full screen, and made an
# ordinary window again it goes back to 640x480 at 300,200.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"

e2e_init
e2e_start_xvfb
desktop_start_window_manager jwm
e2e_require_tool xwininfo
state="$E2E_TMP/state"

# The window's own top left corner on the screen, inside its frame.
window_place() {
  xwininfo -id "$E2E_WINDOW" | sed -n 's/^ *Absolute upper-left [XY]: *//p' | paste -sd , -
}

# The remembered size and whether maximised and in full screen (the place is one to ask the
# window manager for, which may be that of the frame: it is checked by where the window shows).
remembered() {
  grep -E '^(width|height|fullscreen|maximized) ' "$state/zarn/window" | cut -d ' ' -f 2 |
    paste -sd ' ' -
}

desktop_start_remembering "$state"
desktop_move_window 300 200
desktop_resize_window 640x480
placed=$(window_place)
desktop_close_game "placed"
for run in 1 2 3; do
  desktop_start_remembering "$state"
  desktop_wait_window_size 640x480
  e2e_check_eq "restart $run: the same place" "$placed" "$(window_place)"
  desktop_close_game "restart $run"
done

desktop_start_remembering "$state"
desktop_wait_window_size 640x480
desktop_maximize_window on
desktop_wait_maximized yes
maximized_size=$(e2e_window_size)
desktop_close_game "maximised"
e2e_check_eq "maximised: remembered with its ordinary size" "640 480 no yes" "$(remembered)"

desktop_start_remembering "$state"
desktop_wait_maximized yes
desktop_wait_window_size "$maximized_size"
e2e_wait_screen maximised 10 desktop_title_shown --ink "$E2E_LIGHT_GREY"
desktop_maximize_window off
desktop_wait_maximized no
desktop_wait_window_size 640x480
e2e_check_eq "no longer maximised: the place it had" "$placed" "$(window_place)"
desktop_close_game "no longer maximised"
e2e_check_eq "no longer maximised: remembered" "640 480 no no" "$(remembered)"

# Maximised, then in full screen: full screen comes back, and leaving it the window is maximised.
desktop_start_remembering "$state"
desktop_maximize_window on
desktop_wait_maximized yes
e2e_key alt+Return
desktop_wait_window_size "$DESKTOP_SCREEN_SIZE"
desktop_close_game "full screen from maximised"
e2e_check_eq "full screen from maximised: remembered" "640 480 yes yes" "$(remembered)"
desktop_start_remembering "$state"
desktop_wait_window_size "$DESKTOP_SCREEN_SIZE"
e2e_key alt+Return
desktop_wait_maximized yes
desktop_wait_window_size "$maximized_size"
desktop_close_game "maximised again"
e2e_check_eq "maximised again: remembered" "640 480 no yes" "$(remembered)"
e2e_finish
