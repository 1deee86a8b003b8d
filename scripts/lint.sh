#!/usr/bin/env bash
# What `make lint` checks, with no build: the formatting of every C++ folder, the layers of
# src/ and every script by shellcheck. clang-tidy, which needs a configured build, is
# scripts/tidy.sh.
#   scripts/lint.sh [JOBS]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

readonly jobs=${1:-4}
readonly cxx_folders=(src tests bench fuzz tools)
failed=()

echo "lint: clang-format"
find "${cxx_folders[@]}" \( -name '*.cpp' -o -name '*.h' \) -print0 |
  xargs -0 -n 16 -P "$jobs" clang-format --dry-run -Werror || failed+=(clang-format)

echo "lint: layers"
python3 scripts/layer_check.py || failed+=(layers)

# The files git tracks, by name or by the interpreter their first line names.
shell_scripts=()
while IFS= read -r -d '' file; do
  case $file in
    *.sh) shell_scripts+=("$file") ;;
    *.cpp | *.h) ;;
    *)
      first_line=
      IFS= read -r first_line <"$file" 2>/dev/null || true
      if [[ "$first_line" =~ ^#!.*[/\ ](ba|da)?sh$ ]]; then
        shell_scripts+=("$file")
      fi
      ;;
  esac
done < <(git ls-files -z)

echo "lint: shellcheck"
printf '%s\0' "${shell_scripts[@]}" |
  xargs -0 -n 1 -P "$jobs" shellcheck --external-sources --source-path=SCRIPTDIR ||
  failed+=(shellcheck)

if ((${#failed[@]})); then
  echo "lint: failed: ${failed[*]}" >&2
  exit 1
fi
echo "lint: clean"
