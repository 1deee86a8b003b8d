#!/usr/bin/env bash
# A machine with no sound device (no sound server, no sound card): the game says so in one line
# on standard error and plays silent, with the countdown paced by its tones as ever, and ends
# at "n" at once with status 0. Both ways SDL finds no device are tried: a sound server that is
# not there, and the sound library with no card to open.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_screens.sh"
source "$(dirname "${BASH_SOURCE[0]}")/trace_lib.sh"

# Standard error holds the game's own lines only: a sanitizer build keeps its summary of
# suppressed leaks to itself.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0"
readonly END_MOST_MS=1500
# The keys typed up to the match: "1" at the menu and Return for each name.
readonly KEYS_TO_THE_MATCH=3

# The countdown's pace, from the game's trace: from the push of the Return that ends the names
# to the print of "Partez !" (the last change before the next key), against the game's own
# figure. The figure starts the countdown at the start of a tone-clock period, a real start up
# to a period into one; a thread of the game may be late by what it still takes for running.
check_countdown() {  # WHAT TRACE
  local what=$1 trace=$2 pushed printed
  pushed=$(trace_key_pushed "$trace" "$KEYS_TO_THE_MATCH")
  printed=$(trace_last_change_after_key "$trace" "$KEYS_TO_THE_MATCH")
  [[ -n "$pushed" && -n "$printed" ]] || e2e_die "$what: no names' end and \"Partez !\" in $trace"
  local countdown_ns=$((printed - pushed))
  e2e_log "$what: \"Partez !\" printed $((countdown_ns / 1000)) us after the names, the game's" \
    "figure $((MATCH_PARTEZ_NS / 1000)) us"
  e2e_check_at_least "$what: ns from the names to \"Partez !\"" \
    "$((MATCH_PARTEZ_NS - TONE_CLOCK_PERIOD_NS))" "$countdown_ns"
  e2e_check_at_most "$what: ns from the names to \"Partez !\"" "$((MATCH_PARTEZ_NS + LATE_NS))" \
    "$countdown_ns"
}

# Plays a match with no sound device; SDL_AUDIODRIVER as given, or SDL's own choice when empty.
play_silent() {  # WHAT SDL_AUDIODRIVER
  local what=$1
  # A sound server socket that nobody listens on, and a sound library configuration with no
  # card in it, whatever the machine has.
  local empty_config="$E2E_TMP/empty.conf"
  : >"$empty_config"
  export PULSE_SERVER="unix:$E2E_TMP/no_server" ALSA_CONFIG_PATH="$empty_config"
  if [[ -n "$2" ]]; then export SDL_AUDIODRIVER=$2; else unset SDL_AUDIODRIVER; fi
  local trace="$ZARN_E2E_OUTPUT/$what.trace"
  e2e_start_game --env "ZARN_TRACE=$trace"
  e2e_wait_window
  e2e_wait_row "$what: title" 10 3 "Béta version 2.0" --ink "$E2E_LIGHT_GREY"
  e2e_key 1 Return Return
  e2e_wait_row "$what: go" 6 22 "$(e2e_match_row "joueur 1" "joueur 2" go)" --ink "$E2E_LIGHT_GREY"
  e2e_key_times 50 space
  e2e_wait_row "$what: winner" 5 23 "$(blanks 4)Winner" --ink "$E2E_LIGHT_GREY"
  e2e_wait_text "$what: game over" 5 "$(blanks 9)Game over



continue ? (o,n)" --ink "$E2E_LIGHT_GREY"
  e2e_mark_cpu_wait
  e2e_key n
  local end_us
  end_us=$(e2e_now_us)
  e2e_wait_exit 5
  e2e_check_ended_within "$what: ms from \"n\" to the end" "$END_MOST_MS" "$end_us"
  e2e_check_eq "$what: exit status after \"n\"" "0" "$E2E_GAME_STATUS"
  check_countdown "$what" "$trace"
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
