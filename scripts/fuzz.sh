#!/usr/bin/env bash
# What `make fuzz` runs: each libFuzzer target for SECONDS on its corpus in BUILD_DIR, its output
# in BUILD_DIR/TARGET.log; a fault names the log and shows its end.
#   scripts/fuzz.sh BUILD_DIR SECONDS [JOBS]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

readonly build_dir=${1:?usage: scripts/fuzz.sh BUILD_DIR SECONDS [JOBS]}
readonly seconds=${2:?usage: scripts/fuzz.sh BUILD_DIR SECONDS [JOBS]}
readonly jobs=${3:-4}
# Each target, with the options its inputs want.
declare -A options=(
  [number_syntax]=-dict=fuzz/number_syntax.dict
  [line_editor]=-max_len=4096
  [remote_message]=-max_len=4096
)
readonly targets=(number_syntax line_editor remote_message)

cmake --build "$build_dir" -j "$jobs" --target "${targets[@]/%/_fuzz}"
for target in "${targets[@]}"; do
  corpus=$build_dir/corpus/$target
  log=$build_dir/$target.log
  mkdir -p "$corpus"
  echo "fuzz: $target for $seconds s (output in $log)"
  if ! "./$build_dir/fuzz/${target}_fuzz" "${options[$target]}" -max_total_time="$seconds" \
    -print_final_stats=1 "$corpus" >"$log" 2>&1; then
    echo "fuzz: $target failed; the end of $log:" >&2
    tail -n 80 "$log" >&2
    exit 1
  fi
  echo "fuzz: $target: $(sed -n 's/^stat::number_of_executed_units: *//p' "$log") inputs, no fault"
done
