/*
 * Surrounds the line editor with a prompt before the entry and a new row after it. Text is
 * returned as typed, while a number goes through convert_number and the prompt comes back until
 * the line converts.
 */
#include "keyboard/line_entry.h"

#include "errors/message_catalogue.h"
#include "keyboard/number_syntax.h"

namespace zarn::keyboard {

void LineEntry::write_prompt(std::string_view prompt) {
  for (const char c : prompt) screen_.write_character(static_cast<std::uint8_t>(c));
}

std::string LineEntry::read_line(std::string_view prompt, const errors::CallSite& where) {
  write_prompt(prompt);
  std::string line = editor_.edit_line(where);
  screen_.new_row();
  return line;
}

float LineEntry::read_number(std::string_view prompt, const errors::CallSite& where) {
  for (;;) {
    write_prompt(prompt);
    write_prompt("? ");
    const std::string line = editor_.edit_line(where);
    screen_.new_row();
    // The conversion's own errors are intercepted here: they are shown and the line asked for
    // again, however often.
    const NumberConversion conversion = convert_number(line);
    // Enter alone is accepted as 0. "12x" gets just the request to start again, while "1e39" shows
    // the overflow message first.
    if (conversion.outcome == NumberConversion::Outcome::number) return conversion.value;
    if (conversion.outcome == NumberConversion::Outcome::error) {
      screen_.new_row();
      screen_.write_text(errors::message_text(conversion.error));
    }
    screen_.new_row();
    screen_.write_text("Redo from start");
    screen_.new_row();
  }
}

}  // namespace zarn::keyboard
