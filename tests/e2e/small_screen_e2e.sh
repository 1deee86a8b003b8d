#!/usr/bin/env bash
# A screen lower than the default window, without a window manager or under one: the first start
# opens the largest window at 4:3 that fits the screen in its frame, the title bar on the screen;
# the second opens it where the window manager put the first, and after a move where it was moved
# to; a place remembered with the title bar above the screen (y -400, 80 of its 480 rows on the
# screen) comes back with the title bar on the screen, as does the place an earlier version kept
# (y -60).
#   small_screen_e2e.sh none|evilwm|jwm SCREEN FIRST_WINDOW    (sizes as WIDTHxHEIGHT)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"

readonly MANAGER=$1 SCREEN=$2 FIRST_WINDOW=$3

e2e_init
e2e_require_tool xwininfo
e2e_require_tool xprop
e2e_start_xvfb 24 "$SCREEN"
if [[ "$MANAGER" != none ]]; then desktop_start_window_manager "$MANAGER"; fi
state="$E2E_TMP/state"

# The window as the X server has it, "X Y WIDTH HEIGHT" on the screen.
window_rect() {
  xwininfo -id "$E2E_WINDOW" |
    sed -n 's/^ *\(Absolute upper-left [XY]\|Width\|Height\): *//p' | paste -sd ' ' -
}

# The window with the frame its window manager put around it, "X Y WIDTH HEIGHT".
framed_rect() {
  local x y width height left=0 right=0 top=0 bottom=0
  read -r x y width height < <(window_rect)
  if [[ "$MANAGER" != none ]]; then
    read -r left right top bottom < <(xprop -id "$E2E_WINDOW" _NET_FRAME_EXTENTS |
      sed -n 's/^.* = //p' | tr -d ,)
  fi
  echo "$((x - left)) $((y - top)) $((width + left + right)) $((height + top + bottom))"
}

# Checks that the window, in its frame, lies on the screen.
check_on_screen() {
  local x y width height on_screen=yes
  read -r x y width height < <(framed_rect)
  if ((x < 0 || y < 0 || x + width > ${SCREEN%x*} || y + height > ${SCREEN#*x})); then
    on_screen="no: $x $y $width $height"
  fi
  e2e_check_eq "$1: on the $SCREEN screen in its frame" yes "$on_screen"
}

# The first start: the window fits the screen, the picture fills it.
desktop_start_remembering "$state"
desktop_wait_window_size "$FIRST_WINDOW"
check_on_screen "first start"
desktop_check_title first_start "0 0 ${FIRST_WINDOW/x/ }" none
first_place=$(framed_rect)
desktop_close_game "first start"

desktop_start_remembering "$state"
desktop_wait_window_size "$FIRST_WINDOW"
e2e_check_eq "second start: where the first was" "$first_place" "$(framed_rect)"
# Its frame to the left edge's 20th column on the same rows: on the screen, where no window
# manager moves it. xdotool's move is the frame's under jwm, the window's under evilwm.
read -r _ first_y _ <<<"$first_place"
if [[ "$MANAGER" == evilwm ]]; then
  desktop_move_window 21 "$((first_y + 1))"
else
  desktop_move_window 20 "$first_y"
fi
# shellcheck disable=SC2317  # run by e2e_wait_until
moved() { [[ "$(framed_rect)" != "$first_place" ]]; }
e2e_wait_until 10 "the window moved" moved
moved_place=$(framed_rect)
e2e_check_eq "moved" "20 $first_y" "$(cut -d ' ' -f 1-2 <<<"$moved_place")"
desktop_close_game "second start"

desktop_start_remembering "$state"
desktop_wait_window_size "$FIRST_WINDOW"
e2e_check_eq "third start: where it was moved to" "$moved_place" "$(framed_rect)"
desktop_close_game "third start"

# Places with the title bar above the screen, each as the case's file keeps it, and where the
# frame's top left comes back: on the screen's first row.
cases=(
  "80 rows on the screen|width 640\nheight 480\nx 100\ny -400\nfullscreen no\n|640x480|100 0"
  "an earlier version's|width 640\nheight 480\nx 32\ny -60\nfullscreen no\n|640x480|32 0"
)
for case in "${cases[@]}"; do
  IFS='|' read -r what text size place <<<"$case"
  # shellcheck disable=SC2059  # the case's text holds the escapes
  printf "$text" >"$state/zarn/window"
  desktop_start_remembering "$state"
  desktop_wait_window_size "$size"
  read -r x y _ < <(framed_rect)
  e2e_check_eq "$what: the title bar on the screen" "$place" "$x $y"
  desktop_close_game "$what"
done
e2e_finish
