#pragma once

#include <cstdint>

#include "pc/text_cells.h"

namespace zarn::machines::web {

// The program's text rows as the page has them, for what the page offers those who cannot see
// the picture: each present hands over the rows that changed since the last.
class ScreenTextRows {
 public:
  // Hands the page the rows of `text` that differ from those it has (zarn_web_screen_text).
  void hand_changes_to_page(const pc::TextCells& text);

 private:
  pc::TextCells page_text_;  // the page starts with every row blank
};

// The character a cell reads as: code page 437's, a blank for a control code's picture.
char32_t readable_code_point(std::uint8_t code);

}  // namespace zarn::machines::web
