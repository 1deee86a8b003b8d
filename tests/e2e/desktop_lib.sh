# shellcheck shell=bash
# Helpers for the tests of the game as a desktop application: a window manager on the private X
# server, moving and resizing the window, and the title screen checked at any window size. Source
# it after e2e_lib.sh.

# shellcheck disable=SC2034  # for the tests that source this
readonly DESKTOP_SCREEN_SIZE=1280x1024  # the private X server's screen

DESKTOP_WM_PID=""

# shellcheck disable=SC2317  # run by e2e_cleanup
desktop_stop_window_manager() { e2e_stop_process "$DESKTOP_WM_PID"; }

desktop_wm_ready() {
  kill -0 "$DESKTOP_WM_PID" 2>/dev/null || e2e_die "the window manager ended"
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# Starts a small window manager that handles fullscreen requests, as a desktop's does: evilwm,
# with a one-pixel border and nothing else, or jwm, which frames a window in a title bar and
# maximises it as a desktop does (evilwm takes a window maximised both ways for one in full
# screen).
#   desktop_start_window_manager evilwm|jwm
desktop_start_window_manager() {
  local manager=$1
  e2e_require_tool "$manager"
  e2e_require_tool xprop
  if [[ "$manager" == jwm ]]; then
    # Its own configuration, without the system's menus and start-up programs.
    printf '<?xml version="1.0"?>\n<JWM></JWM>\n' >"$E2E_TMP/jwmrc"
    jwm -f "$E2E_TMP/jwmrc" >"$ZARN_E2E_OUTPUT/window_manager.log" 2>&1 &
  else
    # The X server's own font: evilwm's default ("variable") needs a font package of 75 or 100
    # dpi.
    evilwm -fn fixed >"$ZARN_E2E_OUTPUT/window_manager.log" 2>&1 &
  fi
  DESKTOP_WM_PID=$!
  E2E_CLEANUP_STEPS+=(desktop_stop_window_manager)
  e2e_wait_until "$E2E_XVFB_TIMEOUT_S" "the window manager" desktop_wm_ready
  e2e_log "window manager running (pid $DESKTOP_WM_PID)"
}

# Starts the game keeping its window in the state folder STATE (what follows are e2e_start_game's
# own arguments) and waits for its window.
#   desktop_start_remembering STATE [ARGUMENT...]
desktop_start_remembering() {
  local state=$1
  shift
  e2e_start_game --env "XDG_STATE_HOME=$state" "$@"
  e2e_wait_window
}

# Closes the game's window as a window manager does and checks that the game ended with status
# 0; NAME says which run it was.
desktop_close_game() {
  e2e_close_window
  e2e_wait_exit 10
  e2e_check_eq "$1: exit status" "0" "$E2E_GAME_STATUS"
}

# Waits until the game's window has a size WIDTHxHEIGHT.
desktop_wait_window_size() {
  local size=$1
  # shellcheck disable=SC2317  # run by e2e_wait_until
  size_is() { [[ "$(e2e_window_size)" == "$1" ]]; }
  e2e_wait_until 10 "window size $size" size_is "$size"
  e2e_log "window size $size"
}

# Moves the game's window to X Y.
desktop_move_window() {
  timeout 10 xdotool windowmove --sync "$E2E_WINDOW" "$1" "$2" ||
    e2e_die "cannot move the window to $1 $2"
}

# Resizes the game's window to WIDTHxHEIGHT and waits until it has that size.
desktop_resize_window() {
  local size=$1
  timeout 10 xdotool windowsize --sync "$E2E_WINDOW" "${size%x*}" "${size#*x}" ||
    e2e_die "cannot resize the window to $size"
  desktop_wait_window_size "$size"
}

# Asks the window manager for the game's window maximised (on) or an ordinary one again (off).
desktop_maximize_window() {
  "$ZARN_MAXIMIZE_WINDOW" "$E2E_WINDOW" "$1" || e2e_die "cannot ask for the window maximised $1"
}

# Whether the window manager has the game's window maximised: yes or no.
desktop_window_maximized() {
  if xprop -id "$E2E_WINDOW" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_HORZ; then
    echo yes
  else
    echo no
  fi
}

# Waits until the game's window is maximised (yes) or not (no).
desktop_wait_maximized() {
  # shellcheck disable=SC2317  # run by e2e_wait_until
  maximized_is() { [[ "$(desktop_window_maximized)" == "$1" ]]; }
  e2e_wait_until 10 "window maximised: $1" maximized_is "$1"
  e2e_log "window maximised: $1"
}

# The title drawn down to its last row, the menu's: a present may come while it is drawn.
# shellcheck disable=SC2317  # run by e2e_wait_screen
desktop_title_shown() {
  [[ "$(e2e_screen_row 1)" == "              THE ZARN" &&
    "$(e2e_screen_row 3)" == "Béta version 2.0" &&
    "$(e2e_screen_row 8)" == "2             Options" ]]
}

# Waits for the title screen in the picture rectangle PICTURE ("X Y W H"), and checks the text,
# the colours and the border: BORDER is "none" when the picture fills the window, else the
# background's colour number.
#   desktop_check_title NAME PICTURE BORDER
desktop_check_title() {
  local name=$1 picture=$2 border=$3
  e2e_wait_screen "$name" 10 desktop_title_shown --ink "$E2E_LIGHT_GREY"
  e2e_check_eq "$name: picture" "$picture" "$(e2e_screen_fact picture)"
  e2e_check_eq "$name: border" "$border" "$(e2e_screen_fact border)"
  e2e_check_eq "$name: background" "$E2E_BLUE" "$(e2e_screen_fact background)"
  e2e_check_eq "$name: colours" "$E2E_BLUE $E2E_LIGHT_GREY" "$(e2e_screen_colours)"
  e2e_check_eq "$name: row 2" "         Jeu de rapidité pour deux" "$(e2e_screen_row 2)"
  e2e_check_eq "$name: row 7" "1             Jeu" "$(e2e_screen_row 7)"
  e2e_check_eq "$name: row 8" "2             Options" "$(e2e_screen_row 8)"
}
