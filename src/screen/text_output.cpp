/*
 * Puts characters on the screen and moves the text cursor. Printed glyphs go through write_glyph,
 * which draws at the cursor and steps it; write_character first lets control codes act, while
 * write_console gives only CR and LF a meaning. After a full row the cursor rests at column 41,
 * and the wrap happens when the next glyph comes. Scrolling covers rows 1 to 24, so row 25 keeps
 * its content.
 */
#include <algorithm>
#include <cstring>

#include "errors/run_time_error.h"
#include "pc/control_codes.h"
#include "screen/glyphs.h"
#include "screen/screen.h"

namespace zarn::screen {

namespace {

namespace control = pc::control;

constexpr int kPendingWrapColumn = kColumns + 1;
constexpr int kTabStop = 8;

int cell_x(int column) {
  return (column - 1) * kCellSize;
}
int cell_y(int row) {
  return (row - 1) * kCellSize;
}

}  // namespace

void Screen::ring_bell() const {
  if (bell_) bell_();
}

// Updates the text cell and its pixels together, so the two stay in step; the cursor does not
// move.
void Screen::draw_glyph(int row, int column, std::uint8_t code) {
  const Glyph& glyph = kGlyphs[code];
  video_.draw_text([&](pc::Canvas& canvas, pc::TextCells& text) {
    text.at(row, column) = code;
    for (int line = 0; line < kGlyphSize; ++line) {
      std::uint8_t* pixel = canvas.row(cell_y(row) + line) + cell_x(column);
      const std::uint8_t bits = glyph[static_cast<std::size_t>(line)];
      for (int bit = 0; bit < kGlyphSize; ++bit) {
        pixel[bit] = (bits & (0x80 >> bit)) != 0 ? kTextColour : kFillColour;
      }
    }
  });
}

// A second call with the same arguments restores the pixels, and the text cell is left alone.
void Screen::xor_cell(int row, int column, bool lower_half_only) {
  const int first_line = lower_half_only ? kCellSize / 2 : 0;
  video_.draw([&](pc::Canvas& canvas) {
    for (int line = first_line; line < kCellSize; ++line) {
      std::uint8_t* pixel = canvas.row(cell_y(row) + line) + cell_x(column);
      for (int bit = 0; bit < kCellSize; ++bit) pixel[bit] ^= kTextColour;
    }
  });
}

void Screen::scroll_window() {
  video_.draw_text([](pc::Canvas& canvas, pc::TextCells& text) {
    constexpr int kRowBytes = pc::kCanvasWidth * kCellSize;
    // The ranges overlap, hence memmove; the single copy relies on canvas rows lying back to back,
    // a byte to a pixel.
    std::memmove(canvas.row(0), canvas.row(kCellSize),
                 static_cast<std::size_t>(kRowBytes * (kWindowRows - 1)));
    std::memset(canvas.row(cell_y(kWindowRows)), kFillColour, kRowBytes);
    std::memmove(text.row(1), text.row(2), static_cast<std::size_t>(kColumns * (kWindowRows - 1)));
    text.blank_rows(kWindowRows, kWindowRows);
  });
}

// From row 25 this also scrolls, and the cursor ends on row 24.
void Screen::new_row() {
  if (cursor_.row >= kWindowRows) {
    scroll_window();
    cursor_ = {kWindowRows, 1};
  } else {
    cursor_ = {cursor_.row + 1, 1};
  }
}

void Screen::write_glyph(std::uint8_t code) {
  if (cursor_.column == kPendingWrapColumn) new_row();
  draw_glyph(cursor_.row, cursor_.column, code);
  ++cursor_.column;
}

void Screen::write_character(std::uint8_t code) {
  switch (code) {
    case control::kBell:
      ring_bell();
      return;
    case control::kTab:
      // At least one blank is written, so a tab at column 1 or 8 ends at column 9.
      do {
        write_glyph(' ');
      } while ((cursor_.column - 1) % kTabStop != 0);
      return;
    case control::kLineFeed:
    // Either code alone starts a new row, so a CR LF pair moves down two.
    case control::kCarriageReturn:
      new_row();
      return;
    case control::kHome:
      cursor_ = {};
      return;
    case control::kClearWindow:
      video_.draw_text([](pc::Canvas& canvas, pc::TextCells& text) {
        std::memset(canvas.row(0), kFillColour,
                    static_cast<std::size_t>(pc::kCanvasWidth * kCellSize * kWindowRows));
        text.blank_rows(1, kWindowRows);
      });
      cursor_ = {};
      return;
    case control::kCursorRight:
      // Column 40 and the pending 41 both go on to the next row; on row 24 or 25 the cursor stays.
      if (cursor_.column < kColumns) {
        ++cursor_.column;
      } else if (cursor_.row < kWindowRows) {
        cursor_ = {cursor_.row + 1, 1};
      }
      return;
    case control::kCursorLeft:
      if (cursor_.column > 1) {
        // From the pending column 41 this steps back to 40, onto the character just written.
        cursor_.column = std::min(cursor_.column - 1, kColumns);
      } else if (cursor_.row > 1 && cursor_.row != kRows) {
        cursor_ = {cursor_.row - 1, kColumns};
      }
      return;
    case control::kCursorUp:
      // The vertical moves neither enter nor leave row 25.
      if (cursor_.row != 1 && cursor_.row != kRows) --cursor_.row;
      return;
    case control::kCursorDown:
      if (cursor_.row < kWindowRows) ++cursor_.row;
      return;
    default:
      write_glyph(code);
  }
}

void Screen::write_console(std::uint8_t byte) {
  switch (byte) {
    case control::kCarriageReturn:
      cursor_.column = 1;
      return;
    case control::kLineFeed:
      // The column is kept, so a fresh line takes a CR as well.
      if (cursor_.row >= kWindowRows) {
        scroll_window();
        cursor_.row = kWindowRows;
      } else {
        ++cursor_.row;
      }
      return;
    default:
      write_glyph(byte);
  }
}

void Screen::write_text(std::string_view text) {
  // Column 35 leaves 41 - 35 = 6 cells, so a text of seven starts on a new row. Control codes
  // count towards the length, and the cursor must not be beyond column 41.
  const auto free_cells = static_cast<std::size_t>(kPendingWrapColumn - cursor_.column);
  if (text.size() > free_cells && cursor_.column != 1) new_row();
  for (const char c : text) write_character(static_cast<std::uint8_t>(c));
}

void Screen::print_line(std::string_view text) {
  write_text(text);
  // A text that just fills the row leaves its wrap pending, so this moves down one row and not
  // two.
  new_row();
}

void Screen::print_zoned(std::string_view text) {
  write_text(text);
  const int used_columns = cursor_.column - 1;
  const int to_next_zone = kZoneWidth - used_columns % kZoneWidth;
  // The next zone must fit whole: after 5 columns, 35 >= 9 + 14 and blanks lead to column 15;
  // after 20, 20 < 8 + 14 and a new row starts.
  if (kColumns - used_columns >= to_next_zone + kZoneWidth) {
    for (int i = 0; i < to_next_zone; ++i) write_glyph(' ');
  } else {
    new_row();
  }
}

void Screen::tab_to(std::int16_t column) {
  // Columns below 1 count as 1 and those above 40 wrap round: 45 becomes 5. If that lies left of
  // the cursor, the blanks start on a new row.
  const int target = (std::max<int>(column, 1) - 1) % kColumns + 1;
  int blanks = target - cursor_.column;
  if (target < cursor_.column) {
    new_row();
    blanks = target - 1;
  }
  for (int i = 0; i < blanks; ++i) write_glyph(' ');
}

void Screen::move_cursor(std::int16_t row, std::int16_t column, const errors::CallSite& where) {
  // While the key bar is shown, row 25 is out of the cursor's reach.
  const int last_row = key_bar_ ? kWindowRows : kRows;
  if (row < 1 || row > last_row || column < 1 || column > kColumns) {
    errors::raise_error(errors::kIllegalFunctionCall, where);
  }
  cursor_ = {row, column};
}

}  // namespace zarn::screen
