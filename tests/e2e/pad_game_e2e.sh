#!/usr/bin/env bash
# The benchmark's pad game (bench/zarn_with_pad.cpp: the game with a virtual pad of SDL's)
# played by its pad: the menu's 1 and both names by the pad's presses, up to the match's
# countdown; the window's close then ends it with status 0 and no line on standard error, the
# sanitizer build's included, which keeps the leak of a system library to itself as the game
# does. Then with a pad of sticks alone plugged in first, which takes no player's place: the
# pad's taps win the match for player 1.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_screens.sh"
source "$(dirname "${BASH_SOURCE[0]}")/stop_lib.sh"

# The presses begin this long after the start, well after the title: the south button, Start
# twice, then the taps, TAP_GAP_MS apart (two 40 ms halves of a press and a rest).
readonly PRESSES_AFTER_MS=3000
readonly TAP_GAP_MS=100
# A match is 50 taps; two more, which the second after the win takes for nothing.
readonly TAPS=52

[[ -x "${ZARN_PAD_GAME:-}" ]] || e2e_die "not an executable: ZARN_PAD_GAME"

# Whether the last reading names a match's winner, under either track.
# shellcheck disable=SC2317  # run by e2e_wait_screen
winner_shown() { [[ "$(e2e_screen_row 23)" == *Winner ]]; }

# Closes the window and checks the end: status 0, nothing on standard error. WHAT names the run.
close_and_check() {
  local what=$1
  e2e_close_window
  e2e_wait_exit 10
  e2e_check_eq "$what: exit status" 0 "$E2E_GAME_STATUS"
  e2e_check_eq "$what: standard error" "" "$(<"$ZARN_E2E_OUTPUT/game.stderr")"
}

e2e_init
e2e_start_xvfb
stop_start_at_title title --bin "$ZARN_PAD_GAME" "${E2E_QUIET_GAME[@]}" \
  --env "ZARN_PAD_PRESSES=$PRESSES_AFTER_MS 0 0"
e2e_wait_screen countdown 15 e2e_countdown_shown --ink "$E2E_LIGHT_GREY"
close_and_check "the pad alone"

stop_start_at_title title_beside_sticks --bin "$ZARN_PAD_GAME" "${E2E_QUIET_GAME[@]}" \
  --env ZARN_PAD_WITHOUT_BUTTONS=1 --env "ZARN_PAD_PRESSES=$PRESSES_AFTER_MS $TAPS $TAP_GAP_MS"
e2e_wait_screen countdown_beside_sticks 15 e2e_countdown_shown --ink "$E2E_LIGHT_GREY"
# The countdown's 1.5 s, and the taps.
e2e_wait_screen winner_beside_sticks $((2 + TAPS * TAP_GAP_MS / 1000 + 5)) winner_shown \
  --ink "$E2E_LIGHT_GREY"
e2e_check_eq "beside a pad of sticks alone: the winner" "$(blanks 4)Winner" "$(e2e_screen_row 23)"
close_and_check "beside a pad of sticks alone"
e2e_finish
