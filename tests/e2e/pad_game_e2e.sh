#!/usr/bin/env bash
# The benchmark's pad game (bench/zarn_with_pad.cpp: the game with a virtual pad of SDL's)
# played by its pad: the menu's 1 and both names by the pad's presses, up to the match's
# countdown; the window's close then ends it with status 0 and no line on standard error, the
# sanitizer build's included, which keeps the leak of a system library to itself as the game
# does.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_screens.sh"
source "$(dirname "${BASH_SOURCE[0]}")/stop_lib.sh"

# The presses begin this long after the start, well after the title: the south button, Start
# twice, and no tap.
readonly PRESSES_AFTER_MS=3000

[[ -x "${ZARN_PAD_GAME:-}" ]] || e2e_die "not an executable: ZARN_PAD_GAME"

e2e_init
e2e_start_xvfb
stop_start_at_title title --bin "$ZARN_PAD_GAME" "${E2E_QUIET_GAME[@]}" \
  --env "ZARN_PAD_PRESSES=$PRESSES_AFTER_MS 0 0"
e2e_wait_screen countdown 15 e2e_countdown_shown --ink "$E2E_LIGHT_GREY"
e2e_close_window
e2e_wait_exit 10
e2e_check_eq "exit status" 0 "$E2E_GAME_STATUS"
e2e_check_eq "standard error" "" "$(<"$ZARN_E2E_OUTPUT/game.stderr")"
e2e_finish
