#!/usr/bin/env bash
# A window made far larger than the screen, up to the X server's limit, is drawn quickly and
# without taking gigabytes, and once it is small again the game's memory is back to what it was.
# DEPTH (16 unless given) is the screen's: at 16 bits the picture is drawn in 32 and converted,
# at 24 it goes straight into the window's pixels.
#   huge_window_e2e.sh [DEPTH]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_screens.sh"
source "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"

readonly DEPTH=${1:-16}
# Window sizes, and whether SDL can hold the window's pixels (rows of up to 2^31 bytes in all):
# beyond that the window is left undrawn until it is smaller again.
case $DEPTH in
  16) readonly CASES=("8000x8000 drawn" "32767x32767 drawn") ;;
  24) readonly CASES=("8000x8000 drawn" "23170x23170 drawn" "32767x32767 undrawn") ;;
  *) e2e_die "no cases for a screen of depth $DEPTH" ;;
esac
# What the game may keep above its first size, in kB: a 8000x8000 window's pixels alone are
# 128 MB at 16 bits and 256 MB at 32.
readonly RSS_MARGIN_KB=$((48 * 1024))
# The window's top 1280x960 on the screen: above the picture at both sizes, so border only.
readonly TOP_OF_SCREEN=1280x960+0+0

game_rss_kb() { sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\) kB$/\1/p' "/proc/$E2E_GAME_PID/status"; }

# Reads the top of the screen, where the large window lies, into NAME.txt.
# shellcheck disable=SC2317  # run by border_drawn
read_top_of_screen() {
  local shot="$ZARN_E2E_OUTPUT/$1.ppm"
  timeout 10 /usr/bin/import -window root -crop "$TOP_OF_SCREEN" "ppm:$shot" ||
    e2e_die "cannot take a screenshot of the screen"
  E2E_SCREEN="$ZARN_E2E_OUTPUT/$1.txt"
  "$ZARN_SCREEN_READER" "$shot" >"$E2E_SCREEN" || e2e_die "screen_reader failed on $shot"
}

# shellcheck disable=SC2317  # run by e2e_wait_until
border_drawn() {
  read_top_of_screen "$1"
  [[ "$(e2e_screen_colours)" == "$E2E_BLUE" ]]
}

check_rss_at_most() {
  e2e_check_at_most "$1: VmRSS (kB)" "$2" "$(game_rss_kb)"
}

e2e_init
e2e_start_xvfb "$DEPTH"
e2e_check_eq "screen depth" "$DEPTH" "$(xdpyinfo | sed -n 's/^ *depth of root window: *\([0-9]*\) .*/\1/p')"
e2e_start_game
e2e_wait_window
desktop_move_window 0 0
desktop_check_title start "0 0 960 720" none
first_rss_kb=$(game_rss_kb)
e2e_log "at 960x720: VmRSS $first_rss_kb kB"

for case in "${CASES[@]}"; do
  read -r size drawn <<<"$case"
  resized_us=$(e2e_now_us)
  desktop_resize_window "$size"
  if [[ $drawn == drawn ]]; then
    e2e_wait_until 5 "the border drawn at $size" border_drawn "window_$size"
    e2e_log "drawn at $size after $(e2e_ms_since "$resized_us") ms"
  fi
  check_rss_at_most "at $size" $((first_rss_kb + RSS_MARGIN_KB))

  desktop_resize_window 960x720
  desktop_check_title "back_from_$size" "0 0 960 720" none
  check_rss_at_most "back from $size" $((first_rss_kb + RSS_MARGIN_KB))
done

e2e_close_window
e2e_wait_exit 10
e2e_check_eq "exit status" "0" "$E2E_GAME_STATUS"
e2e_finish
