#!/usr/bin/env bash
# The window carries the game's icon, the one drawn from its match screen for the desktop entry:
# _NET_WM_ICON, read back from the X server with xprop, is the 64x64 icon of the build, pixel
# for pixel; and its class is the desktop entry's StartupWMClass.
# Besides e2e_lib.sh's variables, the environment names
#   ZARN_ICON_PNG   the build's 64x64 icon
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"

e2e_init
e2e_require_tool xprop
e2e_require_tool python3
[[ -f "${ZARN_ICON_PNG:-}" ]] || e2e_die "ZARN_ICON_PNG is not a file"
e2e_start_xvfb
e2e_start_game "${E2E_QUIET_GAME[@]}"
e2e_wait_window

# As 32-bit numbers: the width, the height, then 0xAARRGGBB a pixel.
property="$ZARN_E2E_OUTPUT/net_wm_icon.txt"
xprop -id "$E2E_WINDOW" -notype -f _NET_WM_ICON 32c _NET_WM_ICON >"$property"
/usr/bin/convert "$ZARN_ICON_PNG" -depth 8 "rgb:$E2E_TMP/icon.rgb"
comparison=$(python3 -c '
import sys
values = [int(v) for v in open(sys.argv[1]).read().split("=", 1)[1].replace(",", " ").split()]
width, height, pixels = values[0], values[1], values[2:]
rgb = open(sys.argv[2], "rb").read()
expected = [0xFF000000 | rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2] for i in range(0, len(rgb), 3)]
differing = sum(1 for a, b in zip(pixels, expected) if a != b)
print(f"{width}x{height} {len(pixels)} pixels, {differing} differing, {len(set(pixels))} colours")
' "$property" "$E2E_TMP/icon.rgb")
e2e_log "icon: $comparison"
e2e_check_eq "the icon's size and pixels" "64x64 4096 pixels, 0 differing" "${comparison%,*}"
# Not one colour: the match screen's tracks and bars show in it.
colours=${comparison##*, }
colours=${colours% colours}
if ((colours < 4)); then
  e2e_check_eq "colours in the icon (at least 4)" "4 or more" "$colours"
fi
e2e_check_eq "the window's class, as the desktop entry names it" \
  'WM_CLASS = "zarn", "zarn"' "$(xprop -id "$E2E_WINDOW" -notype WM_CLASS)"

e2e_close_window
e2e_wait_exit 10
e2e_check_eq "exit status" "0" "$E2E_GAME_STATUS"
e2e_finish
