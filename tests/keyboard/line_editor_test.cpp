/*
 * Drives the line editor of a complete program on a headless machine and checks both the line it
 * returns and what it leaves on the screen. Most tests queue their keys first and then call
 * edit_line, which runs until Enter; keys that must arrive only after the editor has caught up are
 * held back with type_when_waiting. Tables cover the editing keys and the differences between
 * typed and redirected bytes, while single tests cover bells, the length limit, wrapping,
 * scrolling, the cursor mark, the key bar and the ways an entry can break off.
 */
#include "keyboard/line_editor.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "errors/program_end.h"
#include "machines/headless/headless_machine.h"
#include "machines/keys/key_table.h"
#include "program/program.h"
#include "support/keys.h"
#include "support/test_names.h"
#include "support/text_grid.h"

namespace zarn::testing {
namespace {

using namespace key;
using namespace pc::pc_key;

class LineEditorTest : public ::testing::Test {
 protected:
  // The display mode is set here for the fixture's own program; a test that builds a second
  // program has to do it again.
  LineEditorTest() { program.screen.set_display_mode(); }

  void type(const Keys& keys) {
    for (const auto& event : keys.events()) machine.keyboard().type(event);
  }
  // The keys need an Enter at their end, or one held back for a later wait, because without it the
  // editor finds the queue empty and WaitingForKey is thrown.
  std::string edit(const Keys& keys) {
    type(keys);
    return program.line_editor.edit_line();
  }
  pc::Canvas canvas() { return machine.video().snapshot().canvas; }
  std::string row(int number) { return read_row_trimmed(canvas(), number); }
  // Declared before the program, which is built on it and so must also be destroyed first.
  machines::headless::HeadlessMachine machine;
  program::Program program{machine};
};

struct EditCase {
  const char* name;
  Keys keys;
  std::string line;
};

void PrintTo(const EditCase& c, std::ostream* out) {
  *out << c.name;
}

class LineEditorTableTest : public LineEditorTest,
                            public ::testing::WithParamInterface<EditCase> {};

TEST_P(LineEditorTableTest, GivesTheLine) {
  const EditCase& c = GetParam();
  // The parameter is const and shared, so Enter is added to a copy of its keys.
  EXPECT_EQ(edit(Keys(c.keys).code(kEnter)), c.line);
  // The row is read without trailing blanks, so the expected line loses its own. For an empty line
  // find_last_not_of gives npos, which plus 1 wraps to 0 and leaves an empty string.
  EXPECT_EQ(row(1), c.line.substr(0, c.line.find_last_not_of(' ') + 1)) << "the screen shows it";
}

// Positions count from 0 and typing overwrites unless insert is on. A tab goes to the next
// multiple of 8, so after abc it adds 5 blanks and after 8 characters it adds 8. A cursor move
// switches insert off: with Home, Ins, Right, X the cursor is at 1 and X replaces the b, giving
// aXc.
INSTANTIATE_TEST_SUITE_P(
    Keys, LineEditorTableTest,
    ::testing::Values(
        EditCase{"typed", Keys("Ann"), "Ann"},
        EditCase{"overwrite", Keys("abc").ext(kHome).add("X"), "Xbc"},
        EditCase{"insert", Keys("abc").ext(kHome).ext(kIns).add("X"), "Xabc"},
        EditCase{"insert_by_ctrl_r", Keys("abc").ext(kHome).ctrl('R').add("XY"), "XYabc"},
        EditCase{"left_then_enter", Keys("abc").ext(kLeft), "abc"},
        EditCase{"left_stops_at_0", Keys("ab").ext(kLeft).ext(kLeft).ext(kLeft).add("Z"), "Zb"},
        EditCase{"right_at_end_adds_a_blank", Keys("ab").ext(kRight), "ab "},
        EditCase{"right_moves", Keys("abc").ext(kHome).ext(kRight).add("X"), "aXc"},
        EditCase{"ctrl_backslash_is_right", Keys("ab").code(28).add("c"), "ab c"},
        EditCase{"backspace", Keys("abc").code(kBackspace), "ab"},
        EditCase{"backspace_at_0_deletes_under", Keys("abc").ext(kHome).code(kBackspace), "bc"},
        EditCase{"backspace_on_empty", Keys().code(kBackspace), ""},
        EditCase{"del", Keys("abc").ext(kHome).ext(kDel), "bc"},
        EditCase{"del_at_end", Keys("abc").ext(kDel), "abc"},
        EditCase{"tab_at_3", Keys("abc").code(kTab).add("|"), "abc     |"},
        EditCase{"tab_at_8", Keys("abcdefgh").code(kTab).add("|"), "abcdefgh        |"},
        EditCase{"esc_clears", Keys("abc").code(kEsc).add("d"), "d"},
        EditCase{"ctrl_u_clears", Keys("abc").ctrl('U'), ""},
        EditCase{"ctrl_end_cuts", Keys("abcdef").ext(kHome).ext(kRight).ext(kRight).ext(kCtrlEnd),
                 "ab"},
        EditCase{"ctrl_e_cuts", Keys("abcdef").ext(kLeft).ctrl('E'), "abcde"},
        EditCase{"home_end", Keys("abc").ext(kHome).ext(kEnd).add("d"), "abcd"},
        EditCase{"word_left", Keys("one two  three").ext(kCtrlLeft).add("X"), "one two  Xhree"},
        EditCase{"word_left_twice", Keys("one two  three").ext(kCtrlLeft).ext(kCtrlLeft).add("X"),
                 "one Xwo  three"},
        EditCase{"word_right", Keys("one two  three").ext(kHome).ext(kCtrlRight).add("X"),
                 "one Xwo  three"},
        EditCase{"word_right_to_end", Keys("one, ").ext(kHome).ctrl('F').add("X"), "one, X"},
        EditCase{"word_left_ctrl_b", Keys("a-b").ctrl('B').add("X"), "a-X"},
        EditCase{"moves_switch_insert_off", Keys("abc").ext(kHome).ext(kIns).ext(kRight).add("X"),
                 "aXc"},
        EditCase{"backspace_keeps_insert", Keys("abc").ext(kHome).ext(kIns).ext(kDel).add("XY"),
                 "XYbc"},
        EditCase{"typed_controls_are_glyphs", Keys("a").ctrl('A').ctrl('Z'), "a\x01\x1A"},
        EditCase{"function_keys_do_nothing", Keys("a").ext(kF5).ext(kF1).add("b"), "ab"},
        EditCase{"up_rings_and_does_nothing", Keys("a").ext(kUp).add("b"), "ab"},
        EditCase{"ctrl_j_does_nothing", Keys("a").ctrl('J').add("b"), "ab"},
        EditCase{"unrecognised_keys_never_arrive", Keys("a").ext(1).ext(76).add("b"), "ab"},
        EditCase{"ctrl_m_is_enter", Keys("ab").ctrl('M').add("zz"), "ab"}),
    PrintedName());

TEST_F(LineEditorTest, BellsForUselessKeysButNotForFunctionKeys) {
  int bells = 0;
  program.screen.set_bell([&] { ++bells; });
  edit(Keys("a").ext(kF5).code(kEnter));
  EXPECT_EQ(bells, 0);
  // Seven keys between the a and Enter, each of which rings once and leaves the line as it is.
  edit(Keys("a").ext(kUp).ctrl('G').ctrl('L').code(30).code(31).ext(16).ext(120).code(kEnter));
  EXPECT_EQ(bells, 7);
}

TEST_F(LineEditorTest, TheTwoHundredFiftySixthCharacterRingsAndIsDropped) {
  int bells = 0;
  program.screen.set_bell([&] { ++bells; });
  const std::string full(255, 'x');
  // Holds each key back until the editor waits, so that it arrives after the 255 characters have
  // been taken in and not in one batch with them.
  const auto later = [&](const Keys& keys) {
    for (const auto& event : keys.events()) machine.keyboard().type_when_waiting(event);
  };
  // Queued before edit is called, since edit does not return until it has received this Enter.
  later(Keys("y").code(kEnter));
  EXPECT_EQ(edit(Keys(full)), full);
  EXPECT_EQ(bells, 1);
  later(Keys("y").code(kBackspace).add("z").code(kEnter));
  // The y is dropped with a second bell, the backspace takes the last x away and so makes room for
  // the z: 254 + 1 is again 255.
  EXPECT_EQ(edit(Keys(full)), std::string(254, 'x') + "z");
  EXPECT_EQ(bells, 2);
}

TEST_F(LineEditorTest, AFullBatchDroppedInInsertModeDropsTheWholeBatch) {
  int bells = 0;
  program.screen.set_bell([&] { ++bells; });
  // 250 characters placed, then an insert of a 16-character batch that would pass 255.
  const std::string start(250, 'a');
  // Although 5 of the 16 characters would still fit, none is placed, and the bell rings once for
  // the batch, not once for each character.
  EXPECT_EQ(edit(Keys(start).ext(kHome).ext(kIns).add(std::string(16, 'b')).code(kEnter)), start);
  EXPECT_EQ(bells, 1);
}

TEST_F(LineEditorTest, FortyCharactersFillTheRowAndTheNextGoesBelow) {
  // The line comes back in one piece: going on to the next row adds nothing to it.
  EXPECT_EQ(edit(Keys(std::string(41, 'q')).code(kEnter)), std::string(41, 'q'));
  EXPECT_EQ(row(1), std::string(40, 'q'));
  EXPECT_EQ(row(2), "q");
}

TEST_F(LineEditorTest, EscBlanksTheOldCells) {
  edit(Keys("abc").code(kEsc).add("d").code(kEnter));
  // Without the blanking, the b and c of the old entry would still stand behind the d.
  EXPECT_EQ(row(1), "d");
}

TEST_F(LineEditorTest, StartsAtTheCursorAndEnterLeavesTheCursorWhereItStood) {
  program.screen.move_cursor(5, 10);
  EXPECT_EQ(edit(Keys("hello").ext(kLeft).ext(kLeft).code(kEnter)), "hello");
  EXPECT_EQ(row(5), std::string(9, ' ') + "hello");
  // The entry starts in column 10, so the cursor stands in column 15 after hello and in column 13
  // after two moves to the left.
  EXPECT_EQ(program.screen.cursor(), (screen::TextCursor{5, 13}));
}

TEST_F(LineEditorTest, PendingWrapStartsTheEntryOnTheNextRow) {
  // Forty characters fill row 1 exactly and leave the cursor's move to row 2 still to be made.
  program.screen.write_text(std::string(40, '-'));
  edit(Keys("x").code(kEnter));
  EXPECT_EQ(row(2), "x");
}

TEST_F(LineEditorTest, LongLineOnTheLastRowScrollsAndTheAnchorMovesUp) {
  // From column 35 six characters fit on row 24. The g then scrolls the screen, so abcdef moves up
  // to row 23 and Home has to find the start of the entry there, which the Z in its first cell
  // proves.
  program.screen.move_cursor(24, 35);
  EXPECT_EQ(edit(Keys("abcdefghij").ext(kHome).add("Z").code(kEnter)), "Zbcdefghij");
  EXPECT_EQ(row(23), std::string(34, ' ') + "Zbcdef");
  EXPECT_EQ(row(24), "ghij");
}

TEST_F(LineEditorTest, CursorMarkShowsOnlyWhileWaiting) {
  type(Keys("ab"));
  // No Enter is queued, so the editor is left by the exception the headless machine throws at a
  // wait that no key can end.
  EXPECT_THROW(program.line_editor.edit_line(), machines::headless::WaitingForKey);
  // The wait ended without a key; the mark came off again and the cells show the line.
  EXPECT_EQ(row(1), "ab");
  // Column 3 is where the cursor stood after two characters.
  EXPECT_EQ(read_cell(canvas(), 1, 3), ' ');
}

TEST_F(LineEditorTest, CursorMarkIsAWholeCellOrItsLowerHalf) {
  // The ink in the cursor's cell each time the editor waits: overwrite, then insert.
  std::vector<int> inked;
  machine.keyboard().set_wait_observer([&] {
    const pc::Canvas c = canvas();
    int count = 0;
    // Pixels 8 to 15 across and 0 to 7 down are the cell in row 1, column 2, just behind the typed
    // a.
    for (int y = 0; y < 8; ++y) {
      for (int x = 8; x < 16; ++x) count += c.at(x, y) == 3;
    }
    inked.push_back(count);
  });
  // One key is handed over at each wait: Ins ends the first, so the second shows the insert mark,
  // and Enter ends that one.
  machine.keyboard().type_when_waiting(pc::KeyEvent::extended(kIns));
  machine.keyboard().type_when_waiting(pc::KeyEvent::character(kEnter));
  EXPECT_EQ(edit(Keys("a")), "a");
  // A full cell has 8 x 8 = 64 pixels, and its lower half 4 x 8 = 32.
  EXPECT_EQ(inked, (std::vector<int>{64, 32}));
  EXPECT_EQ(read_cell(canvas(), 1, 2), ' ') << "no mark once the entry is done";
}

TEST_F(LineEditorTest, KeyBarTogglesOnRowTwentyFiveAndSurvivesClearScreen) {
  edit(Keys("a").ctrl('T').code(kEnter));
  EXPECT_EQ(row(25), "1       2       3       4       5");
  EXPECT_EQ(row(1), "a");
  program.screen.clear_screen();
  EXPECT_EQ(row(25), "1       2       3       4       5");
  // The bar's state lasts from one entry to the next, so a second Ctrl-T in a new entry switches
  // it off.
  edit(Keys().ctrl('T').code(kEnter));
  EXPECT_EQ(row(25), "");
}

TEST_F(LineEditorTest, BreakAndCtrlCEndTheProgramAfterShowingTheLine) {
  for (const bool by_break : {true, false}) {
    Keys keys("Ann");
    // Home takes the cursor back to column 1, so that column 4 below can only come from a move
    // made as the entry broke off.
    keys.ext(kHome);
    if (by_break) {
      keys.brk();
    } else {
      keys.ctrl('C');
    }
    type(keys);
    try {
      program.line_editor.edit_line();
      ADD_FAILURE() << "the editor returned";
    } catch (const errors::ProgramEnd& end) {
      EXPECT_EQ(end.cause, errors::EndCause::break_key);
    }
    EXPECT_EQ(program.screen.cursor().column, 4) << "the cursor went to the end of the line";
    // The second pass needs to start in column 1 of an empty screen again for its cursor check to
    // hold.
    program.screen.clear_screen();
  }
}

TEST_F(LineEditorTest, RedirectedInputBytesActAsKeys) {
  // The literal is split after \x08 because the c is a hex digit and would be read as part of the
  // escape. The length 8 is given because the text contains a NUL, where a plain C string would
  // end.
  machine.console().redirect_stdin(std::string("ab\x08"
                                               "c\n\x00x\r",
                                               8) +
                                   "rest");
  int bells = 0;
  program.screen.set_bell([&] { ++bells; });
  // The backspace removes the b, then c and x are added; the line feed and the NUL put nothing
  // into the line.
  EXPECT_EQ(program.line_editor.edit_line(), "acx");
  EXPECT_EQ(bells, 1);
  try {
    program.line_editor.edit_line();
    ADD_FAILURE() << "the input ran out";
  } catch (const errors::ProgramEnd& end) {
    // The second entry reads rest and meets the end of the input before any Enter. The editor
    // reports this as a run-time error, whereas KeyReader::wait_key ends with input_ended.
    EXPECT_EQ(end.cause, errors::EndCause::run_time_error);
    EXPECT_EQ(end.error, 62);
  }
}

// The same bytes typed at the keyboard and read from redirected input.
struct SourceCase {
  const char* name;
  std::string bytes;
  std::string from_keyboard;
  std::string from_redirected_input;
};

void PrintTo(const SourceCase& c, std::ostream* out) {
  *out << c.name;
}

class LineEditorSourceTest : public LineEditorTest,
                             public ::testing::WithParamInterface<SourceCase> {};

TEST_P(LineEditorSourceTest, GivesTheLine) {
  const SourceCase& c = GetParam();
  // Each case ends its bytes with a carriage return, as neither source would otherwise finish the
  // line.
  machine.type_text(c.bytes);
  EXPECT_EQ(program.line_editor.edit_line(), c.from_keyboard) << "from the keyboard";

  // A machine and program of its own, so that neither the insert mode nor the screen left by the
  // keyboard entry can affect this one.
  machines::headless::HeadlessMachine piped;
  program::Program piped_program{piped};
  piped_program.screen.set_display_mode();
  piped.console().redirect_stdin(c.bytes);
  EXPECT_EQ(piped_program.line_editor.edit_line(), c.from_redirected_input)
      << "from redirected input";
}

// Only the first case tells the sources apart. With insert still on, X goes in front of abc and
// gives Xabc; with it switched off, X replaces the a and gives Xbc.
INSTANTIATE_TEST_SUITE_P(
    Bytes, LineEditorSourceTest,
    ::testing::Values(
        // Ctrl-K, Ctrl-R (insert on), then Ctrl-J: typed, it switches insert off again.
        SourceCase{"ctrl_j_or_line_feed_after_insert", "abc\x0b\x12\nX\r", "Xbc", "Xabc"},
        SourceCase{"ctrl_j_or_line_feed_in_overwrite", "abc\x0b\nX\r", "Xbc", "Xbc"},
        SourceCase{"ctrl_j_or_line_feed_ends_no_line", "ab\ncd\r", "abcd", "abcd"}),
    PrintedName());

}  // namespace
}  // namespace zarn::testing
