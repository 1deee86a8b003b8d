#!/usr/bin/env bash
# An X server that stops answering (SIGSTOP of the private Xvfb) never holds the game: SIGTERM
# and SIGHUP end it with status 0, at the menu or in a match, though neither its window nor SDL
# can be closed while the server sleeps. A server that is stopped before the game starts gets the
# one "no display" line and status 1 within a few seconds, instead of a wait for ever, and so
# does a listening socket that never answers; SIGTERM meanwhile ends it as it would at the menu.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_screens.sh"
source "$(dirname "${BASH_SOURCE[0]}")/stop_lib.sh"

# The game waits 5 s for a display that accepted its connection to answer.
readonly FROZEN_START_LIMIT_MS=10000

XVFB_FROZEN=no
freeze_xvfb() {
  kill -STOP "$E2E_XVFB_PID"
  XVFB_FROZEN=yes
  e2e_log "X server stopped"
}
# shellcheck disable=SC2317  # also run by e2e_cleanup
thaw_xvfb() {
  [[ "$XVFB_FROZEN" == yes ]] || return 0
  kill -CONT "$E2E_XVFB_PID"
  XVFB_FROZEN=no
  e2e_log "X server going on"
}

# Brings the game to WHERE (menu or match) on an answering server.
#   reach WHERE
reach() {
  stop_start_at_title "$1_title" "${E2E_QUIET_GAME[@]}"
  if [[ "$1" == match ]]; then
    e2e_key 1 Return Return
    e2e_wait_screen match_countdown 10 e2e_countdown_shown --ink "$E2E_LIGHT_GREY"
  fi
}

e2e_init
E2E_CLEANUP_STEPS+=(thaw_xvfb)
e2e_start_xvfb
for where in menu match; do
  for how in TERM HUP; do
    reach "$where"
    freeze_xvfb
    stop_check_still_running "$where, $how: with the server stopped"
    stop_game "$how"
    e2e_wait_exit 10
    e2e_check_eq "$where, $how: exit status" "0" "$E2E_GAME_STATUS"
    e2e_check_ended_within "$where, $how: ms from the signal to the end" "$STOP_LIMIT_MS" \
      "$STOP_SENT_US"
    thaw_xvfb
  done
done

# A display that takes the connection and says nothing: the private server stopped, or a
# listening socket that never answers (DISPLAY=127.0.0.1:N is TCP port 6000+N).
e2e_start_silent_display /dev/null
silent_display=$E2E_SILENT_DISPLAY

# Each start: the display, and the signal sent a second after the start (none: the game gives up
# on the display by itself).
starts=(
  "stopped_server|none"
  "silent_listener|none"
  "stopped_server|TERM"
)
for start in "${starts[@]}"; do
  where=${start%|*}
  how=${start#*|}
  what="$where, $how"
  if [[ "$where" == stopped_server ]]; then
    freeze_xvfb
    display=$DISPLAY
  else
    display=$silent_display
  fi
  started_us=$(e2e_now_us)
  e2e_start_game "${E2E_QUIET_GAME[@]}" --env "DISPLAY=$display"
  if [[ "$how" == none ]]; then
    e2e_wait_exit 20
    e2e_check_eq "$what: exit status" "1" "$E2E_GAME_STATUS"
    e2e_check_ended_within "$what: ms to the end" "$FROZEN_START_LIMIT_MS" \
      "$started_us"
    e2e_check_eq "$what: standard error" \
      "zarn: no display to open the window on: cannot connect to DISPLAY=$display" \
      "$(cat "$ZARN_E2E_OUTPUT/game.stderr")"
  else
    stop_check_still_running "$what: waiting for the display"
    sleep 0.7
    stop_game "$how"
    e2e_wait_exit 10
    e2e_check_eq "$what: exit status" "0" "$E2E_GAME_STATUS"
    e2e_check_ended_within "$what: ms from the signal to the end" "$STOP_LIMIT_MS" \
      "$STOP_SENT_US"
    e2e_check_eq "$what: standard error" "" "$(cat "$ZARN_E2E_OUTPUT/game.stderr")"
  fi
  thaw_xvfb
done
e2e_finish
