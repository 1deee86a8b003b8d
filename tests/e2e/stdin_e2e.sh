#!/usr/bin/env bash
# Standard input redirected, with the game in a real window: a whole game read from a pipe ends
# by itself with status 0; a name cut short by the end of the input ends the game with the
# report "Input past end of file" and status 62, and never waits for a key.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/e2e_screens.sh"

readonly END_OF_INPUT_STATUS=62

# A line with CR and LF made visible.
visible_lines() { sed -z 's/\r/<CR>/g; s/\n/<LF>/g' "$1"; }

e2e_init
e2e_start_xvfb

# 1. A whole game from a pipe: the menu, two empty names, 50 taps, then, once the winner and
# the game over have been seen (the winner shows for the second of the pause after the win,
# which a busy machine may take to take a screenshot), "n".
whole_game="$E2E_TMP/whole_game.pipe"
mkfifo "$whole_game"
e2e_start_game --stdin "$whole_game"
exec {whole_game_writer}>"$whole_game"
printf '1\r\r' >&"$whole_game_writer"
printf ' %.0s' {1..50} >&"$whole_game_writer"
e2e_wait_window
e2e_wait_row whole_game_winner 8 23 "$(blanks 4)Winner" --ink "$E2E_LIGHT_GREY"
e2e_check_eq "whole game: names" "$(e2e_match_row "joueur 1" "joueur 2" go)" \
  "$(e2e_screen_row 22)"
e2e_wait_text whole_game_over 5 "$(blanks 9)Game over



continue ? (o,n)" --ink "$E2E_LIGHT_GREY"
e2e_mark_cpu_wait
printf 'n' >&"$whole_game_writer"
answered_us=$(e2e_now_us)
e2e_wait_exit 5
exec {whole_game_writer}>&-
e2e_check_eq "whole game: exit status" "0" "$E2E_GAME_STATUS"
e2e_check_ended_within "whole game: ms from \"n\" to the end" 1000 "$answered_us"

# 2. The end of the input while a name is typed, the input a pipe that stays open until the
# name is on screen.
pipe="$E2E_TMP/name.pipe"
mkfifo "$pipe"
e2e_start_game --stdin "$pipe"
exec {writer}>"$pipe"
printf '1Ann' >&"$writer"
e2e_wait_window
e2e_wait_row name_question_from_pipe 8 10 "rn)" --ink "$E2E_LIGHT_GREY"
e2e_check_eq "name question read from the pipe" "$(blanks 14)THE ZARN
$(blanks 9)Jeu de rapidité pour deux
Béta version 2.0



1$(blanks 13)Jeu
2$(blanks 13)Options
joueur 1 entre ton nom (joueur 1 si retu
rn)" "$(e2e_screen_text | head -n 10)"
# While the pipe has nothing more, the bytes read so far are shown, as typed keys would be.
E2E_WANTED_ROW=11
E2E_WANTED_TEXT="Ann$E2E_CURSOR_MARK"
e2e_poll_screen name_from_pipe 2 e2e_wanted_row_shown --ink "$E2E_LIGHT_GREY" || true
e2e_check_eq "GAME BUG? line editor: name read so far from the pipe, on row 11" "$E2E_WANTED_TEXT" "$(e2e_screen_row 11)"
e2e_check_running "the entry waits for more input"
e2e_mark_cpu_wait
exec {writer}>&-
input_ended_us=$(e2e_now_us)
e2e_wait_exit 2
e2e_check_eq "end of input in a name: exit status" "$END_OF_INPUT_STATUS" "$E2E_GAME_STATUS"
e2e_check_ended_within "ms from the end of input to the end" 1000 "$input_ended_us"

# 3. The same from a file, with standard output redirected too: the report goes there, and no
# prompt follows it.
short_name="$E2E_TMP/short_name.in"
printf '1Ann' >"$short_name"
report="$ZARN_E2E_OUTPUT/report.log"
e2e_start_game --stdin "$short_name" --stdout "$report"
e2e_wait_exit 10
e2e_check_eq "report to standard output: exit status" "$END_OF_INPUT_STATUS" "$E2E_GAME_STATUS"
e2e_check_eq "report to standard output" \
  "<CR><LF>Input past end of file in module ZARN20   at address SSSS:OOOO<CR><LF>" \
  "$(visible_lines "$report" | sed -E 's/address [0-9A-F]{4}:[0-9A-F]{4}/address SSSS:OOOO/')"
e2e_finish
