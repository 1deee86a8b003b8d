/*
 * Compares the screen's text with the copy last handed to the page, sends the rows that differ as
 * code points, and then keeps the new text as that copy.
 */
#include "machines/web/web_screen_text.h"

#include <array>
#include <cstdint>

#include "machines/web/browser.h"
#include "pc/canvas.h"
#include "pc/control_codes.h"
#include "pc/cp437.h"

namespace zarn::machines::web {

char32_t readable_code_point(std::uint8_t code) {
  constexpr std::uint8_t kFirstPrintable = 0x20;
  if (code < kFirstPrintable || code == pc::control::kDelete) return U' ';
  return pc::cp437_code_point(code);
}

void ScreenTextRows::hand_changes_to_page(const pc::TextCells& text) {
  if (text == page_text_) return;
  // Sized for the whole screen, but filled only for the rows listed in `changed`; the others stay
  // zero.
  std::array<std::uint32_t, pc::TextCells::kCount> code_points{};
  std::array<int, pc::kTextRows> changed{};
  int count = 0;
  for (int row = 1; row <= pc::kTextRows; ++row) {
    if (text.row_text(row) == page_text_.row_text(row)) continue;
    // Rows count from 1 in the cells and from 0 for the page: row 3 is listed as 2, and its code
    // points start at 2 * kTextColumns.
    changed[static_cast<std::size_t>(count++)] = row - 1;
    const auto first = static_cast<std::size_t>((row - 1) * pc::kTextColumns);
    for (int column = 1; column <= pc::kTextColumns; ++column) {
      code_points[first + static_cast<std::size_t>(column - 1)] =
          readable_code_point(text.at(row, column));
    }
  }
  page_text_ = text;
  zarn_web_screen_text(code_points.data(), pc::kTextColumns, changed.data(), count);
}

}  // namespace zarn::machines::web
