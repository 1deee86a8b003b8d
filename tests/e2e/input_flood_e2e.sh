#!/usr/bin/env bash
# Standard input that floods the menu with bytes: an endless pipe of "y" lines, and a 10 MB line
# with no new line. The menu redraws for every byte, as fast as the bytes come, but the window
# is presented at most once per display refresh (60 Hz here: Xvfb reports no rate), and SIGTERM
# ends the game within a second with status 0.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_screens.sh"
source "$(dirname "${BASH_SOURCE[0]}")/stop_lib.sh"

readonly FLOOD_S=2
readonly REFRESH_NS=16666666
# The presents are paced, not starved: a few every second at the least.
readonly FEWEST_PRESENTS=$((FLOOD_S * 5))

# Checks the presents of TRACE: at least FEWEST_PRESENTS, never more than one per refresh.
check_presents() {
  local what=$1 trace=$2
  local count first last
  read -r count first last < <(awk '$1 == "present" { n++; if (n == 1) first = $3; last = $3 }
    END { printf "%d %.0f %.0f\n", n, first, last }' "$trace")
  e2e_check_at_least "$what: presents in $FLOOD_S s of changes" "$FEWEST_PRESENTS" "$count"
  # n presents at least a refresh apart span at least n - 1 refreshes; 1 ms for rounding.
  local span_ms=$(((last - first) / 1000000)) least_ms=$(((count - 1) * (REFRESH_NS - 1000000) / 1000000))
  e2e_check_at_least "$what: ms spanned by $count presents" "$least_ms" "$span_ms"
}

e2e_init
e2e_start_xvfb

long_line="$E2E_TMP/long_line.in"
head -c 10000000 /dev/zero | tr '\0' x >"$long_line"

for flood in yes long_line; do
  trace="$ZARN_E2E_OUTPUT/$flood.trace.log"
  if [[ "$flood" == yes ]]; then
    pipe="$E2E_TMP/yes.pipe"
    mkfifo "$pipe"
    yes >"$pipe" 2>/dev/null &
    E2E_HELPER_PIDS+=("$!")
    e2e_start_game --stdin "$pipe" --env "ZARN_TRACE=$trace"
  else
    e2e_start_game --stdin "$long_line" --env "ZARN_TRACE=$trace"
  fi
  e2e_wait_window
  sleep "$FLOOD_S"
  e2e_check_running "$flood: still reading"
  stop_game TERM
  stop_check_ended "$flood: SIGTERM in a flood of input" 0
  check_presents "$flood" "$trace"
done
e2e_finish
