#!/usr/bin/env bash
# What `make tidy` checks: clang-tidy with the project's configuration over src/ and tools/, as
# compiled in BUILD_DIR (its compile_commands.json). The tests are left to the sanitizers of two
# compilers: their GoogleTest macros would take clang-tidy four times as long as the game.
#   scripts/tidy.sh BUILD_DIR [JOBS]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

readonly build_dir=${1:?usage: scripts/tidy.sh BUILD_DIR [JOBS]}
readonly jobs=${2:-4}

echo "tidy: clang-tidy"
[[ -f "$build_dir/compile_commands.json" ]] || {
  echo "tidy: no $build_dir/compile_commands.json; configure that build first" >&2
  exit 2
}
# The files of src/ and tools/ the build compiles (a machine of another platform is checked by
# its build).
mapfile -d '' tidy_files < <(python3 - "$build_dir/compile_commands.json" "$PWD/src/" "$PWD/tools/" <<'PY'
import json, os, sys
entries, folders = json.load(open(sys.argv[1])), tuple(sys.argv[2:])
files = {os.path.realpath(os.path.join(e["directory"], e["file"])) for e in entries}
sys.stdout.write("".join(f + "\0" for f in sorted(files) if f.startswith(folders)))
PY
)
tidy_log=$(mktemp)
trap 'rm -f "$tidy_log"' EXIT
status=0
printf '%s\0' "${tidy_files[@]}" |
  xargs -0 -n 4 -P "$jobs" clang-tidy -p "$build_dir" --quiet --warnings-as-errors='*' \
    >"$tidy_log" 2>&1 || status=$?
# clang-tidy counts the warnings it filtered out of headers that are not ours; only ours matter.
grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' "$tidy_log" || true
echo "tidy: clang-tidy checked ${#tidy_files[@]} files"

if ((status != 0)); then
  echo "tidy: failed: clang-tidy" >&2
  exit 1
fi
echo "tidy: clean"
