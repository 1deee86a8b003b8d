/*
 * Checks that the text cells kept in video memory follow what the screen draws. Most of the work
 * is one table: each entry makes a change on a fresh screen in the four-colour mode, then names
 * the row to read and the text expected there. The last test covers the change of mode itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pc/control_codes.h"
#include "pc/video_memory.h"
#include "screen/cp437_literal.h"
#include "screen/screen.h"

namespace zarn::testing {
namespace {

using namespace screen::literals;

// Rows count from 1. For a row of blanks find_last_not_of returns npos, and npos + 1 wraps to 0,
// so the erase leaves an empty string.
std::string trimmed_row(const pc::VideoMemory& memory, int row) {
  std::string text(memory.snapshot().text.row_text(row));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The screen writes each character it draws in the text cells beside the pixels, and blanks,
// scrolls and clears them with the pixels; the line editor's cursor leaves them.
TEST(TextCellsTest, FollowTheScreenThroughEachChange) {
  const struct {
    const char* name;
    std::function<void(screen::Screen&)> change;
    int row;
    std::string expected;
  } cases[] = {
      {"a printed line", [](screen::Screen& s) { s.print_line("Jeu"); }, 1, "Jeu"},
      {"code page 437's upper half as its codes",
       [](screen::Screen& s) { s.print_line("Prêt ?"_cp437); }, 1, "Pr\x88t ?"},
      {"an overwritten cell",
       [](screen::Screen& s) {
         s.print_line("abc");
         // Back onto the b: one character replaces one cell and the c after it stays.
         s.move_cursor(1, 2);
         s.write_text("X");
       },
       1, "aXc"},
      {"a line at a place",
       [](screen::Screen& s) {
         s.move_cursor(22, 15);
         s.print_line("Attention");
       },
       22, "              Attention"},
      {"a scroll moves each row up",
       [](screen::Screen& s) {
         // Row 24 is the last of the scrolling window, so the line end after the text scrolls it
         // and the text ends up on row 23.
         s.move_cursor(24, 1);
         s.print_line("bottom");
       },
       23, "bottom"},
      {"a scroll blanks the last row of the window",
       [](screen::Screen& s) {
         s.move_cursor(24, 1);
         s.print_line("bottom");
       },
       24, ""},
      {"a scroll leaves the key bar's row",
       [](screen::Screen& s) {
         s.move_cursor(25, 1);
         // Written without a line end, since a line end on row 25 would itself scroll the window.
         s.write_text("kept");
         s.move_cursor(24, 1);
         s.print_line("bottom");
       },
       25, "kept"},
      {"the screen cleared",
       [](screen::Screen& s) {
         s.print_line("gone");
         s.clear_screen();
       },
       1, ""},
      {"the window cleared by its control code",
       [](screen::Screen& s) {
         s.print_line("gone");
         s.write_character(pc::control::kClearWindow);
       },
       1, ""},
      {"the key bar", [](screen::Screen& s) { s.set_key_bar(true); }, 25,
       "1       2       3       4       5"},
      {"the key bar taken away",
       [](screen::Screen& s) {
         s.set_key_bar(true);
         s.set_key_bar(false);
       },
       25, ""},
      {"the line editor's cursor is pixels only",
       [](screen::Screen& s) {
         s.print_line("abc");
         // Inverts pixels of the cell that holds the b; the text must still read abc.
         s.xor_cell(1, 2, false);
       },
       1, "abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // New memory for each case, so no text is carried over from the one before.
    pc::VideoMemory memory;
    screen::Screen fresh(memory, true);
    fresh.set_display_mode();
    c.change(fresh);
    EXPECT_EQ(trimmed_row(memory, c.row), c.expected);
  }
}

TEST(TextCellsTest, TheFourColourModeStartsBlank) {
  pc::VideoMemory memory;
  screen::Screen start_up(memory, true);
  // Text from before the mode change, which would show in the comparison if the cells were not
  // blanked.
  start_up.print_line("before");
  start_up.set_display_mode();
  EXPECT_EQ(memory.snapshot().text, pc::TextCells{});
}

}  // namespace
}  // namespace zarn::testing
