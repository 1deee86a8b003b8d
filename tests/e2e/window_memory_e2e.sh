#!/usr/bin/env bash
# The window remembered through real restarts under a window manager: moved to 300,200 and
# sized 640x480 it comes back there; left in full screen it comes back in full screen, and
# goes back to 640x480 on leaving it; --window and --fullscreen start as they say over what was
# remembered. A state file that cannot be believed (a size of 0 or 100000, a place off every
# screen, garbage, cut short) starts the default window, centred, on the title; a folder that
# cannot be written costs one line on standard error and changes no status.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"

# The default window, centred on the 1280x1024 screen.
readonly CENTRED=160,152

e2e_init
e2e_start_xvfb
desktop_start_window_manager evilwm
state="$E2E_TMP/state"

window_place() {
  xdotool getwindowgeometry --shell "$E2E_WINDOW" | sed -n 's/^[XY]=//p' | paste -sd , -
}

# The first start: the default window, centred.
desktop_start_remembering "$state"
desktop_wait_window_size 960x720
e2e_check_eq "first start: centred" "$CENTRED" "$(window_place)"
desktop_move_window 300 200
desktop_resize_window 640x480
e2e_check_eq "moved" "300,200" "$(window_place)"
desktop_close_game "first start"
e2e_check_eq "the state file, for the user alone" "600" "$(stat -c %a "$state/zarn/window")"

desktop_start_remembering "$state"
desktop_wait_window_size 640x480
e2e_check_eq "restart: the place" "300,200" "$(window_place)"
desktop_check_title restart "0 0 640 480" none
e2e_key alt+Return
desktop_wait_window_size "$DESKTOP_SCREEN_SIZE"
desktop_close_game "left in full screen"

desktop_start_remembering "$state"
desktop_wait_window_size "$DESKTOP_SCREEN_SIZE"
desktop_check_title fullscreen_again "0 32 1280 960" "$E2E_BLUE"
e2e_key alt+Return
desktop_wait_window_size 640x480
# Where the window manager put it back (evilwm moves it by its border).
left_at=$(window_place)
desktop_close_game "full screen left"

desktop_start_remembering "$state" -- --fullscreen
desktop_wait_window_size "$DESKTOP_SCREEN_SIZE"
desktop_close_game "--fullscreen"
desktop_start_remembering "$state" -- --window
desktop_wait_window_size 640x480
e2e_check_eq "--window: the place it was left at" "$left_at" "$(window_place)"
desktop_close_game "--window"

# A file that cannot be believed is a fresh start.
bad_files=(
  "a size of 0|width 0\nheight 0\nx 300\ny 200\nfullscreen no\n"
  "a size of 100000|width 100000\nheight 100000\nfullscreen no\n"
  "a place off every screen|width 960\nheight 720\nx 30000\ny -30000\nfullscreen no\n"
  "cut short|width 640\nheight 4"
  "garbage|\x89PNG\r\n\x1a\n\x00\x00\xff\xfe"
)
for bad in "${bad_files[@]}"; do
  what=${bad%%|*}
  # shellcheck disable=SC2059  # the case's text holds the escapes
  printf "${bad#*|}" >"$state/zarn/window"
  desktop_start_remembering "$state"
  desktop_wait_window_size 960x720
  e2e_check_eq "$what: centred" "$CENTRED" "$(window_place)"
  desktop_check_title "bad-${what// /_}" "0 0 960 720" none
  desktop_close_game "$what"
done

# A folder that cannot be made: one line, the game's status.
printf 'a file where the folder would go\n' >"$E2E_TMP/not_a_folder"
e2e_start_game --env "XDG_STATE_HOME=$E2E_TMP/not_a_folder" "${E2E_QUIET_GAME[@]}"
e2e_wait_window
desktop_close_game "unwritable"
e2e_check_eq "unwritable: the one line" \
  "zarn: cannot keep the window's place in $E2E_TMP/not_a_folder/zarn: Not a directory" \
  "$(cat "$ZARN_E2E_OUTPUT/game.stderr")"
e2e_finish
