#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>

#include "machines/headless/headless_machine.h"
#include "screen/glyphs.h"
#include "support/game_run.h"
#include "support/test_names.h"
#include "support/text_grid.h"

namespace zarn::testing {
namespace {

using machines::headless::HeadlessMachine;

struct ScreenCase {
  std::string name;
  std::string keys;
  std::chrono::milliseconds for_at_most;
  int row;               // a row of the screen, from 1
  std::string row_text;  // what its text cells hold, trailing blanks trimmed
};

void PrintTo(const ScreenCase& c, std::ostream* out) {
  *out << c.name;
}

std::string trimmed_cells(const pc::TextCells& text, int row) {
  std::string cells(text.row_text(row));
  cells.erase(cells.find_last_not_of(' ') + 1);
  return cells;
}

class ScreenTextTest : public ::testing::TestWithParam<ScreenCase> {};

// At each screen the text cells hold what its pixels read as, wherever they read as a glyph
// (the tracks and the line editor's cursor do not).
TEST_P(ScreenTextTest, TheTextCellsHoldWhatThePixelsShow) {
  const ScreenCase& c = GetParam();
  HeadlessMachine machine;
  machine.type_text(c.keys);
  run_until_waiting(machine, c.for_at_most);
  const pc::Frame frame = machine.video().snapshot();
  EXPECT_EQ(trimmed_cells(frame.text, c.row), c.row_text);
  for (int row = 1; row <= pc::kTextRows; ++row) {
    for (int column = 1; column <= pc::kTextColumns; ++column) {
      const char shown = read_cell(frame.canvas, row, column);
      if (shown == '\x7F') continue;
      const auto code = frame.text.at(row, column);
      // Several codes share a shape; the pixels read as the plain character.
      EXPECT_EQ(screen::kGlyphs[code], screen::kGlyphs[static_cast<std::uint8_t>(shown)])
          << "row " << row << ", column " << column;
    }
  }
}

using std::chrono::milliseconds;
const std::string kBothNames = "1Ann\rBob\r";

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenTextTest,
    ::testing::Values(ScreenCase{"title and menu", "", milliseconds(60000), 7, "1             Jeu"},
                      ScreenCase{"name of player 1", "1", milliseconds(60000), 9,
                                 "joueur 1 entre ton nom (joueur 1 si retu"},
                      ScreenCase{"options", "2", milliseconds(60000), 10, "         Options"},
                      ScreenCase{"countdown", kBothNames, milliseconds(300), 22,
                                 "    Ann       Attention      Bob"},
                      // Stopped in the second the winner stands before the replay question.
                      ScreenCase{"winner", kBothNames + std::string(50, ' '), milliseconds(2500),
                                 23, "    Winner"},
                      ScreenCase{"replay question", kBothNames + std::string(50, ' '),
                                 milliseconds(60000), 1, "         Game over"}),
    PrintedName());

}  // namespace
}  // namespace zarn::testing
