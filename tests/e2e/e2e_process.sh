# shellcheck shell=bash
# Ending a process a test started, for e2e_lib.sh and pulse_env.sh alike (pulse_env.sh also runs
# without e2e_lib.sh).

# Asks process PID to end (SIGTERM), kills it after two seconds, and reaps it if it is a child
# of this shell. Nothing to do for an empty PID or a process already gone.
e2e_stop_process() {
  local pid=$1
  [[ -n "$pid" ]] || return 0
  kill -TERM "$pid" 2>/dev/null || return 0
  local tries
  for ((tries = 0; tries < 40; tries++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
