#!/usr/bin/env bash
# No display to open the window on: the game says so in one line on standard error, its only
# one (the display libraries' own kept off it), and ends with a non-zero status at once, instead of waiting for keys in a window nobody sees. A video driver
# the user asks for (SDL_VIDEODRIVER) is still honoured, one that draws nowhere included.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_screens.sh"

readonly NO_DISPLAY_STATUS=1
readonly END_OF_INPUT_STATUS=62
# Start-up and the refusal; the sanitizer build starts slowly.
readonly REFUSAL_LIMIT_MS=5000
readonly MESSAGE_START="zarn: no display to open the window on: "

# A display number no X server here answers on.
free_display() {
  local n
  for ((n = 90; n < 400; n++)); do
    if [[ ! -e "/tmp/.X11-unix/X$n" && ! -e "/tmp/.X$n-lock" ]]; then
      printf ':%s\n' "$n"
      return
    fi
  done
  e2e_die "no free display number"
}

# Runs the game with no display in the environment but ASSIGNMENTS (NAME=VALUE...), standard
# input from INPUT and standard output to OUTPUT; sets STATUS and MS.
#   run_without_display INPUT OUTPUT [NAME=VALUE...]
run_without_display() {
  local input=$1 output=$2
  shift 2
  local started_us
  started_us=$(e2e_now_us)
  STATUS=0
  # A desktop session always has a runtime folder; without one the Wayland library complains.
  # The window a driver that draws nowhere made is remembered in the test's own folder.
  # A sanitizer build keeps its list of suppressed leaks to itself.
  timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$E2E_TMP" \
    XDG_STATE_HOME="$E2E_TMP/state" \
    SDL_AUDIODRIVER=dummy LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0" "$@" \
    "$ZARN_BIN" <"$input" >"$output" 2>"$ZARN_E2E_OUTPUT/game.stderr" || STATUS=$?
  MS=$(e2e_ms_since "$started_us")
}

e2e_init
chmod 700 "$E2E_TMP"
display=$(free_display)
cases=(
  "unset|neither DISPLAY nor WAYLAND_DISPLAY is set"
  # Without a runtime folder too: the game's line is still the only one.
  "XDG_RUNTIME_DIR=|neither DISPLAY nor WAYLAND_DISPLAY is set"
  "DISPLAY=$display|cannot connect to DISPLAY=$display"
)
for case in "${cases[@]}"; do
  assignment=${case%%|*}
  cause=${case#*|}
  if [[ "$assignment" == unset ]]; then
    run_without_display /dev/null /dev/null
  else
    run_without_display /dev/null /dev/null "$assignment"
  fi
  e2e_check_eq "$assignment: exit status" "$NO_DISPLAY_STATUS" "$STATUS"
  e2e_check_eq "$assignment: standard error" "$MESSAGE_START$cause" \
    "$(cat "$ZARN_E2E_OUTPUT/game.stderr")"
  e2e_check_at_most "$assignment: ms to the end" "$REFUSAL_LIMIT_MS" "$MS"
done

# Asked for, the offscreen driver runs the game: a name cut short by the end of the input ends
# it with its report on standard output.
short_name="$E2E_TMP/short_name.in"
printf '1Ann' >"$short_name"
report="$ZARN_E2E_OUTPUT/offscreen_report.log"
run_without_display "$short_name" "$report" SDL_VIDEODRIVER=offscreen
e2e_check_eq "offscreen asked for: exit status" "$END_OF_INPUT_STATUS" "$STATUS"
e2e_check_eq "offscreen asked for: the report" "Input past end of file in module ZARN20" \
  "$(tr -d '\r' <"$report" | sed -n 's/ *at address.*//p')"
e2e_finish
