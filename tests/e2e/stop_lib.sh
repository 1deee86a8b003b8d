# shellcheck shell=bash
# Helpers on top of e2e_lib.sh and e2e_screens.sh for the tests of how the game ends when asked
# to from outside, whatever it is doing at the time. Source it after them.

# The stop must end the game within a second, whatever its program thread is blocked on.
readonly STOP_LIMIT_MS=1000
STOP_SENT_US=""

# Waits until the title is on screen.
stop_wait_title() {
  e2e_wait_row "$1" 10 1 "$(blanks 14)THE ZARN" --ink "$E2E_LIGHT_GREY"
}

# Starts the game and waits until its title is on screen (NAME the screenshot's).
#   stop_start_at_title NAME [e2e_start_game options]
stop_start_at_title() {
  local name=$1
  shift
  e2e_start_game "$@"
  e2e_wait_window
  stop_wait_title "$name"
}

# Gives the game a moment to take what it was sent or to block on what it waits for, then checks
# that it still runs.
stop_check_still_running() {
  sleep 0.3
  e2e_check_running "$1"
}

# Asks the game to end: HOW is a signal name (TERM, HUP) or "close" for the window's close
# button.
stop_game() {
  local how=$1
  e2e_mark_cpu_wait
  STOP_SENT_US=$(e2e_now_us)
  if [[ "$how" == close ]]; then
    e2e_close_window
    # Asked once the tool has sent it: how long the tool takes to start is the test's.
    STOP_SENT_US=$(e2e_now_us)
  else
    kill -"$how" "$E2E_GAME_PID"
    e2e_log "sent SIG$how"
  fi
}

# Checks that the game ended with STATUS within STOP_LIMIT_MS of stop_game.
#   stop_check_ended WHAT STATUS
stop_check_ended() {
  local what=$1 status=$2
  e2e_wait_exit 10
  e2e_check_eq "$what: exit status" "$status" "$E2E_GAME_STATUS"
  e2e_check_ended_within "$what: ms from the request to the end" "$STOP_LIMIT_MS" \
    "$STOP_SENT_US"
}
