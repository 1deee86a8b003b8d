#!/usr/bin/env bash
# SDL's pads' variables naming what cannot be opened at once, or more than is sane to read: a
# FIFO as SDL_JOYSTICK_DEVICE, a FIFO as SDL_GAMECONTROLLERCONFIG_FILE, and a mappings file of
# 1 GB. Each costs one line on standard error, and the game plays without it: its title, its
# answer to a key (the options), the window's close ending it with status 0, and with the large
# file a peak memory of less than half the file. (SDL opens those paths on the main thread as
# the pads start, after the first frame, and waits there; it reads the mappings file whole.)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_screens.sh"
source "$(dirname "${BASH_SOURCE[0]}")/stop_lib.sh"

readonly LARGE_FILE_MB=1024

# The game's highest resident memory so far, in kB.
peak_memory_kb() { sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB$/\1/p' "/proc/$E2E_GAME_PID/status"; }

# Plays with VARIABLE=PATH and checks that the pads cost one line saying CAUSE.
#   play_without NAME VARIABLE PATH CAUSE
play_without() {
  local name=$1 variable=$2 path=$3 cause=$4
  stop_start_at_title "$name: title" "${E2E_QUIET_GAME[@]}" --env "$variable=$path"
  e2e_key 2
  e2e_wait_row "$name: options" 5 11 "A$(blanks 13)Affichage" --ink "$E2E_LIGHT_GREY"
  PEAK_KB=$(peak_memory_kb)
  e2e_log "$name: peak memory $PEAK_KB kB"
  e2e_close_window
  e2e_wait_exit 10
  e2e_check_eq "$name: exit status" 0 "$E2E_GAME_STATUS"
  e2e_check_eq "$name: standard error" "zarn: $variable ignored: cannot read $path: $cause" \
    "$(<"$ZARN_E2E_OUTPUT/game.stderr")"
}

e2e_init
e2e_start_xvfb

fifo="$E2E_TMP/pad.fifo"
mkfifo "$fifo"
play_without "a FIFO as a device" SDL_JOYSTICK_DEVICE "$fifo" "not an input device"
play_without "a FIFO as the mappings" SDL_GAMECONTROLLERCONFIG_FILE "$fifo" "not a regular file"

# Sparse: it costs the disk nothing, and a reader the whole of it.
large="$E2E_TMP/mappings.txt"
truncate -s "${LARGE_FILE_MB}M" "$large"
play_without "1 GB of mappings" SDL_GAMECONTROLLERCONFIG_FILE "$large" "larger than 8 MB"
e2e_check_at_most "1 GB of mappings: peak memory (kB)" $((LARGE_FILE_MB * 1024 / 2)) "$PEAK_KB"
e2e_finish
