#!/usr/bin/env bash
# What `make lint` checks, with no build: the formatting of every C++ folder, the layers of
# src/, every script by shellcheck, the Python by flake8 and the JavaScript by eslint (their
# settings in .flake8 and .eslintrc.json). clang-tidy, which needs a configured build, is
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

# The files git tracks, or in a tree with no git (a tarball) every file outside the build
# folders; by name or by the interpreter their first line names.
list_files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z
  else
    find . \( -path './build*' -o -path ./.git -o -path ./.cache -o -path ./node_modules \
      -o -name Testing \) -prune -o \
      -type f -printf '%P\0'
  fi
}
shell_scripts=()
python_files=()
javascript_files=()
while IFS= read -r -d '' file; do
  case $file in
    *.sh) shell_scripts+=("$file") ;;
    *.py) python_files+=("$file") ;;
    *.js) javascript_files+=("$file") ;;
    *.cpp | *.h) ;;
    *)
      first_line=
      IFS= read -r first_line <"$file" 2>/dev/null || true
      if [[ "$first_line" =~ ^#!.*[/\ ](ba|da)?sh$ ]]; then
        shell_scripts+=("$file")
      elif [[ "$first_line" =~ ^#!.*[/\ ]python3?$ ]]; then
        python_files+=("$file")
      fi
      ;;
  esac
done < <(list_files)

echo "lint: shellcheck"
printf '%s\0' "${shell_scripts[@]}" |
  xargs -0 -n 1 -P "$jobs" shellcheck --external-sources --source-path=SCRIPTDIR ||
  failed+=(shellcheck)

echo "lint: flake8"
flake8 --jobs="$jobs" "${python_files[@]}" || failed+=(flake8)

echo "lint: eslint"
# Debian's eslint finds its modules there even where `node` itself comes from elsewhere.
NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH} \
  eslint --format unix --max-warnings 0 --report-unused-disable-directives \
  "${javascript_files[@]}" || failed+=(eslint)

if ((${#failed[@]})); then
  echo "lint: failed: ${failed[*]}" >&2
  exit 1
fi
echo "lint: clean"
