#!/usr/bin/env bash
# The game under address space limits (ulimit -v) from 30 to 120 MB. Each run either plays (its
# title shows, and SIGTERM ends it within a second with status 0) or ends by itself with status 1
# and one line naming the cause, "zarn: out of memory..."; never std::terminate ("terminate
# called without an active exception", status 134) nor another signal. Either way standard error
# holds the game's own lines only, none of the sound libraries'. The game built without the
# sanitizers, which cannot start under such a limit.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_screens.sh"
source "$(dirname "${BASH_SOURCE[0]}")/stop_lib.sh"

readonly OUT_OF_MEMORY_STATUS=1
# A start that fails ends soon after its window shows, if it shows one.
readonly FAILED_START_MOST_S=20
readonly LIMITS_MB=(30 35 40 45 50 55 60 65 70 75 80 85 90 95 100 105 110 115 120)

[[ -x "${ZARN_UNSANITIZED_BIN:-}" ]] || e2e_die "not an executable: ZARN_UNSANITIZED_BIN"

# The lines on standard error other than the one a machine without a sound device gives.
lines_but_silence() { grep -v '^zarn: no sound device (.*): the game plays silent$' "$1" || true; }

# Starts the game under a limit of MB megabytes and checks how it ends.
run_under_limit() {
  local mb=$1
  e2e_start_game --bin "$ZARN_UNSANITIZED_BIN" --ulimit "-v $((mb * 1024))"
  local started_us
  started_us=$(e2e_now_us)
  # In a subshell, whose end of the test is only the end of the wait: the game may end between
  # any two of its steps.
  if (e2e_wait_window && stop_wait_title "$mb MB: title") 2>>"$ZARN_E2E_OUTPUT/waits.log"; then
    sleep 0.3
  fi
  local errors="$ZARN_E2E_OUTPUT/$mb.stderr"
  if e2e_game_ended; then
    e2e_wait_exit 1
    cp "$ZARN_E2E_OUTPUT/game.stderr" "$errors"
    e2e_check_eq "$mb MB: exit status of a start that failed" "$OUT_OF_MEMORY_STATUS" \
      "$E2E_GAME_STATUS"
    e2e_check_at_most "$mb MB: ms from the start to the end" $((FAILED_START_MOST_S * 1000)) \
      "$(e2e_ms_since "$started_us")"
    e2e_check_eq "$mb MB: the cause on standard error" "1" \
      "$(lines_but_silence "$errors" | grep -c '^zarn: out of memory' || true)"
    e2e_check_eq "$mb MB: lines on standard error besides the cause" "0" \
      "$(lines_but_silence "$errors" | grep -vc '^zarn: out of memory' || true)"
  else
    stop_game TERM
    stop_check_ended "$mb MB: SIGTERM to a game that plays" 0
    cp "$ZARN_E2E_OUTPUT/game.stderr" "$errors"
    e2e_check_eq "$mb MB: lines on standard error of a game that plays" "" \
      "$(lines_but_silence "$errors")"
  fi
}

e2e_init
e2e_start_xvfb
: >"$ZARN_E2E_OUTPUT/waits.log"
for mb in "${LIMITS_MB[@]}"; do run_under_limit "$mb"; done
e2e_finish
