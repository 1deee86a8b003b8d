#!/usr/bin/env bash
# The options in a real window: the display question with a bad entry ("Redo from start") and
# then choice 2 (brown text on blue), the notice of the level entry, and the time question,
# which goes back through the start colours (light grey on blue).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_screens.sh"

title_rows() {
  printf '%s\n' "$(blanks 14)THE ZARN" "$(blanks 9)Jeu de rapidité pour deux" \
    "Béta version 2.0" "" "" "" "1$(blanks 13)Jeu" "2$(blanks 13)Options"
}

options_rows() {
  title_rows
  printf '%s\n' "" "$(blanks 9)Options" "A$(blanks 13)Affichage" "B$(blanks 13)Niveau" \
    "C$(blanks 13)Temps"
}

check_colours() {
  local name=$1 ink=$2
  e2e_check_eq "$name: background" "$E2E_BLUE" "$(e2e_screen_fact background)"
  e2e_check_eq "$name: colours" "$E2E_BLUE $ink" "$(e2e_screen_colours)"
}

e2e_init
e2e_start_xvfb
e2e_start_game
e2e_wait_window
e2e_wait_text title 10 "$(title_rows)" --ink "$E2E_LIGHT_GREY"

# Display question: a bad entry is asked again, then choice 2.
e2e_key 2
e2e_wait_text options1 5 "$(options_rows)" --ink "$E2E_LIGHT_GREY"
e2e_key A
e2e_wait_text display_question 5 "$(options_rows)
Affichage 1 ou bien 2 ?
? $E2E_CURSOR_MARK" --ink "$E2E_LIGHT_GREY"
e2e_type "abc"
e2e_key Return
# The entry, a blank row, the complaint and the question again.
e2e_wait_text redo 5 "$(options_rows)
Affichage 1 ou bien 2 ?
? abc

Redo from start
? $E2E_CURSOR_MARK" --ink "$E2E_LIGHT_GREY"
e2e_type "2"
e2e_key Return
e2e_wait_text title_palette0 5 "$(title_rows)" --ink "$E2E_BROWN"
check_colours title_palette0 "$E2E_BROWN"

# The level entry only shows the notice; the colours chosen stay.
e2e_key 2
e2e_wait_text options2 5 "$(options_rows)" --ink "$E2E_BROWN"
e2e_key B
e2e_wait_text notice 5 "$(options_rows)
Désolé mais il s'agit d'une Béta version
 et ces options ne sont pas actuellement
 dispo
Elles feront partis de la version final" --ink "$E2E_BROWN"
e2e_key x
e2e_wait_text title_after_notice 5 "$(title_rows)" --ink "$E2E_BROWN"
check_colours title_after_notice "$E2E_BROWN"

# The time question goes back through the start, with its colours 1 and 1.
e2e_key 2
e2e_wait_text options3 5 "$(options_rows)" --ink "$E2E_BROWN"
e2e_key C
e2e_wait_text time_question 5 "$(options_rows)
Jeu avec du temps ? (o,n)" --ink "$E2E_BROWN"
e2e_key o
e2e_wait_text title_start_colours 5 "$(title_rows)" --ink "$E2E_LIGHT_GREY"
check_colours title_start_colours "$E2E_LIGHT_GREY"

e2e_close_window
e2e_wait_exit 5
e2e_check_eq "exit status after closing the window" "0" "$E2E_GAME_STATUS"
e2e_finish
