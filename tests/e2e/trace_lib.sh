# shellcheck shell=bash
# The game's own account of when things happened (its trace, ZARN_TRACE: nanoseconds of the
# monotonic clock, as the game writes them) and the game's own figures for them (the file
# ZARN_COUNTDOWN_TONES names, which countdown_figures writes: MATCH_PARTEZ_NS, MATCH_TIMED_NS,
# TONE_CLOCK_PERIOD_NS, SLEEP_SLICE_NS, LATE_NS), for the tests that time the game against what
# it should take rather than against screenshots, which add their own lateness. Source it after
# e2e_lib.sh.

# shellcheck source=/dev/null
source "${ZARN_COUNTDOWN_TONES:?names the file of the figures of the game (countdown_figures)}"

# When key number N (from 1) went into the type-ahead buffer.
trace_key_pushed() {  # TRACE N
  awk -v n="$2" '$1 == "key" && ++keys == n { print $3; exit }' "$1"
}

# When the program last changed the display before key number N+1 came, after key N.
trace_last_change_after_key() {  # TRACE N
  awk -v n="$2" '
    $1 == "key" && ++keys > n { exit }
    $1 == "change" && keys == n { last = $2 }
    END { if (last) print last }' "$1"
}

# When the program first changed the display after NS.
trace_first_change_after() {  # TRACE NS
  awk -v after="$2" '$1 == "change" && $2 > after { print $2; exit }' "$1"
}
