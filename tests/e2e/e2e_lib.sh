# shellcheck shell=bash
# Helpers for the end-to-end tests: a private X server, the game in a window on it, keys typed
# with xdotool, and screenshots read back through screen_reader. Source it from a test script
# that runs under `set -euo pipefail`. The environment names the game and the tools:
#   ZARN_BIN            the game
#   ZARN_CLOSE_WINDOW   the tool that asks a window to close (WM_DELETE_WINDOW)
#   ZARN_SCREEN_READER  the tool that reads a screenshot back as colours and text
#   ZARN_E2E_OUTPUT     where the test leaves its screenshots and logs for humans
# Every wait has a timeout, so a hung game fails the test instead of hanging it.

# A failure inside $(...) fails the command that uses it, as it would outside.
shopt -s inherit_errexit

source "$(dirname "${BASH_SOURCE[0]}")/e2e_process.sh"

readonly E2E_XVFB_TIMEOUT_S=10
# the sanitizer build starts slowly, and opens its audio device as slowly, after the first frame
readonly E2E_WINDOW_TIMEOUT_S=20
readonly E2E_KEY_DELAY_MS=30
readonly E2E_POLL_S=0.05
# The PC colour numbers that screen_reader takes and reports, for the tests that source this.
# shellcheck disable=SC2034
readonly E2E_BLUE=1 E2E_CYAN=3 E2E_MAGENTA=5 E2E_BROWN=6 E2E_LIGHT_GREY=7

# e2e_start_game options for a standard error that holds the game's own lines only: no sound
# device to miss, no sanitizer summary.
# shellcheck disable=SC2034  # for the tests that source this
readonly E2E_QUIET_GAME=(--env SDL_AUDIODRIVER=dummy
  --env "LSAN_OPTIONS=${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0")

E2E_TMP=""          # private temporary folder, removed at exit
E2E_XVFB_PID=""
E2E_GAME_PID=""
E2E_HELPER_PIDS=()  # processes a test started beside the game (pipe writers, say)
# Commands the cleanup runs once the game and the helpers have ended, before the X server goes
# and the temporary folder is removed (a sound server living there, a window manager).
E2E_CLEANUP_STEPS=()
E2E_WINDOW=""       # the game's X window id
E2E_GAME_STATUS=""  # the game's exit status, once e2e_wait_exit has seen it end
E2E_SCREEN=""       # the last screen_reader output file
E2E_FAILURES=0
E2E_SKIPS=()        # checks left undecided, each with why
# How long the game's threads (and its servers', see e2e_read_cpu_wait) have run on a processor
# and waited for one, in ms, as last read while it ran, and both at the moment a timed check
# counts from (e2e_mark_cpu_wait).
E2E_GAME_CPU_RUN_MS=0
E2E_GAME_CPU_WAIT_MS=0
E2E_CPU_RUN_MARK_MS=0
E2E_CPU_WAIT_MARK_MS=0
E2E_GAME_ALIVE_US=0 # when the game was last seen running, and seen ended
E2E_GAME_ENDED_US=0

e2e_now_us() { printf '%s\n' "${EPOCHREALTIME/./}"; }

E2E_START_US=$(e2e_now_us)

e2e_log() {
  local elapsed_ms=$((($(e2e_now_us) - E2E_START_US) / 1000))
  printf '[%6d ms] %s\n' "$elapsed_ms" "$*" >&2
}

# Ends the test at once (cleanup runs from the exit trap).
e2e_die() {
  printf 'FAIL: %s\n' "$*" >&2
  exit 1
}

# Records a failed check and goes on, so that one run shows every difference.
e2e_check_eq() {
  local what=$1 expected=$2 actual=$3
  if [[ "$actual" == "$expected" ]]; then
    e2e_log "ok: $what"
  else
    printf 'FAIL: %s\n  expected: "%s"\n  actual:   "%s"\n' "$what" "$expected" "$actual" >&2
    E2E_FAILURES=$((E2E_FAILURES + 1))
  fi
}

# Reads how long the game's threads, and those of the servers it waits on (the X server, a sound
# server), have run and waited for a processor (the kernel's schedstat), while the game runs; a
# thread that ended takes its counts with it, so the most read is kept.
e2e_read_cpu_wait() {
  local run_ms wait_ms pid files=()
  for pid in "$E2E_GAME_PID" "$E2E_XVFB_PID" "${PULSE_ENV_SERVER_PID:-}"; do
    [[ -n "$pid" ]] && files+=(/proc/"$pid"/task/*/schedstat)
  done
  read -r run_ms wait_ms < <(cat "${files[@]}" 2>/dev/null |
    awk '{ run += $1; wait += $2 } END { printf "%d %d\n", run / 1000000, wait / 1000000 }') ||
    return 0
  if ((run_ms > E2E_GAME_CPU_RUN_MS)); then E2E_GAME_CPU_RUN_MS=$run_ms; fi
  if ((wait_ms > E2E_GAME_CPU_WAIT_MS)); then E2E_GAME_CPU_WAIT_MS=$wait_ms; fi
}

# Marks the moment a timed check of the game counts from.
e2e_mark_cpu_wait() {
  e2e_read_cpu_wait
  E2E_CPU_RUN_MARK_MS=$E2E_GAME_CPU_RUN_MS
  E2E_CPU_WAIT_MARK_MS=$E2E_GAME_CPU_WAIT_MS
}

# Checks that the game, seen ended by e2e_wait_exit, ended at most LIMIT ms (a figure of its own)
# after SINCE_US, the moment of e2e_mark_cpu_wait. It ended after it was last seen running and
# before it was seen ended: beyond the limit only in between, the observer ran too seldom to
# tell. Beyond it anyway, a game (with its servers) that meanwhile waited for a processor longer
# than it ran had less than half of the processor it was ready to use: the machine was too busy
# to tell.
# Either way the check is skipped, and says so.
e2e_check_ended_within() {
  local what=$1 limit=$2 since_us=$3
  local most=$(((E2E_GAME_ENDED_US - since_us) / 1000))
  local least=$(((E2E_GAME_ALIVE_US - since_us) / 1000))
  local ran=$((E2E_GAME_CPU_RUN_MS - E2E_CPU_RUN_MARK_MS))
  local waited=$((E2E_GAME_CPU_WAIT_MS - E2E_CPU_WAIT_MARK_MS))
  local why=""
  if ((most <= limit)); then
    e2e_log "ok: $what ($most <= $limit)"
    return
  elif ((least <= limit)); then
    why="seen running $least ms after, ended by $most ms"
  elif ((waited > ran)); then
    why="$most ms, the game running $ran ms and waiting $waited ms for a processor"
  else
    printf 'FAIL: %s\n  expected at most %s, got %s (running still at %s; %s ms run, %s waited)\n' \
      "$what" "$limit" "$most" "$least" "$ran" "$waited" >&2
    E2E_FAILURES=$((E2E_FAILURES + 1))
    return
  fi
  E2E_SKIPS+=("$what: over $limit ms? $why")
  printf 'SKIP: %s\n' "${E2E_SKIPS[-1]}" >&2
}

# The test's exit status: 0 if every check passed, 77 (skipped) if some could not be decided
# and none failed.
e2e_finish() {
  if ((E2E_FAILURES > 0)); then
    e2e_log "$E2E_FAILURES check(s) failed; screenshots and logs in $ZARN_E2E_OUTPUT"
    exit 1
  fi
  if ((${#E2E_SKIPS[@]} > 0)); then
    e2e_log "skipped, the machine too busy for ${#E2E_SKIPS[@]} check(s): ${E2E_SKIPS[0]}"
    exit 77
  fi
  e2e_log "all checks passed"
  exit 0
}

# Runs COMMAND... every E2E_POLL_S until it succeeds; dies after TIMEOUT_S seconds.
e2e_wait_until() {
  local timeout_s=$1 what=$2
  shift 2
  local deadline_us=$(($(e2e_now_us) + timeout_s * 1000000))
  until "$@"; do
    if (($(e2e_now_us) > deadline_us)); then e2e_die "timed out after ${timeout_s} s: $what"; fi
    sleep "$E2E_POLL_S"
  done
}

e2e_cleanup() {
  local status=$?
  set +e
  e2e_stop_process "$E2E_GAME_PID"
  local helper step
  for helper in "${E2E_HELPER_PIDS[@]}"; do e2e_stop_process "$helper"; done
  for step in "${E2E_CLEANUP_STEPS[@]}"; do "$step"; done
  e2e_stop_process "$E2E_XVFB_PID"
  [[ -n "$E2E_TMP" ]] && rm -rf -- "$E2E_TMP"
  if ((status != 0)) && [[ -s "${ZARN_E2E_OUTPUT:-}/game.stderr" ]]; then
    printf -- '--- game stderr (last lines) ---\n' >&2
    tail -n 30 -- "$ZARN_E2E_OUTPUT/game.stderr" >&2
  fi
  exit "$status"
}

e2e_require_tool() {
  command -v "$1" >/dev/null || e2e_die "missing tool: $1"
}

# Starts a display that takes connections and never answers (DISPLAY=127.0.0.1:N is TCP port
# 6000+N), noting each connection as a line in CONNECTIONS_FILE (/dev/null for none); sets
# E2E_SILENT_DISPLAY.
e2e_start_silent_display() {
  local connections=$1 listener_out="$E2E_TMP/silent_display"
  e2e_require_tool python3
  python3 -c '
import socket, sys
for n in range(100, 300):
    s = socket.socket()
    try:
        s.bind(("127.0.0.1", 6000 + n))
    except OSError:
        s.close()
        continue
    s.listen(8)
    print(n, flush=True)
    peers = []  # each held open, unanswered
    while True:
        peers.append(s.accept()[0])
        with open(sys.argv[1], "a") as log:
            log.write("connected\n")
' "$connections" >"$listener_out" &
  E2E_HELPER_PIDS+=("$!")
  e2e_wait_until 10 "the silent display" test -s "$listener_out"
  # shellcheck disable=SC2034  # for the tests that source this
  E2E_SILENT_DISPLAY="127.0.0.1:$(<"$listener_out")"
}

# Checks the environment, empties the output folder and arms the cleanup.
e2e_init() {
  local variable
  for variable in ZARN_BIN ZARN_CLOSE_WINDOW ZARN_SCREEN_READER ZARN_E2E_OUTPUT; do
    [[ -n "${!variable:-}" ]] || e2e_die "$variable is not set"
  done
  local tool
  for tool in "$ZARN_BIN" "$ZARN_CLOSE_WINDOW" "$ZARN_SCREEN_READER"; do
    [[ -x "$tool" ]] || e2e_die "not an executable: $tool"
  done
  for tool in Xvfb xdotool xdpyinfo timeout /usr/bin/import /usr/bin/convert; do
    e2e_require_tool "$tool"
  done
  mkdir -p -- "$ZARN_E2E_OUTPUT"
  # Only what an earlier run left, in case the folder was given by hand.
  find "$ZARN_E2E_OUTPUT" -maxdepth 1 -type f \( -name '*.ppm' -o -name '*.png' -o -name '*.txt' \
    -o -name '*.log' -o -name '*.stderr' \) -delete
  E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/zarn-e2e.XXXXXX")
  trap e2e_cleanup EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
}

e2e_xvfb_ready() {
  kill -0 "$E2E_XVFB_PID" 2>/dev/null || e2e_die "Xvfb ended; see $ZARN_E2E_OUTPUT/xvfb.log"
  [[ -s "$E2E_TMP/display" ]] || return 1
  DISPLAY=":$(<"$E2E_TMP/display")" xdpyinfo >/dev/null 2>&1
}

# Starts a private X server on a display number it picks itself (so parallel tests never meet)
# and exports DISPLAY for it. DEPTH is the screen's bits per pixel, 24 unless given; SIZE its
# WIDTHxHEIGHT, 1280x1024 unless given.
#   e2e_start_xvfb [DEPTH [SIZE]]
# shellcheck disable=SC2120  # the depth and size are optional
e2e_start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "${2:-1280x1024}x${1:-24}" -nolisten tcp -noreset \
    3>"$E2E_TMP/display" >"$ZARN_E2E_OUTPUT/xvfb.log" 2>&1 &
  E2E_XVFB_PID=$!
  e2e_wait_until "$E2E_XVFB_TIMEOUT_S" "Xvfb answering" e2e_xvfb_ready
  DISPLAY=":$(<"$E2E_TMP/display")"
  export DISPLAY
  e2e_log "Xvfb on $DISPLAY"
}

# Starts the game in the background. Standard input and output default to /dev/null, which the
# game takes for the console; give a file (or pipe) to redirect them. Standard error goes to
# game.stderr in the output folder unless --stderr names another file (or pipe). --closed N
# starts it with standard stream N (0 to 2) closed; --env NAME=VALUE adds to its environment;
# --ulimit "OPTION VALUE" sets a limit of its own (ulimit -v 40960), after its streams are open;
# --bin PROGRAM starts another build of the game. The window is remembered in a fresh folder
# (XDG_STATE_HOME) unless --env sets one.
#   e2e_start_game [--stdin FILE] [--stdout FILE] [--stderr FILE] [--closed N]
#                  [--env NAME=VALUE]... [--ulimit "OPTION VALUE"]... [--bin PROGRAM]
#                  [-- ARGUMENT...]
# The arguments after -- are the game's own.
# shellcheck disable=SC2120  # the options are optional
e2e_start_game() {
  local stdin=/dev/null stdout=/dev/null stderr="$ZARN_E2E_OUTPUT/game.stderr" closed=""
  local environment=() limits=() bin=$ZARN_BIN state
  while (($# > 0)); do
    case $1 in
      --stdin) stdin=$2; shift 2 ;;
      --stdout) stdout=$2; shift 2 ;;
      --stderr) stderr=$2; shift 2 ;;
      --closed) closed=$2; shift 2 ;;
      --env) environment+=("$2"); shift 2 ;;
      --ulimit) limits+=("$2"); shift 2 ;;
      --bin) bin=$2; shift 2 ;;
      --) shift; break ;;
      *) e2e_die "e2e_start_game: unknown option $1" ;;
    esac
  done
  # Each start remembers its window in a folder of its own, unless --env names one: a test
  # never meets what another start left, nor the user's own.
  state=$(mktemp -d "$E2E_TMP/state.XXXXXX")
  (
    exec <"$stdin" >"$stdout" 2>"$stderr"
    case $closed in
      0) exec 0<&- ;;
      1) exec 1>&- ;;
      2) exec 2>&- ;;
      *) ;;
    esac
    local limit
    # shellcheck disable=SC2086  # an option and its value
    for limit in "${limits[@]}"; do ulimit $limit; done
    exec env SDL_VIDEODRIVER=x11 XDG_STATE_HOME="$state" "${environment[@]}" "$bin" "$@"
  ) &
  E2E_GAME_PID=$!
  E2E_GAME_STATUS=""
  E2E_GAME_CPU_RUN_MS=0
  E2E_GAME_CPU_WAIT_MS=0
  E2E_CPU_RUN_MARK_MS=0
  E2E_CPU_WAIT_MARK_MS=0
  E2E_GAME_ALIVE_US=0
  E2E_GAME_ENDED_US=0
  e2e_log "game started (pid $E2E_GAME_PID)"
}

e2e_find_window() {
  kill -0 "$E2E_GAME_PID" 2>/dev/null || e2e_die "the game ended before showing its window"
  E2E_WINDOW=$(xdotool search --onlyvisible --pid "$E2E_GAME_PID" --name '^THE ZARN$' 2>/dev/null |
    head -n 1) || true
  [[ -n "$E2E_WINDOW" ]]
}

# Waits until the game's window is mapped, then gives it the keyboard focus (there is no window
# manager to do it, and SDL reads keys only while focused).
e2e_wait_window() {
  e2e_wait_until "$E2E_WINDOW_TIMEOUT_S" "the game's window" e2e_find_window
  timeout "$E2E_XVFB_TIMEOUT_S" xdotool windowfocus --sync "$E2E_WINDOW" ||
    e2e_die "cannot focus window $E2E_WINDOW"
  e2e_log "window $E2E_WINDOW"
}

e2e_window_name() { xdotool getwindowname "$E2E_WINDOW"; }

# The window's size as WIDTHxHEIGHT.
e2e_window_size() {
  local geometry
  geometry=$(xdotool getwindowgeometry --shell "$E2E_WINDOW")
  local width height
  width=$(sed -n 's/^WIDTH=//p' <<<"$geometry")
  height=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
  printf '%sx%s\n' "$width" "$height"
}

# Presses keys by their X names (space, 0, Return, BackSpace, ...), one after the other, to the
# focused window. xdotool's options may come first: e2e_key --repeat 50 space.
e2e_key() {
  timeout 10 xdotool key --delay "$E2E_KEY_DELAY_MS" "$@" || e2e_die "xdotool key $*"
}

# Types a text as keys.
e2e_type() {
  timeout 30 xdotool type --delay "$E2E_KEY_DELAY_MS" -- "$1" || e2e_die "xdotool type $1"
}

# Takes a screenshot NAME.ppm of the window and reads it back into NAME.txt (E2E_SCREEN), with
# the canvas as read in NAME.canvas.ppm. Options go to screen_reader (--ink COLOUR).
e2e_read_screen() {
  local name=$1
  shift
  local shot="$ZARN_E2E_OUTPUT/$name.ppm"
  timeout 10 /usr/bin/import -window "$E2E_WINDOW" "ppm:$shot" ||
    e2e_die "cannot take a screenshot of window $E2E_WINDOW"
  E2E_SCREEN="$ZARN_E2E_OUTPUT/$name.txt"
  "$ZARN_SCREEN_READER" "$@" --canvas-ppm "$ZARN_E2E_OUTPUT/$name.canvas.ppm" "$shot" \
    >"$E2E_SCREEN" || e2e_die "screen_reader failed on $shot"
  # The X server cuts a screenshot to the screen, which would shift the picture.
  local size
  size=$(e2e_window_size)
  [[ "$(e2e_screen_fact window)" == "${size/x/ }" ]] ||
    e2e_die "screenshot $shot is not the window's size $size: is the window partly off screen?"
}

# Reads the screen again and again until CHECK (a command, run after each reading) succeeds;
# dies after TIMEOUT_S seconds. Leaves the last reading in E2E_SCREEN and a PNG of it.
#   e2e_wait_screen NAME TIMEOUT_S CHECK [screen_reader options]
e2e_wait_screen() {
  local name=$1 timeout_s=$2 check=$3
  shift 3
  local deadline_us=$(($(e2e_now_us) + timeout_s * 1000000))
  while true; do
    e2e_read_screen "$name" "$@"
    if "$check"; then break; fi
    if (($(e2e_now_us) > deadline_us)); then
      e2e_die "timed out after ${timeout_s} s waiting for screen '$name' ($check); see $E2E_SCREEN"
    fi
    sleep "$E2E_POLL_S"
  done
  e2e_keep_png "$name"
  e2e_log "screen '$name' shown"
}

# PNG copies of screenshot NAME and of its canvas, for looking at.
e2e_keep_png() {
  local base="$ZARN_E2E_OUTPUT/$1"
  /usr/bin/convert "$base.ppm" "$base.png"
  /usr/bin/convert "$base.canvas.ppm" -scale 300% "$base.canvas.png"
}

# Text of row ROW (1 to 25) of the last reading, trailing blanks removed.
e2e_screen_row() { sed -n "s/^row $1 //p" "$E2E_SCREEN"; }

# The value(s) of a fact of the last reading: window, picture, border, background, ink, inexact.
e2e_screen_fact() { sed -n "s/^$1 //p" "$E2E_SCREEN"; }

# The PC colours present on the canvas, in order, separated by blanks.
e2e_screen_colours() { sed -n 's/^colour \([0-9]*\) .*/\1/p' "$E2E_SCREEN" | paste -sd ' ' -; }

# Asks the window to close, as a window manager's close button does.
e2e_close_window() {
  timeout 10 "$ZARN_CLOSE_WINDOW" "$E2E_WINDOW" || e2e_die "cannot close window $E2E_WINDOW"
  e2e_log "asked window $E2E_WINDOW to close"
}

# Whether the game has ended; notes when it was last seen running, and when seen ended.
e2e_game_ended() {
  local now_us
  now_us=$(e2e_now_us)
  if kill -0 "$E2E_GAME_PID" 2>/dev/null; then
    E2E_GAME_ALIVE_US=$now_us
    e2e_read_cpu_wait
    return 1
  fi
  E2E_GAME_ENDED_US=$(e2e_now_us)
}

# Waits for the game to end and puts its exit status in E2E_GAME_STATUS.
e2e_wait_exit() {
  local timeout_s=$1
  e2e_wait_until "$timeout_s" "the game's exit" e2e_game_ended
  E2E_GAME_STATUS=0
  wait "$E2E_GAME_PID" || E2E_GAME_STATUS=$?
  E2E_GAME_PID=""
  e2e_log "game ended with status $E2E_GAME_STATUS"
}
