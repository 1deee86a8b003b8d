#!/usr/bin/env bash
# Started with standard input, output or error closed, the game opens it on /dev/null before
# anything else: the trace file it opens never passes for a standard stream, a closed standard
# input counts as the console (the game waits for keys) and the game runs as usual, ending with
# status 0 when the window is closed.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_screens.sh"
source "$(dirname "${BASH_SOURCE[0]}")/stop_lib.sh"

e2e_init
e2e_start_xvfb
for fd in 0 1 2; do
  trace="$ZARN_E2E_OUTPUT/closed_$fd.trace.log"
  stop_start_at_title "title_closed_$fd" --closed "$fd" --env "ZARN_TRACE=$trace"
  e2e_check_eq "stream $fd closed: opened on" "/dev/null" "$(readlink "/proc/$E2E_GAME_PID/fd/$fd")"
  stop_check_still_running "stream $fd closed: waiting for a key"
  stop_game close
  stop_check_ended "stream $fd closed" 0
  e2e_check_eq "stream $fd closed: the trace written" "yes" \
    "$(grep -q '^present ' "$trace" && echo yes || echo no)"
done
e2e_finish
