/*
 * Checks where text lands and where the cursor ends up after printing, tabbing, scrolling and
 * control codes. The grid has 25 rows of 40 columns, both counted from 1. Rows 1 to 24 form a
 * window that scrolls, while row 25 stays put. A cursor in column 41 means that the row is full
 * and the wrap is pending: the next character goes to the following row. Expected texts are read
 * back from the screen without their trailing blanks, and cursor positions are compared beside
 * them because many cases differ in nothing else.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "errors/program_end.h"
#include "screen/cp437_literal.h"
#include "support/screen_fixture.h"
#include "support/test_names.h"

namespace zarn::testing {
namespace {

using namespace screen::literals;
using screen::TextCursor;

class TextOutputTest : public ScreenTest {};

TEST_F(TextOutputTest, ZonedPrintMovesToTheNextZoneOnlyFromTheFirst) {
  screen.print_zoned("1");
  // The second zone starts in column 15, so the 1 is followed by 13 blanks.
  EXPECT_EQ(cursor(), (TextCursor{1, 15}));
  screen.print_line("Jeu");
  EXPECT_EQ(row(1), "1             Jeu");
  EXPECT_EQ(cursor(), (TextCursor{2, 1}));

  screen.move_cursor(5, 15);
  // The x stands in column 15 and leaves the cursor in 16, past the start of the second zone.
  screen.print_zoned("x");
  EXPECT_EQ(cursor(), (TextCursor{6, 1})) << "from column 15 on, a new row and no blanks";
  EXPECT_EQ(row(5), std::string(14, ' ') + "x");

  screen.move_cursor(8, 35);
  // Six characters from column 35 fill the row up to column 40. The pending wrap and the move to a
  // new row must together advance one row, not two.
  screen.print_zoned("abcdef");  // ends with the wrap pending
  EXPECT_EQ(cursor(), (TextCursor{9, 1}));
}

// The blanks are counted apart from the cursor, because a tab to the next row must blank the cells
// before its target there but leave the rest of the old row as it was.
struct TabCase {
  int start_column;
  int target;
  TextCursor expected;
  int blanks_written;
};

void PrintTo(const TabCase& c, std::ostream* out) {
  *out << "from " << c.start_column << " to " << c.target;
}

class TabToTest : public TextOutputTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(TabToTest, MovesForwardOrToTheNextRow) {
  const TabCase c = GetParam();
  screen.move_cursor(5, static_cast<std::int16_t>(c.start_column));
  // Paint rows 5 and 6 so that every blank written shows.
  video.draw([](pc::Canvas& canvas) {
    for (int y = 32; y < 48; ++y) {
      for (int x = 0; x < 320; ++x) canvas.at(x, y) = 1;
    }
  });
  screen.tab_to(static_cast<std::int16_t>(c.target));
  EXPECT_EQ(cursor(), c.expected);
  int blanks = 0;
  for (int r = 5; r <= 6; ++r) {
    // The comparison adds 1 for each cell that reads as a blank; cells still painted do not count.
    for (int column = 1; column <= 40; ++column) blanks += read_cell(canvas(), r, column) == ' ';
  }
  EXPECT_EQ(blanks, c.blanks_written);
}

// Targets beyond 40 wrap round the row: 41 becomes column 1 and 55 becomes 15. Zero and negative
// targets count as column 1. A target left of the cursor is reached on the next row, so from 20 to
// 10 the cursor goes to row 6 and blanks its columns 1 to 9. A target equal to the cursor's column
// moves nothing.
INSTANTIATE_TEST_SUITE_P(Columns, TabToTest,
                         ::testing::Values(TabCase{1, 15, {5, 15}, 14}, TabCase{20, 10, {6, 10}, 9},
                                           TabCase{5, 5, {5, 5}, 0}, TabCase{1, 41, {5, 1}, 0},
                                           TabCase{1, 55, {5, 15}, 14}, TabCase{3, 0, {6, 1}, 0},
                                           TabCase{3, -7, {6, 1}, 0}, TabCase{1, 40, {5, 40}, 39}),
                         PrintedName());

TEST_F(TextOutputTest, TextThatDoesNotFitStartsOnTheNextRow) {
  // Six cells are free from column 35 and the text has ten characters, so it moves to row 5 as a
  // whole instead of being split.
  screen.move_cursor(4, 35);
  screen.print_line("0123456789");
  EXPECT_EQ(row(4), "");
  EXPECT_EQ(row(5), "0123456789");

  screen.move_cursor(8, 35);
  screen.write_text("abcdef");
  EXPECT_EQ(cursor(), (TextCursor{8, 41})) << "six characters in six free cells: wrap pending";
  EXPECT_EQ(row(8), std::string(34, ' ') + "abcdef");
  screen.write_text("g");
  EXPECT_EQ(row(9), "g") << "with the wrap pending no cell is free";
}

TEST_F(TextOutputTest, LongLinesFillWholeRows) {
  const std::string forty(40, 'a');
  screen.print_line(forty);
  EXPECT_EQ(cursor(), (TextCursor{2, 1})) << "a full row and the line end advance one row together";

  // 43 characters from column 1: no row could hold them, so they are split after 40 and the last
  // three go on row 3.
  screen.print_line("joueur 1 entre ton nom (joueur 1 si return)"_cp437);
  EXPECT_EQ(row(2), "joueur 1 entre ton nom (joueur 1 si retu");
  EXPECT_EQ(row(3), "rn)");
  EXPECT_EQ(cursor(), (TextCursor{4, 1}));

  const std::string eighty_six(86, 'z');
  screen.print_line(eighty_six);
  EXPECT_EQ(row(4), std::string(40, 'z'));
  EXPECT_EQ(row(5), std::string(40, 'z'));
  EXPECT_EQ(row(6), std::string(6, 'z'));
  EXPECT_EQ(cursor(), (TextCursor{7, 1}));
}

TEST_F(TextOutputTest, ScrollingMovesRowsOneToTwentyFourAndLeavesRowTwentyFive) {
  for (int r = 1; r <= 24; ++r) {
    screen.move_cursor(static_cast<std::int16_t>(r), 1);
    // Written without a line end, so that filling row 24 does not scroll the window yet.
    screen.write_text("row " + std::to_string(r));
  }
  screen.move_cursor(25, 1);
  screen.write_text("bottom");
  screen.move_cursor(24, 10);
  // An empty line still ends the row; from row 24 that scrolls the window once and puts the cursor
  // in column 1.
  screen.print_line("");
  EXPECT_EQ(row(1), "row 2");
  EXPECT_EQ(row(23), "row 24");
  EXPECT_EQ(row(24), "");
  EXPECT_EQ(row(25), "bottom");
  EXPECT_EQ(cursor(), (TextCursor{24, 1}));
}

TEST_F(TextOutputTest, LongLineFromTheLastRowScrollsTwice) {
  screen.move_cursor(24, 1);
  // The first 40 characters fill row 24 and the wrap scrolls them to 23. The line end after bcd
  // scrolls again, which leaves them on rows 22 and 23.
  screen.print_line(std::string(40, 'a') + "bcd");
  EXPECT_EQ(row(22), std::string(40, 'a'));
  EXPECT_EQ(row(23), "bcd");
  EXPECT_EQ(row(24), "");
  EXPECT_EQ(cursor(), (TextCursor{24, 1}));
}

TEST_F(TextOutputTest, NewRowOnRowTwentyFiveScrollsTheWindow) {
  screen.move_cursor(1, 1);
  screen.write_text("top");
  screen.move_cursor(25, 1);
  // The line end leaves row 25 for the window: rows 1 to 24 scroll although the text was not on
  // them, and the cursor lands on row 24.
  screen.print_line("last");
  EXPECT_EQ(row(1), "") << "row 1 scrolled away";
  EXPECT_EQ(row(25), "last");
  EXPECT_EQ(cursor(), (TextCursor{24, 1}));
}

TEST_F(TextOutputTest, MoveCursorRefusesCellsOutsideTheGrid) {
  const struct {
    int row;
    int column;
    // The expected error number, with 0 for a move that is accepted.
    int error;
  } cases[] = {{0, 5, 5},   {26, 1, 5}, {22, 0, 5}, {22, 41, 5},
               {-1, -1, 5}, {25, 1, 0}, {1, 1, 0},  {25, 40, 0}};
  for (const auto& c : cases) {
    // A known position before each case, to tell a refused move from one that went part of the
    // way.
    screen.move_cursor(3, 3);
    EXPECT_EQ(raised_error([&] {
                screen.move_cursor(static_cast<std::int16_t>(c.row),
                                   static_cast<std::int16_t>(c.column));
              }),
              c.error)
        << c.row << "," << c.column;
    if (c.error != 0) {
      EXPECT_EQ(cursor(), (TextCursor{3, 3})) << "a refused move leaves the cursor";
    }
  }
}

TEST_F(TextOutputTest, MoveCursorCancelsAPendingWrap) {
  screen.write_text(std::string(40, 'x'));
  // Column 41 is reached by writing; move_cursor itself refuses it. The test stops here if the
  // wrap is not pending, since the rest would prove nothing.
  ASSERT_EQ(cursor().column, 41);
  screen.move_cursor(1, 40);
  screen.write_text("y");
  EXPECT_EQ(row(1), std::string(39, 'x') + "y");
  EXPECT_EQ(row(2), "");
}

TEST_F(TextOutputTest, ACharacterReplacesItsWholeCell) {
  screen.move_cursor(22, 15);
  screen.print_line("Attention");
  screen.move_cursor(22, 15);
  // Nine characters like the word beneath, so the three blanks at the end wipe out its last
  // letters.
  screen.print_line("Prêt ?   "_cp437);
  EXPECT_EQ(row(22), std::string(14, ' ') + "Pr\x88t ?");

  // Paints a box three cells wide and two high at the top left, with the cell written below in the
  // middle of its upper row.
  video.draw([](pc::Canvas& canvas) {
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 24; ++x) canvas.at(x, y) = 2;
    }
  });
  screen.move_cursor(1, 2);
  screen.write_text("A");
  const pc::Canvas after = canvas();
  EXPECT_EQ(read_cell(after, 1, 2), 'A');
  EXPECT_EQ(after.at(0, 0), 2) << "the cell to the left keeps the box";
  EXPECT_EQ(after.at(16, 0), 2) << "the cell to the right keeps the box";
  EXPECT_EQ(after.at(9, 8), 2) << "the cell below keeps the box";
}

struct ControlCase {
  const char* name;
  TextCursor start;
  std::uint8_t code;
  TextCursor expected;
};

void PrintTo(const ControlCase& c, std::ostream* out) {
  *out << c.name;
}

class ControlCodeTest : public TextOutputTest, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(ControlCodeTest, MovesTheCursor) {
  const ControlCase c = GetParam();
  // Not move_cursor, because one case starts with the wrap pending in column 41, which move_cursor
  // refuses.
  screen.set_cursor(c.start);
  screen.write_text(std::string(1, static_cast<char>(c.code)));
  EXPECT_EQ(cursor(), c.expected);
}

// Tab stops lie in columns 1, 9, 17 and so on up to 41, and a tab moves at least one column: from
// 34 it reaches 41. With the wrap pending it first passes to the next row and then tabs to column
// 9. Codes 28 to 31 wrap from column to column only inside the window and do not scroll it, so the
// cursor stays put at (1, 1), at (24, 40) and in the tested moves from row 25.
INSTANTIATE_TEST_SUITE_P(Codes, ControlCodeTest,
                         ::testing::Values(ControlCase{"tab_from_1", {3, 1}, 9, {3, 9}},
                                           ControlCase{"tab_from_8", {3, 8}, 9, {3, 9}},
                                           ControlCase{"tab_at_least_one", {3, 9}, 9, {3, 17}},
                                           ControlCase{"tab_to_41", {3, 34}, 9, {3, 41}},
                                           ControlCase{"tab_from_pending", {3, 41}, 9, {4, 9}},
                                           ControlCase{"line_feed", {3, 7}, 10, {4, 1}},
                                           ControlCase{"carriage_return", {3, 7}, 13, {4, 1}},
                                           ControlCase{"home", {9, 7}, 11, {1, 1}},
                                           ControlCase{"right", {3, 7}, 28, {3, 8}},
                                           ControlCase{"right_wraps", {3, 40}, 28, {4, 1}},
                                           ControlCase{"right_stays_on_24", {24, 40}, 28, {24, 40}},
                                           ControlCase{"left", {3, 7}, 29, {3, 6}},
                                           ControlCase{"left_wraps", {3, 1}, 29, {2, 40}},
                                           ControlCase{"left_stays_on_1", {1, 1}, 29, {1, 1}},
                                           ControlCase{"left_stays_on_25", {25, 1}, 29, {25, 1}},
                                           ControlCase{"up", {3, 7}, 30, {2, 7}},
                                           ControlCase{"up_stays_on_1", {1, 7}, 30, {1, 7}},
                                           ControlCase{"up_stays_on_25", {25, 7}, 30, {25, 7}},
                                           ControlCase{"down", {3, 7}, 31, {4, 7}},
                                           ControlCase{"down_stays_on_24", {24, 7}, 31, {24, 7}},
                                           ControlCase{"down_stays_on_25", {25, 7}, 31, {25, 7}}),
                         PrintedName());

TEST_F(TextOutputTest, FormFeedClearsTheWindowButNotRowTwentyFive) {
  screen.print_line("hello");
  screen.move_cursor(25, 1);
  screen.write_text("bar");
  screen.move_cursor(10, 10);
  // Unlike clear_screen with the key bar off, the control code leaves row 25 alone.
  screen.write_text("\x0C");
  EXPECT_EQ(row(1), "");
  EXPECT_EQ(row(25), "bar");
  EXPECT_EQ(cursor(), (TextCursor{1, 1}));
}

TEST_F(TextOutputTest, BellRingsWithoutMovingAndOtherControlCodesAreGlyphs) {
  int rings = 0;
  screen.set_bell([&] { ++rings; });
  // The string is split because b is a hexadecimal digit: written together, \x07b would be the
  // single character 0x7B. The bell takes no cell, so the four other characters fill columns 1 to
  // 4.
  screen.write_text(
      "a\x07"
      "b\x08\x01");
  EXPECT_EQ(rings, 1);
  const pc::Canvas shown = canvas();
  EXPECT_EQ(read_cell(shown, 1, 1), 'a');
  EXPECT_EQ(read_cell(shown, 1, 2), 'b');
  EXPECT_EQ(read_cell(shown, 1, 3), '\x08');
  EXPECT_EQ(read_cell(shown, 1, 4), '\x01');
  EXPECT_EQ(cursor(), (TextCursor{1, 5}));
}

TEST_F(TextOutputTest, FitTestCountsControlCharacters) {
  screen.move_cursor(2, 38);
  // The a and b take columns 38 and 39; code 11 then moves the cursor to the top left without
  // drawing.
  screen.write_text("ab\x0B");  // three characters, three free cells: fits, then homes
  EXPECT_EQ(row(2), std::string(37, ' ') + "ab");
  EXPECT_EQ(cursor(), (TextCursor{1, 1}));
}

}  // namespace
}  // namespace zarn::testing
