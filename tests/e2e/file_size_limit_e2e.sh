#!/usr/bin/env bash
# A file size limit of 0 (ulimit -f 0) with standard output redirected to a file: the report
# cannot be written, as on a full disk, and the game says so on standard error and ends with the
# status it earned (62, input past its end), never killed by SIGXFSZ. A trace asked for under
# the limit is left off, with its line, and the window's place cannot be kept, with its line.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"

readonly END_OF_INPUT_STATUS=62
# The name question, the end of the input and the report, with room for a slow start.
readonly END_MOST_S=15

# Standard error holds the game's own lines only: a sanitizer build keeps its summary of
# suppressed leaks to itself.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0"

e2e_init
e2e_start_xvfb

input="$E2E_TMP/input.txt"
printf '1Ann' >"$input"
# Standard error through a pipe, whose reader runs without the limit: a file would take no line.
errors="$E2E_TMP/stderr.pipe"
mkfifo "$errors"
cat "$errors" >"$ZARN_E2E_OUTPUT/game.stderr" &
error_reader=$!
E2E_HELPER_PIDS+=("$error_reader")
trace="$E2E_TMP/trace.txt"
e2e_start_game --stdin "$input" --stdout "$E2E_TMP/output.txt" --stderr "$errors" \
  --ulimit "-f 0" --env "ZARN_TRACE=$trace" --env "XDG_STATE_HOME=$E2E_TMP/state"
e2e_wait_exit "$END_MOST_S"
wait "$error_reader"
e2e_check_eq "exit status" "$END_OF_INPUT_STATUS" "$E2E_GAME_STATUS"
e2e_check_eq "bytes in standard output" "0" "$(wc -c <"$E2E_TMP/output.txt")"
# Without the line a machine without a sound device gives.
e2e_check_eq "the lines on standard error" \
  "zarn: trace off: cannot write $trace: File too large
zarn: cannot write to standard output: File too large
zarn: cannot keep the window's place in $E2E_TMP/state/zarn: File too large" \
  "$(grep -v ': the game plays silent$' "$ZARN_E2E_OUTPUT/game.stderr")"
e2e_finish
