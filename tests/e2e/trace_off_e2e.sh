#!/usr/bin/env bash
# ZARN_TRACE naming a FIFO that nobody reads: the game says in one line that the trace is off,
# and why, and plays: its window shows the title as ever, and SIGTERM ends it within a second
# with status 0. (Waiting in the open of the FIFO, with the signals blocked, only SIGKILL would
# end it.) The other places a trace cannot go are cases of the trace's unit test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_screens.sh"
source "$(dirname "${BASH_SOURCE[0]}")/stop_lib.sh"

# Standard error holds the game's own lines only: a sanitizer build keeps its summary of
# suppressed leaks to itself.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0"

e2e_init
e2e_start_xvfb

fifo="$E2E_TMP/trace.fifo"
mkfifo "$fifo"
stop_start_at_title title --env "ZARN_TRACE=$fifo"
stop_check_still_running "the game plays with its trace off"
stop_game TERM
stop_check_ended "SIGTERM with the trace off" 0
# Without the line a machine without a sound device gives.
e2e_check_eq "the lines on standard error" \
  "zarn: trace off: cannot write $fifo: not a regular file" \
  "$(grep -v ': the game plays silent$' "$ZARN_E2E_OUTPUT/game.stderr")"
e2e_finish
