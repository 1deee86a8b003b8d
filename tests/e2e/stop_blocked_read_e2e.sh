#!/usr/bin/env bash
# Standard input a pipe that sends nothing: the game is blocked reading it. SIGTERM, SIGHUP and
# the window's close button each end it within a second with status 0, while the pipe stays
# open.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_screens.sh"
source "$(dirname "${BASH_SOURCE[0]}")/stop_lib.sh"

e2e_init
e2e_start_xvfb
for how in TERM HUP close; do
  pipe="$E2E_TMP/silent_$how.pipe"
  mkfifo "$pipe"
  sleep 600 >"$pipe" &
  writer=$!
  E2E_HELPER_PIDS+=("$writer")
  stop_start_at_title "title_$how" --stdin "$pipe"
  stop_check_still_running "$how: waiting for input"
  stop_game "$how"
  stop_check_ended "$how while reading a silent pipe" 0
  e2e_check_eq "$how: the pipe still open" "yes" "$(kill -0 "$writer" 2>/dev/null && echo yes || echo no)"
  e2e_stop_process "$writer"
done
e2e_finish
