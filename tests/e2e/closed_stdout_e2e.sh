#!/usr/bin/env bash
# Standard output a pipe whose reader has gone when the report is written: the write fails like
# any other, the game says so on standard error and ends with the status it earned (62, input
# past its end), never killed by SIGPIPE.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_screens.sh"
source "$(dirname "${BASH_SOURCE[0]}")/stop_lib.sh"

readonly END_OF_INPUT_STATUS=62

e2e_init
e2e_start_xvfb

output="$E2E_TMP/output.pipe"
mkfifo "$output"
# A reader that reads nothing, so that the game can open the pipe; it goes before the report.
# shellcheck disable=SC2217  # it holds the pipe open, never reading
sleep 600 <"$output" &
reader=$!
E2E_HELPER_PIDS+=("$reader")
input="$E2E_TMP/input.pipe"
mkfifo "$input"
e2e_start_game --stdin "$input" --stdout "$output"
exec {writer}>"$input"
e2e_wait_window
stop_wait_title title
e2e_stop_process "$reader"
printf '1Ann' >&"$writer"
exec {writer}>&-
STOP_SENT_US=$(e2e_now_us)
stop_check_ended "report to a closed pipe" "$END_OF_INPUT_STATUS"
# The game's own lines, without those of a sanitizer, or the one a machine without a sound
# device gives.
e2e_check_eq "the game's lines on standard error" \
  "zarn: cannot write to standard output: Broken pipe" \
  "$(grep '^zarn: ' "$ZARN_E2E_OUTPUT/game.stderr" | grep -v ': the game plays silent$')"
e2e_finish
