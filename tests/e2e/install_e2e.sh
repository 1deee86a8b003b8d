#!/usr/bin/env bash
# An installation into a fresh prefix: the program, its desktop entry, icons of each size, its
# manual page and its copyright land where a desktop looks for them, and the installed program
# starts on its title screen. Installed beside the system's programs, the game goes with the
# other games.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"

readonly MAN_SECTIONS=(NAME SYNOPSIS DESCRIPTION KEYS OPTIONS "EXIT STATUS" FILES ENVIRONMENT NOTES)

check_exists() {
  if [[ -f "$prefix/$1" ]]; then e2e_log "ok: installed $1"; else
    printf 'FAIL: not installed: %s\n' "$1" >&2
    E2E_FAILURES=$((E2E_FAILURES + 1))
  fi
}

desktop_key() { sed -n "s/^$1=//p" "$prefix/share/applications/zarn.desktop"; }

e2e_init
for variable in ZARN_BUILD_DIR ZARN_CMAKE ZARN_VERSION; do
  [[ -n "${!variable:-}" ]] || e2e_die "$variable is not set"
done
prefix="$E2E_TMP/prefix"
"$ZARN_CMAKE" --install "$ZARN_BUILD_DIR" --prefix "$prefix" >"$ZARN_E2E_OUTPUT/install.log" ||
  e2e_die "cmake --install failed; see $ZARN_E2E_OUTPUT/install.log"

check_exists bin/zarn
[[ -x "$prefix/bin/zarn" ]] || e2e_die "bin/zarn is not executable"
check_exists share/applications/zarn.desktop
check_exists share/metainfo/org.example.zarn.metainfo.xml
check_exists share/man/man6/zarn.6.gz
check_exists share/doc/zarn/DIFFERENCES.md
check_exists share/doc/zarn/copyright
e2e_check_eq "copyright: the licence" "License: GPL-2+" \
  "$(grep -m 1 '^License:' "$prefix/share/doc/zarn/copyright")"
e2e_check_eq "changelog: the version first" "1" "$(gzip -dc "$prefix/share/doc/zarn/changelog.Debian.gz" |
  head -n 1 | grep -c "^zarn ($ZARN_VERSION-[0-9]*) unstable; urgency=medium\$")"

staged="$E2E_TMP/staged"
DESTDIR="$staged" "$ZARN_CMAKE" --install "$ZARN_BUILD_DIR" --prefix /usr \
  >"$ZARN_E2E_OUTPUT/install-usr.log" ||
  e2e_die "cmake --install --prefix /usr failed; see $ZARN_E2E_OUTPUT/install-usr.log"
e2e_check_eq "with the prefix /usr, the program in /usr/games" "$staged/usr/games/zarn" \
  "$(find "$staged" -name zarn -type f -perm -u+x)"

e2e_check_eq "desktop entry: Name" "THE ZARN" "$(desktop_key Name)"
e2e_check_eq "desktop entry: Exec" "zarn" "$(desktop_key Exec)"
e2e_check_eq "desktop entry: Icon" "zarn" "$(desktop_key Icon)"
e2e_check_eq "desktop entry: Terminal" "false" "$(desktop_key Terminal)"
e2e_check_eq "desktop entry: Categories" "Game;ArcadeGame;" "$(desktop_key Categories)"
e2e_check_eq "desktop entry: a French comment" "1" "$(desktop_key 'Comment\[fr\]' | grep -c .)"
if command -v desktop-file-validate >/dev/null; then
  e2e_check_eq "desktop-file-validate" "" \
    "$(desktop-file-validate "$prefix/share/applications/zarn.desktop" 2>&1)"
else
  e2e_log "desktop-file-validate not installed: the desktop entry is not validated"
fi

# The AppStream metadata with the desktop entry and the icons it names, as a software centre
# reads the installed tree (no network: its links are not fetched).
if command -v appstreamcli >/dev/null; then
  e2e_check_eq "appstreamcli validate-tree" "0" \
    "$(appstreamcli validate-tree --no-net --pedantic "$prefix" >"$ZARN_E2E_OUTPUT/appstream.log" 2>&1
      echo $?)"
  e2e_check_eq "metainfo: the desktop entry's id" "zarn.desktop" \
    "$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' \
      "$prefix/share/metainfo/org.example.zarn.metainfo.xml")"
  # The project has no site: without a distribution's addresses the metadata names none.
  e2e_check_eq "metainfo: no address" "0" \
    "$(grep -c '://' "$prefix/share/metainfo/org.example.zarn.metainfo.xml" || true)"
  e2e_check_eq "metainfo: the version" "$ZARN_VERSION" \
    "$(sed -n 's|.*<release version="\([^"]*\)".*|\1|p' \
      "$prefix/share/metainfo/org.example.zarn.metainfo.xml")"
else
  e2e_log "appstreamcli not installed: the AppStream metadata is not validated"
fi

# Each icon is a square PNG of its folder's size; the smallest and largest that desktops ask for
# are there.
sizes=""
for icon in "$prefix"/share/icons/hicolor/*/apps/zarn.png; do
  [[ -f "$icon" ]] || continue
  folder=$(basename "$(dirname "$(dirname "$icon")")")
  e2e_check_eq "icon $folder" "PNG $folder" "$(/usr/bin/identify -format '%m %wx%h' "$icon")"
  sizes+=" ${folder%x*}"
done
for size in 32 256; do
  e2e_check_eq "an icon of $size pixels" "1" "$(tr ' ' '\n' <<<"$sizes" | grep -cx "$size")"
done

if command -v man >/dev/null; then
  manual=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man6/zarn.6.gz" 2>"$ZARN_E2E_OUTPUT/man.log")
  e2e_check_eq "manual page warnings" "" "$(<"$ZARN_E2E_OUTPUT/man.log")"
  for section in "${MAN_SECTIONS[@]}"; do
    e2e_check_eq "manual section $section" "1" "$(grep -cx "$section" <<<"$manual")"
  done
  for option in "-h, --help" --version --fullscreen --window "\$XDG_STATE_HOME/zarn/window"; do
    e2e_check_eq "manual: $option" "1" "$(grep -cx " *$option" <<<"$manual")"
  done
  # In a C locale the French texts lose their accents, not their letters: no byte outside
  # ASCII, no letter given up for a question mark.
  c_manual=$(LANG=C LC_ALL=C MANWIDTH=80 man --warnings -l "$prefix/share/man/man6/zarn.6.gz" \
    2>"$ZARN_E2E_OUTPUT/man-c.log")
  e2e_check_eq "manual in a C locale: warnings" "" "$(<"$ZARN_E2E_OUTPUT/man-c.log")"
  e2e_check_eq "manual in a C locale: the subtitle" "1" \
    "$(grep -c 'Jeu de rapidite pour deux' <<<"$c_manual")"
  e2e_check_eq "manual in a C locale: the countdown" "1" \
    "$(grep -c '(Attention, Pret ?, Partez !)' <<<"$c_manual")"
  e2e_check_eq "manual in a C locale: bytes outside ASCII" "0" \
    "$(LC_ALL=C grep -c '[^ -~]' <<<"$c_manual" || true)"
else
  e2e_log "man not installed: the manual page is not rendered"
fi

# The installed program, found on the PATH as the desktop entry's Exec finds it.
ZARN_BIN=$(PATH="$prefix/bin:$PATH" command -v zarn)
e2e_check_eq "zarn on the PATH" "$prefix/bin/zarn" "$ZARN_BIN"
e2e_start_xvfb
e2e_start_game
e2e_wait_window
desktop_check_title title "0 0 960 720" none

e2e_close_window
e2e_wait_exit 10
e2e_check_eq "exit status" "0" "$E2E_GAME_STATUS"
e2e_finish
