#!/usr/bin/env bash
# The countdown's three tones through the real audio path, the process stopped (SIGSTOP, as
# Ctrl-Z does) for 2 s half a second into the first and continued: each tone keeps its whole
# length and the next joins it without a gap.
#   stopped_tones_e2e.sh         recorded in real time from a private PulseAudio server, the
#                                tone the stop lands in heard in two parts around its silence;
#                                skipped when the stream ran dry in the server other than at
#                                the stop, or the stop came outside the tones
#   stopped_tones_e2e.sh stream  the stream as rendered, through SDL's disk driver, which shows
#                                no stop at all: three whole tones back to back; skipped, its
#                                tones checked whole, when the stream ran so far ahead of the
#                                clock that a tone queued at its lead came after its place
# Skipped (status 77) when PulseAudio is not installed or no audio device opens.
# The environment names the tools:
#   ZARN_TONE_PLAYBACK   plays the three tones
#   ZARN_TONE_ANALYSIS   finds the tones of a recording
#   ZARN_E2E_OUTPUT      where the recording and the analysis are left
#   ZARN_COUNTDOWN_TONES the countdown's tones as the game plays them
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/pulse_env.sh"
source "$(dirname "${BASH_SOURCE[0]}")/tone_checks.sh"
source "$(dirname "${BASH_SOURCE[0]}")/stopped_tone_checks.sh"

readonly STOP_AFTER_S=0.5
readonly START_TIMEOUT_S=15

# Stops the playback half a second into its first tone, and continues it STOPPED_S later.
# shellcheck disable=SC2317  # run by tone_checks_run
stop_in_first_tone() {
  local pid=$1 tries
  for ((tries = 0; tries < START_TIMEOUT_S * 20; tries++)); do
    grep -q '^first tone queued$' "$ZARN_E2E_OUTPUT/playback.txt" && break
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.05
  done
  sleep "$STOP_AFTER_S"
  kill -STOP "$pid"
  sleep "$STOPPED_S"
  kill -CONT "$pid"
}

TONE_CHECKS_DURING=stop_in_first_tone
if [[ "${1:-}" == stream ]]; then
  mkdir -p "$ZARN_E2E_OUTPUT"
  stream="$ZARN_E2E_OUTPUT/stream.raw"
  rm -f "$stream"
  status=0
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$stream tone_checks_run stopped || status=$?
  tone_checks_playback_ended "$status"
  tone_checks_analyse "$stream"
  # The driver paces its buffers by 10 ms sleeps, 10.67 ms of sound each, and so gains up to
  # 60 ms a second on the clock (30 to 50 seen): more than the output's latency within a tone,
  # which the stream's mapping does not follow while it sounds. A tone the program queues at
  # its lead, a few periods ahead of its place, as it does when it finds the one before already
  # sounding, then finds that place rendered, the switch-off it takes back with it. No device's
  # own clock runs so fast; a program thread held up past the latency would do the same.
  late_withdrawals=$(sed -n 's/^late_withdrawals //p' "$ZARN_E2E_OUTPUT/playback.txt")
  if ((late_withdrawals == 0)); then
    stopped_check_whole
  else
    tone_checks_tones "$COUNTDOWN_TONE_S" "$TONE_CHECKS_UNSTEADY_TONE_TOLERANCE_S" \
      "${COUNTDOWN_FREQUENCIES_HZ[@]}"
    tone_checks_skip "a tone queued at its lead found its place rendered ($late_withdrawals" \
      "late withdrawal(s)): the disk driver's stream ran ahead of the clock, or the program" \
      "was held up past the output's latency"
    tone_checks_end_skipped
  fi
else
  tone_checks_start stopped_tones
  export PULSE_LATENCY_MSEC=$STOPPED_SERVER_LATENCY_MS
  tone_checks_play "$ZARN_E2E_OUTPUT/stopped_tones.raw" stopped
  # Once, at the stop.
  tone_checks_stream_held 1 "${COUNTDOWN_FREQUENCIES_HZ[@]}" || tone_checks_end_skipped
  stopped_check_split || tone_checks_end_skipped
fi
tone_checks_finish
