# shellcheck shell=bash
# The game's own account of when things happened (its trace, ZARN_TRACE: nanoseconds of the
# monotonic clock, as the game writes them) and the game's own figures for them
# (countdown_figures, named by ZARN_COUNTDOWN_FIGURES), for the tests that time the game against
# what it should take rather than against screenshots, which add their own lateness. Source it
# after e2e_lib.sh.

# A figure of the game's, in nanoseconds: partez, timed, period, slice or late (see
# countdown_figures.cpp).
trace_figure() {
  "$ZARN_COUNTDOWN_FIGURES" | awk -v name="$1" '$1 == name { print $2 }'
}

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
