#!/usr/bin/env bash
# The X server ends under the game (asked to, or killed as a crash would): the game says so in its
# own line, `zarn: the display closed`, and ends at once with status 1, at the menu or in a
# match.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_screens.sh"
source "$(dirname "${BASH_SOURCE[0]}")/stop_lib.sh"

readonly LOST_LIMIT_MS=3000

e2e_init
# Where the game is, and how the server ends: asked to, or killed as a crash would.
cases=("menu TERM" "match KILL")
for case in "${cases[@]}"; do
  read -r where how <<<"$case"
  e2e_start_xvfb
  stop_start_at_title "${where}_title" "${E2E_QUIET_GAME[@]}"
  if [[ "$where" == match ]]; then
    e2e_key 1 Return Return
    e2e_wait_screen match_countdown 10 e2e_countdown_shown --ink "$E2E_LIGHT_GREY"
  fi
  e2e_mark_cpu_wait
  lost_us=$(e2e_now_us)
  kill -"$how" "$E2E_XVFB_PID"
  wait "$E2E_XVFB_PID" 2>/dev/null || true
  E2E_XVFB_PID=""
  # A killed server leaves its socket and lock behind.
  rm -f "/tmp/.X11-unix/X${DISPLAY#:}" "/tmp/.X${DISPLAY#:}-lock"
  e2e_log "X server ended by SIG$how"
  e2e_wait_exit 10
  e2e_check_eq "$where: exit status" "1" "$E2E_GAME_STATUS"
  e2e_check_ended_within "$where: ms from the server's end to the game's" "$LOST_LIMIT_MS" \
    "$lost_us"
  e2e_check_eq "$where: standard error" "zarn: the display closed" \
    "$(cat "$ZARN_E2E_OUTPUT/game.stderr")"
done
e2e_finish
