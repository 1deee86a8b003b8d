#!/usr/bin/env bash
# What a player or a distribution does: `make build` in a fresh build folder, then
# `cmake --install` of it, which needs nothing more to be built (the icons, the manual page). The
# addresses a distribution gives to the build are the ones the AppStream metadata names, and it
# validates with them.
set -euo pipefail

fail() {
  printf 'FAIL: %s\n' "$1" >&2
  exit 1
}
for variable in ZARN_SOURCE_DIR ZARN_CMAKE ZARN_E2E_OUTPUT; do
  [[ -n "${!variable:-}" ]] || fail "$variable is not set"
done
command -v appstreamcli >/dev/null || fail "missing tool: appstreamcli"

readonly HOMEPAGE=https://zarn.invalid/
readonly SCREENSHOTS=https://zarn.invalid/screenshots/
readonly ICON_SIZES=(32 48 64 128 256)
failures=0
check_eq() {
  if [[ "$2" == "$3" ]]; then printf 'ok: %s\n' "$1"; else
    printf 'FAIL: %s\n  expected: "%s"\n  actual:   "%s"\n' "$1" "$2" "$3" >&2
    failures=$((failures + 1))
  fi
}

rm -rf -- "$ZARN_E2E_OUTPUT"
mkdir -p -- "$ZARN_E2E_OUTPUT"
build="$ZARN_E2E_OUTPUT/build"
prefix="$ZARN_E2E_OUTPUT/prefix"
make -C "$ZARN_SOURCE_DIR" --no-print-directory build BUILD_DIR="$build" JOBS=2 \
  CMAKE_OPTIONS="-DZARN_HOMEPAGE=$HOMEPAGE -DZARN_SCREENSHOTS_URL=$SCREENSHOTS" \
  >"$ZARN_E2E_OUTPUT/build.log" 2>&1 || fail "make build failed; see $ZARN_E2E_OUTPUT/build.log"
"$ZARN_CMAKE" --install "$build" --prefix "$prefix" >"$ZARN_E2E_OUTPUT/install.log" 2>&1 ||
  fail "cmake --install after make build failed; see $ZARN_E2E_OUTPUT/install.log"

metainfo=share/metainfo/org.example.zarn.metainfo.xml
files=(bin/zarn share/man/man6/zarn.6.gz share/applications/zarn.desktop "$metainfo")
for size in "${ICON_SIZES[@]}"; do files+=("share/icons/hicolor/${size}x${size}/apps/zarn.png"); done
for file in "${files[@]}"; do
  check_eq "installed: $file" yes "$([[ -f "$prefix/$file" ]] && echo yes || echo no)"
done

check_eq "appstreamcli validate-tree" 0 \
  "$(appstreamcli validate-tree --no-net --pedantic "$prefix" >"$ZARN_E2E_OUTPUT/appstream.log" 2>&1
    echo $?)"
check_eq "metainfo: the home page given" "$HOMEPAGE" \
  "$(sed -n 's|.*<url type="homepage">\(.*\)</url>.*|\1|p' "$prefix/$metainfo")"
check_eq "metainfo: the screenshots given" \
  "${SCREENSHOTS}title.png ${SCREENSHOTS}match.png ${SCREENSHOTS}options.png" \
  "$(sed -n 's|.*<image>\(.*\)</image>.*|\1|p' "$prefix/$metainfo" | paste -sd ' ' -)"
((failures == 0)) || fail "$failures check(s) failed"
