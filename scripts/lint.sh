#!/usr/bin/env bash
# What `make lint` checks: the formatting of every C++ folder, clang-tidy with the project's
# configuration over src/ (as compiled in BUILD_DIR), and shellcheck over every script.
#   scripts/lint.sh BUILD_DIR [JOBS]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

readonly build_dir=${1:?usage: scripts/lint.sh BUILD_DIR [JOBS]}
readonly jobs=${2:-4}
readonly cxx_folders=(src tests bench fuzz tools)
failed=()

echo "lint: clang-format"
find "${cxx_folders[@]}" \( -name '*.cpp' -o -name '*.h' \) -print0 |
  xargs -0 clang-format --dry-run -Werror || failed+=(clang-format)

echo "lint: clang-tidy"
[[ -f "$build_dir/compile_commands.json" ]] || {
  echo "lint: no $build_dir/compile_commands.json; configure that build first" >&2
  exit 2
}
# The files of src/ the build compiles (a machine of another platform is checked by its build).
mapfile -d '' tidy_files < <(python3 - "$build_dir/compile_commands.json" "$PWD/src/" <<'PY'
import json, os, sys
entries, src = json.load(open(sys.argv[1])), sys.argv[2]
files = {os.path.realpath(os.path.join(e["directory"], e["file"])) for e in entries}
sys.stdout.write("".join(f + "\0" for f in sorted(files) if f.startswith(src)))
PY
)
tidy_log=$(mktemp)
trap 'rm -f "$tidy_log"' EXIT
printf '%s\0' "${tidy_files[@]}" |
  xargs -0 -n 4 -P "$jobs" clang-tidy -p "$build_dir" --quiet --warnings-as-errors='*' \
    >"$tidy_log" 2>&1 || failed+=(clang-tidy)
# clang-tidy counts the warnings it filtered out of headers that are not ours; only ours matter.
grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' "$tidy_log" || true
echo "lint: clang-tidy checked ${#tidy_files[@]} files"

echo "lint: shellcheck"
scripts=()
while IFS= read -r -d '' file; do
  if [[ "$file" == *.sh ]] || head -n 1 "$file" | grep -q -E '^#!.*\b(ba|da)?sh$'; then
    scripts+=("$file")
  fi
done < <(git ls-files -z)
shellcheck --external-sources --source-path=SCRIPTDIR "${scripts[@]}" || failed+=(shellcheck)

if ((${#failed[@]})); then
  echo "lint: failed: ${failed[*]}" >&2
  exit 1
fi
echo "lint: clean"
