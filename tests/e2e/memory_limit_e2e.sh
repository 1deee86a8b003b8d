#!/usr/bin/env bash
# The game under address space limits (ulimit -v) from 30 to 120 MB. Each run either plays (its
# title shows, and SIGTERM ends it within a second with status 0) or ends by itself with status 1
# and one line naming the cause, "zarn: out of memory..."; never std::terminate ("terminate
# called without an active exception", status 134) nor another signal. Either way standard error
# holds the game's own lines only, none of the sound libraries'. The game built without the
# sanitizers, which cannot start under such a limit.
#
# Then, in steps of a page and twice each, the limits that leave the sound library's device
# watcher its thread's stack and hardly a page more, where the library once died of an
# allocation it does not check (SIGSEGV, in 1 to 17 starts of 20 at each of these limits): the
# limits of this build of the game, which starts its sound with some 52 MB mapped, under the
# stack limit most desktops give (8 MB, a thread's stack). A build that maps more or less at
# that point moves the edge; the game's line on the sound says what was left.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_screens.sh"
source "$(dirname "${BASH_SOURCE[0]}")/stop_lib.sh"

readonly OUT_OF_MEMORY_STATUS=1
# A start that fails ends soon after its window shows, if it shows one.
readonly FAILED_START_MOST_S=20
readonly LIMITS_MB=(30 35 40 45 50 55 60 65 70 75 80 85 90 95 100 105 110 115 120)
readonly EDGE_LIMITS_KB=(61416 61420 61424 61428 61432 61436 61440 61444)
readonly EDGE_ROUNDS=2
readonly STACK_LIMIT_KB=8192

[[ -x "${ZARN_UNSANITIZED_BIN:-}" ]] || e2e_die "not an executable: ZARN_UNSANITIZED_BIN"

# The lines on standard error other than the one a machine without a sound device gives.
lines_but_silence() { grep -v '^zarn: no sound device (.*): the game plays silent$' "$1" || true; }

# Starts the game under a limit of KB kilobytes and checks how it ends; NAME names the run in
# the log and its files.
run_under_limit() {
  local name=$1 kb=$2
  e2e_start_game --bin "$ZARN_UNSANITIZED_BIN" --ulimit "-s $STACK_LIMIT_KB" --ulimit "-v $kb"
  local started_us
  started_us=$(e2e_now_us)
  # In a subshell, whose end of the test is only the end of the wait: the game may end between
  # any two of its steps.
  if (e2e_wait_window && stop_wait_title "$name: title") 2>>"$ZARN_E2E_OUTPUT/waits.log"; then
    sleep 0.3
  fi
  local errors="$ZARN_E2E_OUTPUT/$name.stderr"
  if e2e_game_ended; then
    e2e_wait_exit 1
    cp "$ZARN_E2E_OUTPUT/game.stderr" "$errors"
    e2e_check_eq "$name: exit status of a start that failed" "$OUT_OF_MEMORY_STATUS" \
      "$E2E_GAME_STATUS"
    e2e_check_at_most "$name: ms from the start to the end" $((FAILED_START_MOST_S * 1000)) \
      "$(e2e_ms_since "$started_us")"
    e2e_check_eq "$name: the cause on standard error" "1" \
      "$(lines_but_silence "$errors" | grep -c '^zarn: out of memory' || true)"
    e2e_check_eq "$name: lines on standard error besides the cause" "0" \
      "$(lines_but_silence "$errors" | grep -vc '^zarn: out of memory' || true)"
  else
    stop_game TERM
    stop_check_ended "$name: SIGTERM to a game that plays" 0
    cp "$ZARN_E2E_OUTPUT/game.stderr" "$errors"
    e2e_check_eq "$name: lines on standard error of a game that plays" "" \
      "$(lines_but_silence "$errors")"
  fi
}

e2e_init
e2e_start_xvfb
: >"$ZARN_E2E_OUTPUT/waits.log"
for mb in "${LIMITS_MB[@]}"; do run_under_limit "$mb MB" $((mb * 1024)); done
for ((round = 1; round <= EDGE_ROUNDS; round++)); do
  for kb in "${EDGE_LIMITS_KB[@]}"; do run_under_limit "$kb KB ($round)" "$kb"; done
done
e2e_finish
