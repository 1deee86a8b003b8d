# shellcheck shell=bash
# Helpers on top of e2e_lib.sh for the tests that walk through the game's screens: waiting for a
# row to read a text, building the expected text of a row, and the colours of canvas rectangles.
# Source it after e2e_lib.sh.

# What an entry's cursor reads as: the whole cell inverted while the entry waits, insert off.
# shellcheck disable=SC2034  # for the tests that source this
readonly E2E_CURSOR_MARK="█"

# The blanks and texts of a row: blanks N prints N blanks.
blanks() { printf '%*s' "$1" ''; }

# What e2e_wait_row waits for (e2e_wait_screen runs its check without arguments).
E2E_WANTED_ROW=""
E2E_WANTED_TEXT=""

# shellcheck disable=SC2317  # run by e2e_wait_screen
e2e_wanted_row_shown() { [[ "$(e2e_screen_row "$E2E_WANTED_ROW")" == "$E2E_WANTED_TEXT" ]]; }

# Reads the screen until row ROW reads TEXT (trailing blanks removed); dies after TIMEOUT_S.
#   e2e_wait_row NAME TIMEOUT_S ROW TEXT [screen_reader options]
e2e_wait_row() {
  local name=$1 timeout_s=$2
  E2E_WANTED_ROW=$3
  E2E_WANTED_TEXT=$4
  shift 4
  e2e_wait_screen "$name" "$timeout_s" e2e_wanted_row_shown "$@"
}

# Like e2e_wait_screen, but gives up after TIMEOUT_S without ending the test, so that a check of
# the last reading can record the difference and the test go on. Returns 1 when it gave up.
#   e2e_poll_screen NAME TIMEOUT_S CHECK [screen_reader options]
e2e_poll_screen() {
  local name=$1 timeout_s=$2 check=$3
  shift 3
  local deadline_us=$(($(e2e_now_us) + timeout_s * 1000000))
  local shown=1
  while true; do
    e2e_read_screen "$name" "$@"
    if "$check"; then
      shown=0
      break
    fi
    if (($(e2e_now_us) > deadline_us)); then break; fi
    sleep "$E2E_POLL_S"
  done
  e2e_keep_png "$name"
  return "$shown"
}

# The text of the last reading, rows 1 to 25 one a line, the empty rows at the end left off.
e2e_screen_text() { sed -n 's/^row [0-9]* //p' "$E2E_SCREEN"; }

# What e2e_wait_text waits for.
E2E_WANTED_SCREEN=""

# shellcheck disable=SC2317  # run by e2e_wait_screen
e2e_wanted_text_shown() { [[ "$(e2e_screen_text)" == "$E2E_WANTED_SCREEN" ]]; }

# Reads the screen until the whole text grid reads ROWS: one row a line from row 1, every row
# after them empty. Waiting for the whole screen, rather than for one of its rows, keeps a check
# from seeing a screen that is still being drawn.
#   e2e_wait_text NAME TIMEOUT_S ROWS [screen_reader options]
e2e_wait_text() {
  local name=$1 timeout_s=$2
  E2E_WANTED_SCREEN=$3
  shift 3
  # Both sides lose their trailing empty rows the same way.
  E2E_WANTED_SCREEN=$(printf '%s\n' "$E2E_WANTED_SCREEN")
  # For comparing by hand with NAME.txt when the wait times out.
  printf '%s\n' "$E2E_WANTED_SCREEN" >"$ZARN_E2E_OUTPUT/$name.expected.txt"
  e2e_wait_screen "$name" "$timeout_s" e2e_wanted_text_shown "$@"
}

# The colours of the canvas rectangle RECT ("X0,Y0,X1,Y1", corners included) in the last
# reading, as "C:COUNT ..."; the reading must have been made with --region RECT.
e2e_screen_region() { sed -n "s/^region $1 //p" "$E2E_SCREEN"; }

# Row 22 of a match: the names at columns 5 and 30 and the countdown text STEP (attention,
# ready or go) at column 15. The names must be ASCII (the padding counts bytes).
e2e_match_row() {
  local name1=$1 name2=$2 step=$3 text
  case $step in
    attention) text="Attention$(blanks 6)" ;;
    ready) text="Prêt ?$(blanks 9)" ;;
    go) text="Partez !$(blanks 7)" ;;
    *) e2e_die "e2e_match_row: unknown step $step" ;;
  esac
  printf '%4s%-10s%s%s\n' '' "$name1" "$text" "$name2"
}

# The names that e2e_countdown_shown expects.
E2E_MATCH_NAME1="joueur 1"
E2E_MATCH_NAME2="joueur 2"

# Whether the last reading shows row 22 of a match during its countdown (any of the three
# steps, since each lasts only half a second).
# shellcheck disable=SC2317  # run by e2e_wait_screen
e2e_countdown_shown() {
  local row step
  row=$(e2e_screen_row 22)
  for step in attention ready go; do
    [[ "$row" == "$(e2e_match_row "$E2E_MATCH_NAME1" "$E2E_MATCH_NAME2" "$step")" ]] && return 0
  done
  return 1
}

# Presses KEY N times.
e2e_key_times() {
  local n=$1 key=$2 keys=()
  local i
  for ((i = 0; i < n; i++)); do keys+=("$key"); done
  e2e_key "${keys[@]}"
}

# Milliseconds since MARK_US (a value of e2e_now_us).
e2e_ms_since() { printf '%s\n' $((($(e2e_now_us) - $1) / 1000)); }

# Checks that the game is still running.
e2e_check_running() {
  local what=$1
  if kill -0 "$E2E_GAME_PID" 2>/dev/null; then
    e2e_log "ok: $what"
  else
    printf 'FAIL: %s: the game has ended\n' "$what" >&2
    E2E_FAILURES=$((E2E_FAILURES + 1))
  fi
}

# Checks that NUMBER is at most LIMIT.
e2e_check_at_most() {
  local what=$1 limit=$2 number=$3
  if ((number <= limit)); then
    e2e_log "ok: $what ($number <= $limit)"
  else
    printf 'FAIL: %s\n  expected at most %s, got %s\n' "$what" "$limit" "$number" >&2
    E2E_FAILURES=$((E2E_FAILURES + 1))
  fi
}

# Checks that ACTUAL, a whole number or not, is at least LEAST.
e2e_check_at_least() {
  local what=$1 least=$2 actual=$3
  if awk -v a="$actual" -v l="$least" 'BEGIN { exit !(a >= l) }'; then
    e2e_log "ok: $what ($actual >= $least)"
  else
    printf 'FAIL: %s\n  expected at least %s, got %s\n' "$what" "$least" "$actual" >&2
    E2E_FAILURES=$((E2E_FAILURES + 1))
  fi
}
