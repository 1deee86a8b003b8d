#!/usr/bin/env bash
# Takes the README's pictures from the game in a private X server: the title, the options menu
# and a match in progress, each saved as FOLDER/NAME.png at the window's default size.
#   readme_screenshots.sh FOLDER
# The environment names the game and the tools as for the end-to-end tests (see e2e_lib.sh).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_screens.sh"

(($# == 1)) || e2e_die "usage: readme_screenshots.sh FOLDER"
readonly FOLDER=$1

readonly TRACK1=50,0,70,150
readonly TRACK2=250,0,270,150
readonly TAPS1=34
readonly TAPS2=21
# A bar of N taps covers y = 0 to 3N of its 21-pixel track; the outline shows below it.
readonly TRACK1_SHOWN="$E2E_BLUE:$((19 * (149 - 3 * TAPS1))) $E2E_CYAN:$((21 * (3 * TAPS1 + 1) + 2 * (149 - 3 * TAPS1) + 21))"
readonly TRACK2_SHOWN="$E2E_BLUE:$((19 * (149 - 3 * TAPS2))) $E2E_MAGENTA:$((21 * (3 * TAPS2 + 1) + 2 * (149 - 3 * TAPS2) + 21))"

# shellcheck disable=SC2317  # run by e2e_wait_screen
bars_shown() {
  [[ "$(e2e_screen_region "$TRACK1")" == "$TRACK1_SHOWN" &&
    "$(e2e_screen_region "$TRACK2")" == "$TRACK2_SHOWN" ]]
}

# Copies the last screenshot NAME into the folder, without the dates that would make every run
# give a different file.
keep() {
  local name=$1
  /usr/bin/convert "$ZARN_E2E_OUTPUT/$name.ppm" -strip -define png:exclude-chunks=date,time \
    "$FOLDER/$name.png"
  e2e_log "saved $FOLDER/$name.png"
}

mkdir -p -- "$FOLDER"
e2e_init
e2e_start_xvfb
e2e_start_game
e2e_wait_window

e2e_wait_row title 10 8 "2$(blanks 13)Options" --ink "$E2E_LIGHT_GREY"
keep title

e2e_key 2
e2e_wait_row options 5 13 "C$(blanks 13)Temps" --ink "$E2E_LIGHT_GREY"
keep options

# B only shows the notice; any key then goes back to the title.
e2e_key b
e2e_wait_row notice 5 17 "Elles feront partis de la version final" --ink "$E2E_LIGHT_GREY"
e2e_key Return
e2e_wait_row title_again 5 8 "2$(blanks 13)Options" --ink "$E2E_LIGHT_GREY"

e2e_key 1
e2e_type Marie
e2e_key Return
e2e_type Paul
e2e_key Return
e2e_wait_row go 6 22 "$(e2e_match_row Marie Paul go)" --ink "$E2E_LIGHT_GREY"
taps=()
for ((tap = 0; tap < TAPS1; tap++)); do
  taps+=(space)
  ((tap < TAPS2)) && taps+=(0)
done
e2e_key "${taps[@]}"
e2e_wait_screen match 5 bars_shown --ink "$E2E_LIGHT_GREY" --region "$TRACK1" --region "$TRACK2"
keep match

e2e_close_window
e2e_wait_exit 10
e2e_finish
