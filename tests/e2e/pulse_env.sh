#!/usr/bin/env bash
# A private PulseAudio server with one null sink, and a recording of that sink's monitor: a
# real-time audio stream to check what a program played, without touching any audio daemon of
# the system. Everything lives in one temporary folder.
#
# Sourced, it offers:
#   pulse_env_available         true when pulseaudio, pactl, pacat and parec are installed
#   pulse_env_require           exits 77 (skipped) unless pulse_env_available
#   pulse_env_start DIR         starts the server with its socket and state in DIR and exports
#                               PULSE_SERVER, SDL_AUDIODRIVER=pulseaudio and a deep buffer
#                               (PULSE_LATENCY_MSEC) for the programs it runs
#   pulse_env_steady_sink LOG   plays silence into the sink until the server takes streams at
#                               its steady pace (an idle null sink first swallows seconds at once);
#                               the silence goes on until pulse_env_stop, its errors into LOG
#   pulse_env_plays PID         true while process PID plays a stream into the server
#   pulse_env_underruns         how many times a program's stream has run dry in the server and
#                               then gone on, as the server's log reports: each a hole that its
#                               client left in the sound (pulse_env_steady_sink's not counted)
#   pulse_env_record FILE       records the sink as raw s16le, 48000 Hz, mono into FILE
#   pulse_env_stop_recording    ends the recording, its file complete
#   pulse_env_start_recording DIR FILE
#                               pulse_env_start DIR, the sink brought to its steady pace (the
#                               silence's errors in silence.stderr beside FILE), and
#                               pulse_env_record FILE: a program started next joins a recording
#                               that runs at the server's steady pace
#   pulse_env_stop              ends the recording and the server (run it from an exit trap)
# Run as a command:
#   pulse_env.sh FILE COMMAND [ARG...]
# records FILE while COMMAND runs against the private server; exit status 77 (skipped) when
# PulseAudio is not installed, else COMMAND's.

source "$(dirname "${BASH_SOURCE[0]}")/e2e_process.sh"

readonly PULSE_ENV_SINK=zarn_sink
readonly PULSE_ENV_RATE=48000
readonly PULSE_ENV_START_TIMEOUT_S=10
readonly PULSE_ENV_SKIPPED=77
readonly PULSE_ENV_STEADY_LATENCY_US=200000
readonly PULSE_ENV_STEADY_TIMEOUT_S=10
readonly PULSE_ENV_SILENCE_STREAM=zarn_steady_silence

PULSE_ENV_DIR=""
PULSE_ENV_SERVER_PID=""
PULSE_ENV_RECORDER_PID=""
PULSE_ENV_SILENCE_PID=""

pulse_env_available() {
  command -v pulseaudio >/dev/null && command -v pactl >/dev/null && command -v pacat >/dev/null &&
    command -v parec >/dev/null
}

pulse_env_require() {
  pulse_env_available && return 0
  echo "SKIP: PulseAudio is not installed"
  exit "$PULSE_ENV_SKIPPED"
}

pulse_env_start() {
  PULSE_ENV_DIR=$1
  mkdir -p "$PULSE_ENV_DIR/runtime" "$PULSE_ENV_DIR/home" "$PULSE_ENV_DIR/state"
  chmod 700 "$PULSE_ENV_DIR/runtime"
  # Clients never start a server of their own.
  printf 'autospawn = no\n' >"$PULSE_ENV_DIR/client.conf"
  export XDG_RUNTIME_DIR="$PULSE_ENV_DIR/runtime"
  export HOME="$PULSE_ENV_DIR/home"
  export PULSE_STATE_PATH="$PULSE_ENV_DIR/state"
  export PULSE_RUNTIME_PATH="$PULSE_ENV_DIR/runtime/pulse"
  export PULSE_CLIENTCONFIG="$PULSE_ENV_DIR/client.conf"
  export PULSE_SERVER="unix:$PULSE_ENV_DIR/native"
  export SDL_AUDIODRIVER=pulseaudio
  # A deeper server buffer for every stream, so that a client held up by a busy machine (the
  # sanitizer builds, tests running side by side) does not leave holes in the recording.
  export PULSE_LATENCY_MSEC=100
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --realtime=no \
    --high-priority=no --log-target="file:$PULSE_ENV_DIR/pulseaudio.log" --log-level=debug \
    -L "module-null-sink sink_name=$PULSE_ENV_SINK format=s16le rate=$PULSE_ENV_RATE channels=1" \
    -L "module-native-protocol-unix socket=$PULSE_ENV_DIR/native auth-anonymous=1" \
    >"$PULSE_ENV_DIR/pulseaudio.out" 2>&1 &
  PULSE_ENV_SERVER_PID=$!
  local tries
  for ((tries = 0; tries < PULSE_ENV_START_TIMEOUT_S * 20; tries++)); do
    if pactl info >/dev/null 2>&1; then
      pactl set-default-sink "$PULSE_ENV_SINK"
      return 0
    fi
    if ! kill -0 "$PULSE_ENV_SERVER_PID" 2>/dev/null; then break; fi
    sleep 0.05
  done
  printf 'pulse_env: the server did not start; see %s\n' "$PULSE_ENV_DIR/pulseaudio.log" >&2
  return 1
}

pulse_env_steady_sink() {
  local log=$1
  pacat --playback --raw --format=s16le --rate="$PULSE_ENV_RATE" --channels=1 --latency-msec=20 \
    --device="$PULSE_ENV_SINK" --stream-name="$PULSE_ENV_SILENCE_STREAM" /dev/zero 2>"$log" &
  PULSE_ENV_SILENCE_PID=$!
  local tries latency_us
  for ((tries = 0; tries < PULSE_ENV_STEADY_TIMEOUT_S * 20; tries++)); do
    latency_us=$(pactl list sink-inputs 2>/dev/null |
      sed -n 's/.*Sink Latency: \([0-9]*\) usec.*/\1/p' | head -n 1)
    if [[ -n "$latency_us" ]] && ((latency_us < PULSE_ENV_STEADY_LATENCY_US)); then return 0; fi
    sleep 0.05
  done
  printf 'pulse_env: the sound server did not reach its steady pace\n' >&2
  return 1
}

pulse_env_plays() {
  pactl list sink-inputs 2>/dev/null | grep -q "application.process.id = \"$1\""
}

pulse_env_underruns() {
  # The debug log names the stream each time it runs dry while the sink still wants samples, and
  # says when a stream that ran dry has samples again; one that ran dry only as its client let
  # go of it (a device closed) left no hole.
  awk -v silence="Implicit underrun of '$PULSE_ENV_SILENCE_STREAM'" '
    index($0, silence) { silent = 1; next }
    /Implicit underrun of / { dry = 1; next }
    /Freeing input/ { dry = 0; next }
    /end of underrun/ { if (silent) silent = 0; else if (dry) { holes++; dry = 0 } }
    END { print holes + 0 }' "$PULSE_ENV_DIR/pulseaudio.log"
}

pulse_env_record() {
  local file=$1
  parec --raw --format=s16le --rate="$PULSE_ENV_RATE" --channels=1 \
    --device="$PULSE_ENV_SINK.monitor" --latency-msec=100 >"$file" &
  PULSE_ENV_RECORDER_PID=$!
  # Recording as soon as the stream exists: wait until the server lists it.
  local tries
  for ((tries = 0; tries < 100; tries++)); do
    if [[ -n "$(pactl list short source-outputs 2>/dev/null)" ]]; then return 0; fi
    sleep 0.05
  done
  printf 'pulse_env: parec did not start recording\n' >&2
  return 1
}

pulse_env_start_recording() {
  local file=$2
  pulse_env_start "$1" || return 1
  # An idle null sink first swallows seconds of a stream at once while its monitor records
  # nothing: the recording and the program's stream join it at its steady pace.
  pulse_env_steady_sink "$(dirname "$file")/silence.stderr" || return 1
  pulse_env_record "$file"
}

pulse_env_stop_recording() {
  e2e_stop_process "$PULSE_ENV_RECORDER_PID"
  PULSE_ENV_RECORDER_PID=""
}

pulse_env_stop() {
  pulse_env_stop_recording
  e2e_stop_process "$PULSE_ENV_SILENCE_PID"
  PULSE_ENV_SILENCE_PID=""
  # A server a test has frozen (SIGSTOP) takes its SIGTERM only once it goes on.
  [[ -z "$PULSE_ENV_SERVER_PID" ]] || kill -CONT "$PULSE_ENV_SERVER_PID" 2>/dev/null || true
  e2e_stop_process "$PULSE_ENV_SERVER_PID"
  PULSE_ENV_SERVER_PID=""
}

if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
  set -euo pipefail
  if (($# < 2)); then
    printf 'usage: %s FILE COMMAND [ARG...]\n' "$0" >&2
    exit 2
  fi
  pulse_env_require
  recording=$(realpath -m "$1")
  shift
  folder=$(mktemp -d "${TMPDIR:-/tmp}/zarn_pulse.XXXXXX")
  trap 'pulse_env_stop; rm -rf "$folder"' EXIT
  pulse_env_start "$folder"
  pulse_env_record "$recording"
  status=0
  "$@" || status=$?
  sleep 0.2  # the last samples through the server
  pulse_env_stop_recording
  exit "$status"
fi
