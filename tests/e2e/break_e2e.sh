#!/usr/bin/env bash
# Ctrl-C in a real window: at the main menu it is an ordinary key (the title and menu are drawn
# again); while a name is typed it stops the program with "*Break*" after the name and the prompt
# below it, which ignores keys typed before it and ends the game with status 0 on the next key.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_screens.sh"

readonly PROMPT_PAUSE_MS=500

menu_rows() { printf '%s\n' "1$(blanks 13)Jeu" "2$(blanks 13)Options"; }

title_rows() {
  printf '%s\n' "$(blanks 14)THE ZARN" "$(blanks 9)Jeu de rapidité pour deux" \
    "Béta version 2.0" "" "" ""
  menu_rows
}

names_rows() {
  title_rows
  printf '%s\n' "joueur 1 entre ton nom (joueur 1 si retu" "rn)"
}

e2e_init
e2e_start_xvfb
e2e_start_game
e2e_wait_window
e2e_wait_text title 10 "$(title_rows)" --ink "$E2E_LIGHT_GREY"

# Display choice 3 leaves the menu alone at the top of the screen, so that a redraw shows.
e2e_key 2 A 3 Return
e2e_wait_text menu_alone 5 "$(menu_rows)" --ink "$E2E_LIGHT_GREY"
e2e_key ctrl+c
e2e_wait_text title_again 5 "$(title_rows)" --ink "$E2E_LIGHT_GREY"
e2e_check_running "Ctrl-C at the main menu"

e2e_key 1
e2e_wait_text name_asked 5 "$(names_rows)
$E2E_CURSOR_MARK" --ink "$E2E_LIGHT_GREY"
e2e_type "Ann"
e2e_wait_text name_typed 5 "$(names_rows)
Ann$E2E_CURSOR_MARK" --ink "$E2E_LIGHT_GREY"

# A key typed right after the break comes before the prompt and must not answer it.
e2e_key ctrl+c x
early_key_us=$(e2e_now_us)
e2e_wait_text break_report 5 "$(names_rows)
Ann*Break*
Hit any key to return to system" --ink "$E2E_LIGHT_GREY"
e2e_log "break report seen $(e2e_ms_since "$early_key_us") ms after Ctrl-C"
while (($(e2e_ms_since "$early_key_us") < 2 * PROMPT_PAUSE_MS)); do sleep "$E2E_POLL_S"; done
e2e_check_running "a key typed before the prompt is ignored"

e2e_mark_cpu_wait
e2e_key y
answer_us=$(e2e_now_us)
e2e_wait_exit 2
e2e_check_eq "exit status after the break" "0" "$E2E_GAME_STATUS"
e2e_check_ended_within "ms from the key to the end" 1000 "$answer_us"
e2e_finish
