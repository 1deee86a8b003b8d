#!/usr/bin/env bash
# A machine with no sound device (no sound server, no sound card): the game says so in one line
# on standard error and plays silent, with the countdown paced by its tones as ever, and ends
# at "n" at once with status 0. Both ways SDL finds no device are tried: a sound server that is
# not there, and the sound library with no card to open.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_screens.sh"

# Standard error holds the game's own lines only: a sanitizer build keeps its summary of
# suppressed leaks to itself.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0"
# The countdown's second and third calls each wait for the tone before: two tones of 1.03 s,
# about 2.05 s (its pauses alone are 1 s). The screenshots that find "Partez !" are taken a
# tenth of a second or two apart.
readonly COUNTDOWN_LEAST_MS=1750
readonly COUNTDOWN_MOST_MS=3500
readonly END_MOST_MS=1500

# Plays a match with no sound device; SDL_AUDIODRIVER as given, or SDL's own choice when empty.
play_silent() {  # WHAT SDL_AUDIODRIVER
  local what=$1
  # A sound server socket that nobody listens on, and a sound library configuration with no
  # card in it, whatever the machine has.
  local empty_config="$E2E_TMP/empty.conf"
  : >"$empty_config"
  export PULSE_SERVER="unix:$E2E_TMP/no_server" ALSA_CONFIG_PATH="$empty_config"
  if [[ -n "$2" ]]; then export SDL_AUDIODRIVER=$2; else unset SDL_AUDIODRIVER; fi
  e2e_start_game
  e2e_wait_window
  e2e_wait_row "$what: title" 10 3 "Béta version 2.0" --ink "$E2E_LIGHT_GREY"
  e2e_key 1 Return Return
  local names_us
  names_us=$(e2e_now_us)
  e2e_wait_row "$what: go" 6 22 "$(e2e_match_row "joueur 1" "joueur 2" go)" --ink "$E2E_LIGHT_GREY"
  local countdown_ms
  countdown_ms=$(e2e_ms_since "$names_us")
  e2e_log "$what: \"Partez !\" seen $countdown_ms ms after the names"
  e2e_check_at_least "$what: ms from the names to \"Partez !\"" "$COUNTDOWN_LEAST_MS" \
    "$countdown_ms"
  e2e_check_at_most "$what: ms from the names to \"Partez !\"" "$COUNTDOWN_MOST_MS" "$countdown_ms"
  e2e_key_times 50 space
  e2e_wait_row "$what: winner" 5 23 "$(blanks 4)Winner" --ink "$E2E_LIGHT_GREY"
  e2e_wait_text "$what: game over" 5 "$(blanks 9)Game over



continue ? (o,n)" --ink "$E2E_LIGHT_GREY"
  e2e_key n
  local end_us
  end_us=$(e2e_now_us)
  e2e_wait_exit 5
  e2e_check_at_most "$what: ms from \"n\" to the end" "$END_MOST_MS" "$(e2e_ms_since "$end_us")"
  e2e_check_eq "$what: exit status after \"n\"" "0" "$E2E_GAME_STATUS"
  cp "$ZARN_E2E_OUTPUT/game.stderr" "$ZARN_E2E_OUTPUT/$what.stderr"
  e2e_check_eq "$what: lines on standard error" "1" "$(wc -l <"$ZARN_E2E_OUTPUT/game.stderr")"
  e2e_check_eq "$what: what standard error says" "1" \
    "$(grep -c '^zarn: no sound device (.*): the game plays silent$' "$ZARN_E2E_OUTPUT/game.stderr")"
}

e2e_init
e2e_start_xvfb
play_silent no_server pulseaudio
play_silent no_card ""
e2e_finish
