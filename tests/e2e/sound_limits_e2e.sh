#!/usr/bin/env bash
# Limits that break the sound server's client library (ulimit -n too small for its socket or
# its shared memory, ulimit -v too small for its memory pool) against a private PulseAudio: the
# game plays, silent or with sound, and SIGTERM ends it within a second with status 0, while
# standard error holds the game's own lines only ("the game plays silent"), none of the
# library's ("socket(): Too many open files", "mmap() failed: Cannot allocate memory"). Without
# a limit the game plays into the server, which shows that it answers. The limits run the game
# built without the sanitizers, which cannot start under a memory limit and take a lack of file
# descriptors for a bad object. Skipped (status 77) when PulseAudio is not installed.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_screens.sh"
source "$(dirname "${BASH_SOURCE[0]}")/stop_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/pulse_env.sh"

# "OPTION VALUE" for ulimit.
readonly LIMITS=("-n 10" "-n 12" "-n 16" "-v 102400")
# With the device open, the end waits up to half a second for the server to take it back.
readonly END_WITH_SOUND_MOST_MS=1500

pulse_env_require
[[ -x "${ZARN_UNSANITIZED_BIN:-}" ]] || e2e_die "not an executable: ZARN_UNSANITIZED_BIN"
# Standard error holds the game's own lines only: a sanitizer build keeps its summary of
# suppressed leaks to itself.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0"

# The lines on standard error that are not the game's.
foreign_lines() { grep -v '^zarn: ' "$ZARN_E2E_OUTPUT/game.stderr" || true; }

e2e_init
E2E_CLEANUP_STEPS+=(pulse_env_stop)
e2e_start_xvfb
pulse_env_start "$E2E_TMP/pulse"

# No limit: the device opens on the private server at start.
stop_start_at_title "no limit: title"
e2e_wait_until 5 "the game's audio stream on the private server" pulse_env_plays "$E2E_GAME_PID"
stop_game TERM
e2e_wait_exit 10
e2e_check_eq "no limit: exit status" "0" "$E2E_GAME_STATUS"
e2e_check_ended_within "no limit: ms from the request to the end" "$END_WITH_SOUND_MOST_MS" \
  "$STOP_SENT_US"
e2e_check_eq "no limit: lines on standard error" "" "$(cat "$ZARN_E2E_OUTPUT/game.stderr")"

for limit in "${LIMITS[@]}"; do
  stop_start_at_title "ulimit $limit: title" --bin "$ZARN_UNSANITIZED_BIN" --ulimit "$limit"
  stop_check_still_running "ulimit $limit: the game plays"
  stop_game TERM
  stop_check_ended "ulimit $limit" 0
  cp "$ZARN_E2E_OUTPUT/game.stderr" "$ZARN_E2E_OUTPUT/ulimit$limit.stderr"
  e2e_check_eq "ulimit $limit: lines on standard error that are not the game's" "" "$(foreign_lines)"
done
e2e_finish
