#!/usr/bin/env bash
# An X screen of 8 bits a pixel (a colour map, PseudoColor), where SDL gives the window no surface
# to draw into: the game says so in one line and ends with status 1, instead of a window of one
# colour.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_screens.sh"

readonly REFUSAL_LIMIT_MS=5000  # start-up and the refusal; the sanitizer build starts slowly

e2e_init
e2e_start_xvfb 8
e2e_check_eq "screen depth" "8" \
  "$(xdpyinfo | sed -n 's/^ *depth of root window: *\([0-9]*\) .*/\1/p')"
started_us=$(e2e_now_us)
e2e_start_game "${E2E_QUIET_GAME[@]}"
e2e_wait_exit 20
e2e_check_eq "exit status" "1" "$E2E_GAME_STATUS"
e2e_check_ended_within "ms to the end" "$REFUSAL_LIMIT_MS" "$started_us"
e2e_check_eq "standard error" \
  "zarn: the display's depth is not supported: the game needs 15 bits a pixel or more" \
  "$(cat "$ZARN_E2E_OUTPUT/game.stderr")"
e2e_finish
