#!/usr/bin/env bash
# SIGTERM at any moment of start-up, from the first instant to the event loop, ends the game
# within a second. Status 0 once the game has taken the signal over; 143 when the signal came
# before the process ran any of its code, as it does for any program.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_screens.sh"
source "$(dirname "${BASH_SOURCE[0]}")/stop_lib.sh"

readonly KILLED_BY_TERM=143

e2e_init
e2e_start_xvfb
# Every millisecond of the first 30 (where SDL starts, in a quick build), then more sparsely.
delays_ms=()
for ((delay_ms = 0; delay_ms < 30; delay_ms++)); do delays_ms+=("$delay_ms"); done
delays_ms+=(35 40 50 60 80 100 130 160 200 250 320 400 500 640)
for delay_ms in "${delays_ms[@]}"; do
  e2e_start_game
  sleep "$(printf '0.%03d' "$delay_ms")"
  stop_game TERM
  e2e_wait_exit 10
  e2e_check_ended_within "SIGTERM after $delay_ms ms: ms from the signal to the end" "$STOP_LIMIT_MS" \
    "$STOP_SENT_US"
  case $E2E_GAME_STATUS in
    0 | "$KILLED_BY_TERM") e2e_log "ok: SIGTERM after $delay_ms ms: status $E2E_GAME_STATUS" ;;
    *) e2e_check_eq "SIGTERM after $delay_ms ms: exit status" "0 or $KILLED_BY_TERM" "$E2E_GAME_STATUS" ;;
  esac
done
e2e_finish
