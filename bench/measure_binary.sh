#!/usr/bin/env bash
# Measures the built game as a player runs it: a real window on a private Xvfb, sound into a
# private PulseAudio null sink when PulseAudio is installed, the client at its default settings
# as on a player's desktop, keys typed with xdotool. Reports
#   - CPU (utime + stime of /proc/PID/stat, % of one core) while the main menu waits, during a
#     match tapped 8 times a second, and during an untimed match nobody taps;
#   - peak resident memory (VmHWM of /proc/PID/status) at the end;
#   - start-up beside the least SDL program that shows a window (bench/bare_window.cpp), started
#     in turn in the same X server: exec to the window mapped, as the X server reports it to a
#     watcher outside (bench/window_start.cpp), and exec to the first frame presented, medians of
#     a few starts each;
#   - key latency: from a key's SDL event to the end of the present that first shows its effect;
#   - with a pad plugged in (BUILD_DIR/zarn_with_pad, the game with a virtual pad of SDL's): CPU
#     while the main menu waits, and from a press's SDL event to the present that shows it.
# The times come from the game's own trace (ZARN_TRACE), all on CLOCK_MONOTONIC; the launcher
# stamps the moment it execs the game on that clock too.
#   bench/measure_binary.sh [BUILD_DIR]
# BUILD_DIR (default build-bench-binary) holds a Release build configured with -DZARN_TESTS=ON,
# for the e2e tools. Logs, traces and screenshots go to BUILD_DIR/bench-binary.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
readonly ROOT
BUILD=$(realpath "${1:-$ROOT/build-bench-binary}")
readonly BUILD

export ZARN_BIN="$BUILD/zarn"
export ZARN_CLOSE_WINDOW="$BUILD/tests/e2e/x11_close_window"
export ZARN_SCREEN_READER="$BUILD/tests/e2e/screen_reader"
export ZARN_E2E_OUTPUT="$BUILD/bench-binary"
readonly BARE_WINDOW="$BUILD/bench/bare_window"
readonly WINDOW_START="$BUILD/bench/window_start"
# shellcheck source=SCRIPTDIR/../tests/e2e/e2e_lib.sh
source "$ROOT/tests/e2e/e2e_lib.sh"
# shellcheck source=SCRIPTDIR/../tests/e2e/pulse_env.sh
source "$ROOT/tests/e2e/pulse_env.sh"

readonly MENU_IDLE_S=10
readonly LATENCY_KEYS=30
readonly LATENCY_KEY_GAP_MS=200  # the title is drawn again after each key
readonly TAP_GAP_MS=125          # 8 taps a second
readonly TAPS=48                 # 6 s, 24 per player: no bar reaches the bottom
readonly MATCH_IDLE_S=10
readonly STARTUP_RUNS=7
readonly STARTUP_SETTLE_S=1
readonly PAD_PRESSES=30
readonly PAD_PRESS_GAP_MS=150
CLK_TCK=$(getconf CLK_TCK)
readonly CLK_TCK
readonly REPORT="$ROOT/bench/binary_report.py"

e2e_require_tool python3
for tool in "$BARE_WINDOW" "$WINDOW_START"; do
  [[ -x "$tool" ]] || e2e_die "not built: $tool (configure $BUILD with -DZARN_BENCH=ON)"
done

build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$BUILD/CMakeCache.txt" 2>/dev/null || true)
sanitized=$(sed -n 's/^ZARN_SANITIZE:BOOL=//p' "$BUILD/CMakeCache.txt" 2>/dev/null || true)
if [[ "$build_type" != Release || "$sanitized" == ON ]]; then
  printf 'warning: %s is a %s build (sanitizers: %s); the figures are for a Release build\n' \
    "$BUILD" "${build_type:-unknown}" "${sanitized:-OFF}" >&2
fi

e2e_init
e2e_start_xvfb
# The game remembers its window as a player's does, here in a folder of the run's own: every
# start but the first reads what the one before it left.
export XDG_STATE_HOME="$E2E_TMP/state"
audio="none (no PulseAudio installed)"
if pulse_env_available; then
  E2E_CLEANUP_STEPS+=(pulse_env_stop)
  pulse_env_start "$E2E_TMP/pulse"
  # The client's own buffer choice: no player's desktop sets a latency.
  unset PULSE_LATENCY_MSEC
  audio="PulseAudio null sink"
fi

# Starts the game with its trace in folder RUN, and writes the moment of the exec to RUN/exec_ns.
start_traced_game() {
  local run=$1
  mkdir -p -- "$run"
  env ZARN_TRACE="$run/trace.txt" SDL_VIDEODRIVER=x11 python3 -c '
import os, sys, time
with open(sys.argv[1], "w") as stamp:
    stamp.write(f"{time.monotonic_ns()}\n")
os.execv(sys.argv[2], sys.argv[2:])' "$run/exec_ns" "$ZARN_BIN" \
    </dev/null >/dev/null 2>"$run/game.stderr" &
  E2E_GAME_PID=$!
  E2E_GAME_STATUS=""
}

# Starts PROGRAM under the outside watcher, its trace and what the watcher saw in folder RUN.
#   start_watched RUN PROGRAM
start_watched() {
  local run=$1 program=$2
  mkdir -p -- "$run"
  rm -f -- "$run/outside.txt"
  env ZARN_TRACE="$run/trace.txt" SDL_VIDEODRIVER=x11 "$WINDOW_START" "$run/outside.txt" \
    "$program" </dev/null >/dev/null 2>"$run/stderr" &
  E2E_GAME_PID=$!
  E2E_GAME_STATUS=""
}

# shellcheck disable=SC2317  # run by e2e_wait_until
watched_window_shown() {
  kill -0 "$E2E_GAME_PID" 2>/dev/null || e2e_die "ended before its window; see $1/stderr"
  [[ -s "$1/outside.txt" ]]
}

# Waits for the window of a program started by start_watched, lets it settle, and closes it;
# the program's peak memory by then goes to RUN/memory_kb.
#   stop_watched RUN
stop_watched() {
  local run=$1
  e2e_wait_until "$E2E_WINDOW_TIMEOUT_S" "the window of $run" watched_window_shown "$run"
  sleep "$STARTUP_SETTLE_S"
  local pid
  pid=$(sed -n 's/^pid //p' "$run/outside.txt")
  sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$pid/status" >"$run/memory_kb"
  E2E_WINDOW=$(sed -n 's/^window //p' "$run/outside.txt")
  e2e_close_window
  e2e_wait_exit 10
  [[ "$E2E_GAME_STATUS" == 0 ]] || e2e_die "$run ended with status $E2E_GAME_STATUS"
}

# shellcheck disable=SC2317  # run by e2e_wait_until
window_focused() {
  e2e_find_window || return 1
  timeout 2 xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null
}

# As e2e_wait_window, and the window has the focus for the keys.
wait_window() {
  e2e_wait_until "$E2E_WINDOW_TIMEOUT_S" "the game's window, focused" window_focused
  e2e_log "window $E2E_WINDOW"
}

stop_traced_game() {
  e2e_close_window
  e2e_wait_exit 10
  [[ "$E2E_GAME_STATUS" == 0 ]] || e2e_die "the game ended with status $E2E_GAME_STATUS"
}

# utime + stime of the whole process, every thread that ever ran included, in clock ticks.
cpu_ticks() {
  local stat
  stat=$(<"/proc/$E2E_GAME_PID/stat")
  stat=${stat##*) }  # the name may hold blanks; the fields after it do not
  local -a fields
  read -r -a fields <<<"$stat"
  # Fields 14 and 15 of the line, counted from the state (field 3).
  printf '%s\n' $((fields[11] + fields[12]))
}

# Per thread: name, nanoseconds on a CPU (schedstat) and voluntary context switches.
thread_usage() {
  local task
  for task in "/proc/$E2E_GAME_PID"/task/*; do
    local name run_ns switches
    name=$(<"$task/comm") || continue
    read -r run_ns _ <"$task/schedstat" || continue
    switches=$(sed -n 's/^voluntary_ctxt_switches:[[:space:]]*//p' "$task/status") || continue
    printf '%s %s %s %s\n' "${task##*/}" "${name// /_}" "$run_ns" "$switches"
  done
  # A thread that ended while being read leaves the loop's status failed: it is simply gone.
  return 0
}

# Measures CPU while COMMAND... runs (or sleeps for it when COMMAND is "sleep N") and appends
#   cpu NAME PERCENT SECONDS
# to the facts, with the threads' share in threads-NAME.txt.
measure_cpu() {
  local name=$1
  shift
  local threads_before="$E2E_TMP/threads-before"
  thread_usage >"$threads_before"
  local ticks_before start_us
  ticks_before=$(cpu_ticks)
  start_us=$(e2e_now_us)
  "$@"
  local ticks_after end_us
  ticks_after=$(cpu_ticks)
  end_us=$(e2e_now_us)
  thread_usage | python3 "$REPORT" thread-delta "$threads_before" $((end_us - start_us)) \
    >"$ZARN_E2E_OUTPUT/threads-$name.txt"
  printf 'cpu %s %s %s %s\n' "$name" $((ticks_after - ticks_before)) "$CLK_TCK" \
    $((end_us - start_us)) >>"$FACTS"
  e2e_log "cpu $name measured"
}

peak_memory_kb() { sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$E2E_GAME_PID/status"; }

# Keys typed one at a time with GAP_MS between them.
type_keys() {
  local gap_ms=$1
  shift
  timeout 120 xdotool key --delay "$gap_ms" "$@" || e2e_die "xdotool key $*"
}

# shellcheck disable=SC2317  # run by e2e_wait_screen
title_shown() { [[ "$(e2e_screen_row 3)" == "Béta version 2.0" ]]; }
# shellcheck disable=SC2317
match_started() { [[ "$(e2e_screen_row 22)" == *Partez* ]]; }

FACTS="$ZARN_E2E_OUTPUT/facts.txt"
: >"$FACTS"
printf 'audio %s\n' "$audio" >>"$FACTS"

# Start-up, a few times, the bare program and the game in turn.
for ((run = 1; run <= STARTUP_RUNS; run++)); do
  folder="$ZARN_E2E_OUTPUT/bare-$run"
  start_watched "$folder" "$BARE_WINDOW"
  stop_watched "$folder"
  printf 'bare %s\n' "$folder" >>"$FACTS"
  folder="$ZARN_E2E_OUTPUT/startup-$run"
  start_watched "$folder" "$ZARN_BIN"
  stop_watched "$folder"
  printf 'startup %s %s\n' "$folder" "$(<"$folder/memory_kb")" >>"$FACTS"
done

# One whole session.
session="$ZARN_E2E_OUTPUT/session"
start_traced_game "$session"
wait_window
e2e_wait_screen title 10 title_shown
sleep 1
measure_cpu menu_idle sleep "$MENU_IDLE_S"

keys=()
for ((i = 0; i < LATENCY_KEYS; i++)); do keys+=(x); done
measure_cpu menu_keys type_keys "$LATENCY_KEY_GAP_MS" "${keys[@]}"
sleep 1
e2e_wait_screen title_again 10 title_shown

type_keys 300 1 Return Return
e2e_wait_screen match 10 match_started
# The last countdown tone (about 1 s) and the 1.5 s the audio device is kept open after it: the
# taps are measured in a match at its steady pace.
sleep 3
taps=()
for ((i = 0; i < TAPS / 2; i++)); do taps+=(space 0); done
measure_cpu match_taps type_keys "$TAP_GAP_MS" "${taps[@]}"
sleep 0.5
measure_cpu match_idle sleep "$MATCH_IDLE_S"
e2e_read_screen match_end
e2e_keep_png match_end
printf 'memory session %s\n' "$(peak_memory_kb)" >>"$FACTS"
printf 'session %s %s %s\n' "$session" "$LATENCY_KEYS" "$TAPS" >>"$FACTS"
stop_traced_game

# The menu with a pad plugged in, then the pad's presses in a match.
if [[ -x "$BUILD/zarn_with_pad" ]]; then
  pad_session="$ZARN_E2E_OUTPUT/pad-session"
  # The presses begin well after the menu's measurement.
  export ZARN_PAD_PRESSES="$(((MENU_IDLE_S + 6) * 1000)) $PAD_PRESSES $PAD_PRESS_GAP_MS"
  ZARN_BIN="$BUILD/zarn_with_pad" start_traced_game "$pad_session"
  unset ZARN_PAD_PRESSES
  wait_window
  e2e_wait_screen pad_title 10 title_shown
  sleep 1
  measure_cpu pad_menu_idle sleep "$MENU_IDLE_S"
  e2e_wait_screen pad_match 20 match_started
  sleep $(((PAD_PRESSES * PAD_PRESS_GAP_MS) / 1000 + 6))
  printf 'pad_session %s %s\n' "$pad_session" "$PAD_PRESSES" >>"$FACTS"
  stop_traced_game
fi

{
  python3 "$REPORT" table "$FACTS"
  printf '\nThe busiest threads of the session, per phase (schedstat and voluntary switches):\n'
  for phase in menu_idle menu_keys match_taps match_idle; do
    printf '%s: ' "$phase"
    head -n 4 "$ZARN_E2E_OUTPUT/threads-$phase.txt"
  done
} | tee "$ZARN_E2E_OUTPUT/report.txt"
