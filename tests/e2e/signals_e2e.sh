#!/usr/bin/env bash
# Signals from the terminal or the session: SIGINT (Ctrl-C in the starting terminal) is the break
# key and never ends the game; SIGTERM and SIGHUP end it through its normal end, status 0.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"

# shellcheck disable=SC2317  # run by e2e_wait_screen
menu_shown() { [[ "$(e2e_screen_row 8)" == "2             Options" ]]; }
# shellcheck disable=SC2317
options_shown() { [[ "$(e2e_screen_row 10)" == "         Options" ]]; }

e2e_init
e2e_start_xvfb
for ending in TERM HUP; do
  e2e_start_game
  e2e_wait_window
  e2e_wait_screen "menu_$ending" 10 menu_shown --ink "$E2E_LIGHT_GREY"
  # At the main menu the break key reads as a key that is neither 1 nor 2: the menu again.
  kill -INT "$E2E_GAME_PID"
  sleep 0.3
  e2e_check_eq "alive after SIGINT" "yes" "$(kill -0 "$E2E_GAME_PID" 2>/dev/null && echo yes || echo no)"
  e2e_key 2
  e2e_wait_screen "options_$ending" 10 options_shown --ink "$E2E_LIGHT_GREY"
  kill -"$ending" "$E2E_GAME_PID"
  e2e_wait_exit 10
  e2e_check_eq "exit status after SIG$ending" "0" "$E2E_GAME_STATUS"
done
e2e_finish
