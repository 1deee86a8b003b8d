/*
 * Starts the program with no key typed and compares the frame at its first wait, colours and all
 * 25 rows, with the title screen and its menu.
 */
#include <gtest/gtest.h>

#include "support/game_run.h"
#include "support/text_grid.h"

namespace zarn::testing {
namespace {

TEST(TitleTest, StartShowsTheTitleOnBlueWithLightGreyText) {
  machines::headless::HeadlessMachine machine;
  ASSERT_EQ(run_until_waiting(machine), std::nullopt);
  const pc::Frame frame = machine.video().snapshot();
  EXPECT_EQ(frame.mode, pc::VideoMode::four_colour);
  EXPECT_EQ(frame.colours, (pc::ColourSetting{pc::PcColour::blue, 1, false}));
  EXPECT_EQ(pc::shown_colour(frame.colours, 3), pc::PcColour::light_grey);
  // Read untrimmed to check the centring: 14 + 8 + 18 makes the full 40 columns.
  EXPECT_EQ(read_row(frame.canvas, 1), std::string(14, ' ') + "THE ZARN" + std::string(18, ' '));
  // The blank ends the hex escape, which would otherwise take in any hex digits that followed.
  EXPECT_EQ(read_row_trimmed(frame.canvas, 2),
            std::string(9, ' ') + "Jeu de rapidit\x82 pour deux");
  EXPECT_EQ(read_row_trimmed(frame.canvas, 3), "B\x82ta version 2.0");
  for (int row = 4; row <= 6; ++row) EXPECT_EQ(read_row_trimmed(frame.canvas, row), "") << row;
  EXPECT_EQ(read_row_trimmed(frame.canvas, 7), "1             Jeu");
  EXPECT_EQ(read_row_trimmed(frame.canvas, 8), "2             Options");
  for (int row = 9; row <= 25; ++row) EXPECT_EQ(read_row_trimmed(frame.canvas, row), "") << row;
}

}  // namespace
}  // namespace zarn::testing
