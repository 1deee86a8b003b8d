#!/usr/bin/env bash
# The game's sound stream as a sound server's mixer shows it, read back from a private
# PulseAudio server while the countdown plays: the application "THE ZARN" with the icon of its
# desktop entry, a stream of the PC speaker's tones, the role of a game; and what the user sets
# for the sound server's client library stays. Skipped (status 77) without PulseAudio.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_screens.sh"
source "$(dirname "${BASH_SOURCE[0]}")/pulse_env.sh"

pulse_env_require

# Starts the game, takes it to the countdown and lists its stream once the server has it.
#   check_stream NAME [e2e_start_game options]
check_stream() {
  local name=$1
  shift
  e2e_start_game "$@"
  e2e_wait_window
  e2e_wait_row "$name-title" 10 3 "Béta version 2.0" --ink "$E2E_LIGHT_GREY"
  e2e_key 1 Return Return
  e2e_wait_until 10 "the game's stream on the private server" pulse_env_plays "$E2E_GAME_PID"
  pactl list sink-inputs >"$ZARN_E2E_OUTPUT/$name.sink-inputs.txt"
}

# The value of KEY in the listing of the game's stream.
listed() {
  sed -n "s/^[[:space:]]*$2 = \"\\(.*\\)\"\$/\\1/p" "$ZARN_E2E_OUTPUT/$1.sink-inputs.txt" |
    head -n 1
}

e2e_init
E2E_CLEANUP_STEPS+=(pulse_env_stop)
e2e_start_xvfb
pulse_env_start "$E2E_TMP/pulse"

check_stream named
e2e_check_eq "application name" "THE ZARN" "$(listed named application.name)"
e2e_check_eq "application icon" "zarn" "$(listed named application.icon_name)"
e2e_check_eq "stream name" "PC speaker" "$(listed named media.name)"
e2e_check_eq "role" "game" "$(listed named media.role)"
e2e_check_eq "the game's own process" "$E2E_GAME_PID" "$(listed named application.process.id)"
e2e_close_window
e2e_wait_exit 10
e2e_check_eq "exit status" "0" "$E2E_GAME_STATUS"

check_stream user_set --env "PULSE_PROP_media.role=music"
e2e_check_eq "a role the user set" "music" "$(listed user_set media.role)"
e2e_check_eq "the application name beside it" "THE ZARN" "$(listed user_set application.name)"
e2e_close_window
e2e_wait_exit 10
e2e_finish
