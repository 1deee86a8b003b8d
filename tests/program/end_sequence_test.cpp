/*
 * Checks how the program ends: what it reports and where, whether it prompts for a key, and the
 * exit status. Some tests run the whole program on a HeadlessMachine with keys typed in advance or
 * redirected input; the EndSequenceTest ones call end_sequence() directly with a chosen cause. The
 * last group covers failures and waiting keys at start-up.
 */
#include "program/end_sequence.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "machines/headless/headless_machine.h"
#include "program/program.h"
#include "support/game_run.h"
#include "support/text_grid.h"

namespace zarn::testing {
namespace {

using errors::EndCause;
using errors::ProgramEnd;
using machines::headless::HeadlessMachine;
using pc::KeyEvent;

// Rows count from 1. Trailing blanks are dropped, leading ones kept.
std::string screen_row(HeadlessMachine& machine, int row) {
  return read_row_trimmed(machine.video().snapshot().canvas, row);
}

TEST(ProgramEndTest, AnsweringNoEndsAtOnceWithStatusZero) {
  HeadlessMachine machine;
  // 1 starts a game, the two returns answer both name entries, the spaces carry the match to its
  // end and n answers the question whether to continue.
  machine.type_text("1\r\r" + std::string(50, ' ') + "n");
  // run_until_waiting() gives the exit status, or nothing when the program is still waiting for a
  // key with none left.
  EXPECT_EQ(run_until_waiting(machine), 0);
  EXPECT_EQ(machine.console().stdout_bytes(), "");
  EXPECT_EQ(machine.keyboard().waiting(), 0u);
}

TEST(ProgramEndTest, ReplayAndUpperCaseAnswers) {
  HeadlessMachine machine;
  // x and the space are no answer, O plays again without asking for the names, and N ends the
  // program.
  machine.type_text("1\r\r" + std::string(50, ' ') + "x O" + std::string(50, '0') + "N");
  EXPECT_EQ(run_until_waiting(machine), 0);
}

TEST(ProgramEndTest, GameOverScreenRedrawsForEveryOtherKey) {
  HeadlessMachine machine;
  machine.type_text("1\r\r" + std::string(50, ' ') + " \r");
  machine.keyboard().type(KeyEvent::extended(59));
  EXPECT_EQ(run_until_waiting(machine), std::nullopt);
  EXPECT_EQ(screen_row(machine, 1), std::string(9, ' ') + "Game over");
  EXPECT_EQ(screen_row(machine, 5), "continue ? (o,n)");
  EXPECT_EQ(screen_row(machine, 6), "");
}

TEST(ProgramEndTest, RedirectedInputIsReadByteByByteAndItsEndEndsTheProgram) {
  // The end of the input at a single key read ends the program quietly with 0; in the middle of a
  // line it is a run-time error, whose number becomes the status.
  const struct {
    std::string input;
    int status;
  } cases[] = {
      {"1\r\r" + std::string(50, ' ') + "n", 0},  // a whole game
      {"1\r\r" + std::string(10, ' '), 0},        // ends at a key read of the match
      {"3", 0},                                   // ends at the main menu's second read
      {"", 0},
      {"1Ann", 62},  // ends inside a name entry: "Input past end of file"
  };
  for (const auto& c : cases) {
    HeadlessMachine machine;
    machine.console().redirect_stdin(c.input);
    EXPECT_EQ(run_until_waiting(machine), c.status) << c.input;
    EXPECT_EQ(machine.console().stdout_bytes(), "") << "the report goes to the screen";
  }
}

// The address the report on the screen gives, or "" when there is none.
std::string reported_address(HeadlessMachine& machine) {
  for (int row = 1; row <= 25; ++row) {
    const std::string text = screen_row(machine, row);
    if (const auto at = text.find("at address "); at != std::string::npos) return text.substr(at);
  }
  return "";
}

TEST(ProgramEndTest, TheEndOfRedirectedInputIsReportedWhereTheGameAskedForTheLine) {
  // Each entry of the game asks from a place of its own, which its report names.
  const struct {
    const char* entry;
    std::string input;
  } cases[] = {
      {"player 1's name", "1Ann"},
      {"player 2's name", "1Ann\rBo"},
      {"the display question", "2A1"},
  };
  std::set<std::string> addresses;
  for (const auto& c : cases) {
    HeadlessMachine machine;
    machine.console().redirect_stdin(c.input);
    EXPECT_EQ(run_until_waiting(machine), errors::kInputPastEndOfFile) << c.entry;
    const std::string address = reported_address(machine);
    EXPECT_NE(address, "") << c.entry;
    // insert() gives false for an address already in the set, which would mean that two entries
    // share a place.
    EXPECT_TRUE(addresses.insert(address).second) << c.entry << " shares " << address;
  }
}

class EndSequenceTest : public ::testing::Test {
 protected:
  // Puts one line on the screen, so that a report has game text to stand below and row 2 shows
  // whether anything was written.
  EndSequenceTest() {
    program.screen.set_display_mode();
    program.screen.set_colours(1, 1);
    program.screen.print_line("game text");
  }
  std::string row(int number) { return screen_row(machine, number); }

  // Stands before program, which is built from it: members are constructed in the order they are
  // declared.
  HeadlessMachine machine;
  program::Program program{machine};
};

TEST_F(EndSequenceTest, ErrorReportStandsOnTheScreenAndThePromptWaitsForAFreshKey) {
  machine.type_text("typed before");
  // Held back until the program waits, so it survives the discarding of keys typed before the
  // prompt.
  machine.keyboard().type_when_waiting(KeyEvent::character('k'));
  const int status =
      program::end_sequence(program, ProgramEnd{EndCause::run_time_error, 5, {0x00AB, 0x0102}});
  EXPECT_EQ(status, 5);
  EXPECT_EQ(row(1), "game text");
  EXPECT_EQ(row(2), "") << "the report starts with a new line";
  // With its two trailing spaces the text fills the row's 40 columns, so the address goes on in
  // the next row.
  EXPECT_EQ(read_row(machine.video().snapshot().canvas, 3),
            "Illegal function call in module ZARN20  ");
  EXPECT_EQ(row(4), " at address 00AB:0102");
  EXPECT_EQ(row(5), "");
  EXPECT_EQ(row(6), "Hit any key to return to system");
  EXPECT_EQ(machine.keyboard().waiting(), 0u) << "keys typed before the prompt were discarded";
  EXPECT_EQ(machine.keyboard().waiting_later(), 0u) << "the fresh key answered the prompt";
}

TEST_F(EndSequenceTest, PromptPausesBeforeItsKey) {
  machine.keyboard().type_when_waiting(KeyEvent::character('k'));
  const auto before = machine.clock().now();
  program::end_sequence(program, ProgramEnd{EndCause::run_time_error, 62, {}});
  const auto paused = machine.clock().now() - before;
  EXPECT_GE(paused, std::chrono::milliseconds(400));
  EXPECT_LE(paused, std::chrono::milliseconds(600));
}

TEST_F(EndSequenceTest, RedirectedOutputTakesTheReportAndNoPromptIsShown) {
  machine.console().redirect_stdout();
  const int status =
      program::end_sequence(program, ProgramEnd{EndCause::run_time_error, 100, {0xFFFF, 0x0001}});
  EXPECT_EQ(status, 100);
  EXPECT_EQ(machine.console().stdout_bytes(),
            "\r\nUnprintable error in module ZARN20   at address FFFF:0001\r\n");
  EXPECT_EQ(row(2), "") << "nothing on the screen";
}

TEST_F(EndSequenceTest, RedirectedInputMeansNoPrompt) {
  machine.console().redirect_stdin("");
  EXPECT_EQ(program::end_sequence(program, ProgramEnd{EndCause::run_time_error, 13, {}}), 13);
  EXPECT_EQ(row(5), "");
  // Row 6 is where the prompt stands when the input is not redirected.
  EXPECT_EQ(row(6), "") << "no prompt after the report";
}

TEST_F(EndSequenceTest, BreakWritesItsMarkAtTheCursorAndPrompts) {
  program.screen.move_cursor(10, 1);
  // Leaves the cursor behind the name, in the middle of the row, where the mark is then written.
  program.screen.write_text("Ann");
  machine.type_text("discarded");
  machine.keyboard().type_when_waiting(KeyEvent::character(' '));
  EXPECT_EQ(program::end_sequence(program, ProgramEnd{EndCause::break_key}), 0);
  EXPECT_EQ(row(10), "Ann*Break*");
  EXPECT_EQ(row(11), "Hit any key to return to system");
}

TEST_F(EndSequenceTest, QuietEndsWriteNothingAndWaitForNothing) {
  // The three causes share one screen and console, so anything an earlier one wrote would still
  // show.
  for (const EndCause cause :
       {EndCause::end_program, EndCause::input_ended, EndCause::window_closed}) {
    EXPECT_EQ(program::end_sequence(program, ProgramEnd{cause}), 0);
    EXPECT_EQ(row(2), "");
    EXPECT_EQ(machine.console().stdout_bytes(), "");
  }
}

}  // namespace
}  // namespace zarn::testing

namespace zarn::testing {
namespace {

TEST(StartUpTest, NoRoomForTheStartUpStorageIsOutOfMemory) {
  HeadlessMachine machine;
  machine.set_memory(100);
  // The report ends with the prompt, which needs a key before the status comes back.
  machine.keyboard().type_when_waiting(KeyEvent::character(' '));
  EXPECT_EQ(run_until_waiting(machine), 7);
  const pc::Canvas canvas = machine.video().snapshot().canvas;
  // The first 31 characters leave out the address, which follows on the same row.
  EXPECT_EQ(read_row_trimmed(canvas, 2).substr(0, 31), "Out of memory in module ZARN20 ");
  EXPECT_EQ(read_row_trimmed(canvas, 5), "Hit any key to return to system");
  EXPECT_EQ(machine.video().mode(), pc::VideoMode::start_up_text) << "the game never began";
}

TEST(StartUpTest, ADisplayWithoutColourFailsAtTheFirstFourColourScreen) {
  HeadlessMachine machine;
  machine.set_colour_display(false);
  // Sends the report to the console and does away with the prompt, so no key is needed.
  machine.console().redirect_stdout();
  EXPECT_EQ(run_until_waiting(machine), 5);
  EXPECT_EQ(machine.console().stdout_bytes().substr(0, 33), "\r\nIllegal function call in module");
  EXPECT_EQ(machine.video().mode(), pc::VideoMode::start_up_text) << "the title never showed";
}

TEST(StartUpTest, KeysTypedBeforeStartAnswerTheFirstRead) {
  HeadlessMachine machine;
  // Typed before the program runs: start-up must leave the key waiting for the menu, where 2 opens
  // the options.
  machine.type_text("2");
  run_until_waiting(machine);
  EXPECT_EQ(read_row_trimmed(machine.video().snapshot().canvas, 10), "         Options");
}

}  // namespace
}  // namespace zarn::testing
