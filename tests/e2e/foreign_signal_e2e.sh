#!/usr/bin/env bash
# Signals the game has no use for (SIGUSR1, SIGUSR2) change nothing: the game goes on, and
# SIGTERM after them still ends it within a second with status 0.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_screens.sh"
source "$(dirname "${BASH_SOURCE[0]}")/stop_lib.sh"

e2e_init
e2e_start_xvfb
for foreign in USR1 USR2; do
  stop_start_at_title "title_$foreign"
  kill -"$foreign" "$E2E_GAME_PID"
  stop_check_still_running "alive after SIG$foreign"
  stop_game TERM
  stop_check_ended "SIGTERM after SIG$foreign" 0
done
e2e_finish
