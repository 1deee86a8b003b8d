#!/usr/bin/env bash
# A sound server that stops answering (SIGSTOP of a private PulseAudio) never holds up the
# game: with the audio device open when the server froze, closing the window ends the game
# within a bounded time, status 0; with the device closed in a silence, the countdown that
# wants it opened again goes on at its pace, silent, and closing the window ends the game as
# quickly. Skipped (status 77) when PulseAudio is not installed.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_screens.sh"
source "$(dirname "${BASH_SOURCE[0]}")/pulse_env.sh"

# The game gives the sound server half a second to let go of the device, then ends without it.
readonly END_MOST_MS=1500
# The device is closed after 1.5 s of silence.
readonly CLOSED_TIMEOUT_S=10

pulse_env_require

# Whether the game has stopped playing into the private server (asked only while it answers).
# shellcheck disable=SC2317  # run by e2e_wait_until
game_stream_gone() { ! pulse_env_plays "$E2E_GAME_PID"; }

freeze_server() {
  kill -STOP "$PULSE_ENV_SERVER_PID"
  e2e_log "sound server stopped"
}
thaw_server() {
  kill -CONT "$PULSE_ENV_SERVER_PID"
  e2e_log "sound server going on"
}

close_and_time() {  # WHAT
  local close_us
  e2e_mark_cpu_wait
  e2e_close_window
  # Asked once the tool has sent it: how long the tool takes to start is the test's.
  close_us=$(e2e_now_us)
  e2e_wait_exit 10
  e2e_check_ended_within "$1: ms from closing the window to the end" "$END_MOST_MS" \
    "$close_us"
  e2e_check_eq "$1: exit status after closing the window" "0" "$E2E_GAME_STATUS"
}

e2e_init
E2E_CLEANUP_STEPS+=(pulse_env_stop)
e2e_start_xvfb
pulse_env_start "$E2E_TMP/pulse"
unset PULSE_LATENCY_MSEC

# The device open (the game tries it once at start, and the countdown's tones keep it open).
e2e_start_game
e2e_wait_window
e2e_wait_row open_title 10 3 "Béta version 2.0" --ink "$E2E_LIGHT_GREY"
e2e_key 1 Return Return
e2e_wait_until "$E2E_WINDOW_TIMEOUT_S" "the game's audio stream on the private server" pulse_env_plays "$E2E_GAME_PID"
freeze_server
close_and_time device_open
thaw_server

# The device closed in a silence, then wanted again while the server does not answer.
e2e_start_game
e2e_wait_window
e2e_wait_row closed_title 10 3 "Béta version 2.0" --ink "$E2E_LIGHT_GREY"
e2e_wait_until "$E2E_WINDOW_TIMEOUT_S" "the game's audio stream on the private server" pulse_env_plays "$E2E_GAME_PID"
e2e_wait_until "$CLOSED_TIMEOUT_S" "the game's stream closed in the silence" game_stream_gone
freeze_server
e2e_key 1 Return Return
e2e_wait_row closed_go 6 22 "$(e2e_match_row "joueur 1" "joueur 2" go)" --ink "$E2E_LIGHT_GREY"
close_and_time device_closed
thaw_server
e2e_finish
