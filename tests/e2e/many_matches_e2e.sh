#!/usr/bin/env bash
# Match after match in a real window, each with its sound device opened for the countdown and
# closed in the silence after it, against a private PulseAudio server: after the first matches
# the game holds as many files and threads at each game over, for the same state of its device,
# and its anonymous memory grows by less than a page a match. The libraries keep a little at
# each opening of the device (under 100 bytes a match, in the sound server's client library, in
# a heap profile); a page a match is far beyond that, and far below any buffer of the game's own
# left behind. The game built without the sanitizers, whose own bookkeeping would be measured.
# Skipped (status 77) when PulseAudio is not installed.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_screens.sh"
source "$(dirname "${BASH_SOURCE[0]}")/pulse_env.sh"

readonly WARM_UP_MATCHES=8
readonly MATCHES=20
readonly PAGE_KB=4

pulse_env_require
[[ -x "${ZARN_UNSANITIZED_BIN:-}" ]] || e2e_die "ZARN_UNSANITIZED_BIN is not an executable"

game_status() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$E2E_GAME_PID/status"; }
wait_game_over() {
  e2e_wait_text game_over 5 "$(blanks 9)Game over



continue ? (o,n)" --ink "$E2E_LIGHT_GREY"
}
device_state() { if pulse_env_plays "$E2E_GAME_PID"; then echo open; else echo closed; fi; }

e2e_init
E2E_CLEANUP_STEPS+=(pulse_env_stop)
e2e_start_xvfb
pulse_env_start "$E2E_TMP/pulse" || e2e_die "no private sound server"
e2e_start_game --bin "$ZARN_UNSANITIZED_BIN"
e2e_wait_window
e2e_wait_row title 10 3 "Béta version 2.0" --ink "$E2E_LIGHT_GREY"
e2e_key 1 Return Return

declare -A files_with threads_with
warm_anon_kb=""
for ((match = 1; match <= MATCHES; match++)); do
  e2e_wait_row "go" 10 22 "$(e2e_match_row "joueur 1" "joueur 2" go)" --ink "$E2E_LIGHT_GREY"
  e2e_key_times 50 space
  e2e_wait_row "winner" 5 23 "$(blanks 4)Winner" --ink "$E2E_LIGHT_GREY"
  # The device's state read on both sides of the figures: a sample across its closing is none.
  before=$(device_state)
  open_files=$(find "/proc/$E2E_GAME_PID/fd" -mindepth 1 | wc -l)
  threads=$(game_status Threads)
  anon_kb=$(game_status RssAnon)
  after=$(device_state)
  e2e_log "match $match: device $before/$after, $open_files files, $threads threads, RssAnon $anon_kb kB"
  if ((match == WARM_UP_MATCHES)); then warm_anon_kb=$anon_kb; fi
  if ((match >= WARM_UP_MATCHES)) && [[ "$before" == "$after" ]]; then
    : "${files_with[$before]:=$open_files}" "${threads_with[$before]:=$threads}"
    e2e_check_eq "match $match, device $before: files" "${files_with[$before]}" "$open_files"
    e2e_check_eq "match $match, device $before: threads" "${threads_with[$before]}" "$threads"
  fi
  ((match == MATCHES)) && break
  wait_game_over
  e2e_key o
done
e2e_check_at_most "RssAnon after $((MATCHES - WARM_UP_MATCHES)) more matches (kB)" \
  $((warm_anon_kb + (MATCHES - WARM_UP_MATCHES) * PAGE_KB)) "$anon_kb"

wait_game_over
e2e_key n
e2e_wait_exit 5
e2e_check_eq "exit status after \"n\"" "0" "$E2E_GAME_STATUS"
e2e_finish
