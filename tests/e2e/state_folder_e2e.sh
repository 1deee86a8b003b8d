#!/usr/bin/env bash
# The game killed at each step of keeping its window (its temporary file made, written, synced
# before the rename) leaves the remembered window whole and its temporary file; each run removes
# what the one before left as it starts, and leaves alone a link of that name to a file
# elsewhere. A home that does not exist is not made: the window is not kept, in one line.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"

# The calls the game makes once each on its temporary file, in order: the lock right after its
# making, the sync after its writing, the rename over the remembered file.
readonly STEPS=(flock fsync rename)

leftovers() { find "$state/zarn" -maxdepth 1 -type f -name 'window.??????' | wc -l; }

e2e_init
e2e_require_tool strace
e2e_start_xvfb
state="$E2E_TMP/state"

desktop_start_remembering "$state"
desktop_close_game "first start"
cp "$state/zarn/window" "$E2E_TMP/window.first"

for step in "${STEPS[@]}"; do
  # Killed as it enters the call, as a power cut or a kill -9 would.
  e2e_start_game --env "XDG_STATE_HOME=$state" --bin strace -- -f -qq -o /dev/null \
    -e "trace=$step" -e "inject=$step:signal=KILL" "$ZARN_BIN"
  tracer=$E2E_GAME_PID
  e2e_wait_until 10 "the game under strace" pgrep -P "$tracer" >/dev/null
  E2E_GAME_PID=$(pgrep -P "$tracer")
  e2e_wait_window
  e2e_close_window
  E2E_GAME_PID=$tracer
  e2e_wait_exit 10
  e2e_check_eq "killed at $step: the status of a kill" "137" "$E2E_GAME_STATUS"
  e2e_check_eq "killed at $step: the remembered window whole" "" \
    "$(cmp "$E2E_TMP/window.first" "$state/zarn/window" 2>&1)"
  e2e_check_eq "killed at $step: its own temporary alone" "1" "$(leftovers)"
done

printf 'not the game'"'"'s\n' >"$E2E_TMP/elsewhere"
ln -s "$E2E_TMP/elsewhere" "$state/zarn/window.L1nk00"
desktop_start_remembering "$state"
e2e_check_eq "the next run: no temporary left once its window is up" "0" "$(leftovers)"
desktop_close_game "the next run"
e2e_check_eq "the next run: the remembered window and the link" "window window.L1nk00" \
  "$(find "$state/zarn" -mindepth 1 -printf '%f\n' | sort | paste -sd ' ' -)"
e2e_check_eq "the link's file untouched" "not the game's" "$(<"$E2E_TMP/elsewhere")"

home="$E2E_TMP/nonexistent/deep"
e2e_start_game --env "HOME=$home" --env XDG_STATE_HOME= "${E2E_QUIET_GAME[@]}"
e2e_wait_window
desktop_close_game "a home that does not exist"
e2e_check_eq "a home that does not exist: the one line" \
  "zarn: cannot keep the window's place in $home/.local/state/zarn: No such file or directory" \
  "$(cat "$ZARN_E2E_OUTPUT/game.stderr")"
e2e_check_eq "a home that does not exist: not made" "no" \
  "$([[ -e "$E2E_TMP/nonexistent" ]] && echo yes || echo no)"
e2e_finish
