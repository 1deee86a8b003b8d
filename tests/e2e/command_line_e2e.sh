#!/usr/bin/env bash
# The command line of the built game: --help and --version answer on standard output with status
# 0, an option or an argument it does not take gives one line naming it, quoted as a shell reads
# it, and the pointer to --help on standard error with status 2; none of them opens a window, or even a connection to
# the display, which is a listener here that notes every connection and never answers.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"

readonly TRY_HELP="Try 'zarn --help' for more information."

e2e_init
connections="$E2E_TMP/connections"
: >"$connections"
e2e_start_silent_display "$connections"
display=$E2E_SILENT_DISPLAY

# Runs the game with ARGUMENTS on the listening display; sets STATUS, OUT and ERR.
run_game() {
  STATUS=0
  timeout 10 env DISPLAY="$display" SDL_VIDEODRIVER=x11 XDG_STATE_HOME="$E2E_TMP/state" \
    LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0" "$ZARN_BIN" "$@" \
    </dev/null >"$E2E_TMP/out" 2>"$E2E_TMP/err" || STATUS=$?
  OUT=$(<"$E2E_TMP/out")
  ERR=$(<"$E2E_TMP/err")
}

# Each case: the arguments (blank-separated), the status, the first line of standard output
# and all of standard error ("-" for none).
cases=(
  "--help|0|Usage: zarn [OPTION]...|-"
  "-h|0|Usage: zarn [OPTION]...|-"
  "--version|0|zarn (THE ZARN) ${ZARN_VERSION:-2.0}|-"
  "--bogus|2|-|zarn: unrecognized option '--bogus'"
  "--bogus-option|2|-|zarn: unrecognized option '--bogus-option'"
  "-x|2|-|zarn: invalid option -- 'x'"
  "extra arg|2|-|zarn: extra operand 'extra'"
  "--fullscreen stray|2|-|zarn: extra operand 'stray'"
  "--window=yes|2|-|zarn: option '--window' doesn't allow an argument"
)
for case in "${cases[@]}"; do
  IFS='|' read -r arguments status first_out error <<<"$case"
  # shellcheck disable=SC2086  # the case's arguments, one word each
  run_game $arguments
  e2e_check_eq "$arguments: status" "$status" "$STATUS"
  if [[ "$first_out" == - ]]; then
    e2e_check_eq "$arguments: standard output" "" "$OUT"
  else
    e2e_check_eq "$arguments: first line of standard output" "$first_out" "$(head -n 1 <<<"$OUT")"
  fi
  if [[ "$error" == - ]]; then
    e2e_check_eq "$arguments: standard error" "" "$ERR"
  else
    e2e_check_eq "$arguments: standard error" "$error
$TRY_HELP" "$ERR"
  fi
  e2e_check_eq "$arguments: connections to the display" "0" "$(grep -c . "$connections" || true)"
done
# An unknown option holding what would act on the terminal (a newline, an escape sequence) or
# bytes that are no UTF-8: one line still, the option quoted so that a shell reads it back.
hostile=(
  $'--a\nb' "'--a'\$'\\n''b'"
  $'--\e[2Jx' "'--'\$'\\033''[2Jx'"
  $'--caf\xe9' "'--caf'\$'\\351'"
  $'--caf\xc3\xa9' $'\'--caf\xc3\xa9\''
)
for ((k = 0; k < ${#hostile[@]}; k += 2)); do
  argument=${hostile[k]}
  quoted=${hostile[k + 1]}
  run_game "$argument"
  e2e_check_eq "$quoted: status" "2" "$STATUS"
  e2e_check_eq "$quoted: standard error" "zarn: unrecognized option $quoted
$TRY_HELP" "$ERR"
  read_back=""
  eval "read_back=$quoted"
  e2e_check_eq "$quoted: read back by a shell" "$argument" "$read_back"
done

e2e_check_eq "no state folder made" "no" "$([[ -e "$E2E_TMP/state" ]] && echo yes || echo no)"

# The version's licence line, as the package's copyright names it.
run_game --version
e2e_check_eq "--version: the licence" \
  "License GPLv2+: GNU GPL version 2 or later <https://gnu.org/licenses/gpl.html>." \
  "$(sed -n 3p <<<"$OUT")"

# A help nobody can read is no success.
STATUS=0
"$ZARN_BIN" --help >/dev/full 2>"$E2E_TMP/err" || STATUS=$?
e2e_check_eq "--help into a full disk: status" "1" "$STATUS"
e2e_check_eq "--help into a full disk: the line" \
  "zarn: cannot write to standard output: No space left on device" "$(<"$E2E_TMP/err")"
e2e_finish
