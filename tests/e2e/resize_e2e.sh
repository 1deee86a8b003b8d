#!/usr/bin/env bash
# A window resized to other shapes keeps the 4:3 picture as large as fits and centred, the rest
# of the window blue like the background, and the title as readable as at the first size; moved
# partly off the screen and back, it is whole again.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"

# Window size, then where the picture goes in it and what shows around it.
readonly CASES=(
  "1000x500 167 0 666 499 $E2E_BLUE"   # wider than 4:3: borders left and right
  "640x900 0 210 640 480 $E2E_BLUE"    # taller: borders above and below
  "1280x960 0 0 1280 960 none"             # 4:3 again, larger
  "641x481 0 0 641 480 $E2E_BLUE"      # one row too many for 4:3
  "960x720 0 0 960 720 none"
)

e2e_init
e2e_start_xvfb
e2e_start_game
e2e_wait_window
desktop_check_title start "0 0 960 720" none
# The X server cuts screenshots to the screen: keep the larger sizes on it.
desktop_move_window 0 0

for case in "${CASES[@]}"; do
  read -r size x y width height border <<<"$case"
  desktop_resize_window "$size"
  desktop_check_title "window_$size" "$x $y $width $height" "$border"
  e2e_check_eq "$size: samples not exactly a PC colour" "0" "$(e2e_screen_fact inexact)"
done

# Only the part of the window on the screen is drawn: what comes back onto it must be drawn then.
desktop_move_window -480 -360
desktop_move_window 0 0
desktop_check_title back_on_screen "0 0 960 720" none

e2e_close_window
e2e_wait_exit 10
e2e_check_eq "exit status" "0" "$E2E_GAME_STATUS"
e2e_finish
