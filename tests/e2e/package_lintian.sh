#!/usr/bin/env bash
# The Debian package made of the built tree passes lintian: an error fails the test, warnings and
# notes are shown. The package and cpack's staging go to this test's own folder, so the build
# tree is only read.
set -euo pipefail

for variable in ZARN_BUILD_DIR ZARN_CPACK ZARN_E2E_OUTPUT; do
  [[ -n "${!variable:-}" ]] || { printf 'FAIL: %s is not set\n' "$variable" >&2; exit 1; }
done
command -v lintian >/dev/null || { printf 'FAIL: missing tool: lintian\n' >&2; exit 1; }

rm -rf -- "$ZARN_E2E_OUTPUT"
mkdir -p -- "$ZARN_E2E_OUTPUT"
"$ZARN_CPACK" --config "$ZARN_BUILD_DIR/CPackConfig.cmake" -B "$ZARN_E2E_OUTPUT" \
  >"$ZARN_E2E_OUTPUT/cpack.log" 2>&1 || {
  printf 'FAIL: cpack failed; see %s/cpack.log\n' "$ZARN_E2E_OUTPUT" >&2
  tail -n 20 -- "$ZARN_E2E_OUTPUT/cpack.log" >&2
  exit 1
}
packages=("$ZARN_E2E_OUTPUT"/*.deb)
[[ -f "${packages[0]}" ]] || { printf 'FAIL: cpack made no .deb\n' >&2; exit 1; }

lintian_options=(--display-info --fail-on error)
if (($(id -u) == 0)); then lintian_options+=(--allow-root); fi
status=0
lintian "${lintian_options[@]}" "${packages[@]}" >"$ZARN_E2E_OUTPUT/lintian.log" 2>&1 || status=$?
cat -- "$ZARN_E2E_OUTPUT/lintian.log"
if ((status != 0)); then
  printf 'FAIL: lintian reports errors (status %d) on %s\n' "$status" "${packages[*]##*/}" >&2
  exit 1
fi
printf 'ok: lintian reports no error on %s\n' "${packages[*]##*/}"
