/*
 * Plays whole matches through game::run_match on a headless machine and checks the screen text,
 * the bars and the game's own figures afterwards. Keys are queued before the match starts, and the
 * match reads them in that order. A match ends by a win, by time running out in timed play, or,
 * where neither can happen, by the time limit set on the machine's clock, which throws out of
 * run_match. The fixture's program outlives that throw, so its state can still be examined.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "game/states.h"
#include "machines/headless/headless_machine.h"
#include "program/program.h"
#include "support/test_names.h"
#include "support/text_grid.h"

namespace zarn::testing {
namespace {

using pc::KeyEvent;

class MatchTest : public ::testing::Test {
 protected:
  // run_match is called without the states that normally come before it, so the display mode,
  // colours and names are set here.
  MatchTest() {
    program.screen.set_display_mode();
    program.screen.set_colours(1, 1);
    program.game.player1_name = "Ann";
    program.game.player2_name = "Bob";
  }

  void type(const std::string& keys) { machine.type_text(keys); }
  pc::Canvas canvas() { return machine.video().snapshot().canvas; }
  std::string row(int number) { return read_row_trimmed(canvas(), number); }
  // The height of a bar: the rows from the top filled across the whole track.
  int filled_rows(int left) {
    const pc::Canvas c = canvas();
    // Two columns inside the track must both be filled, so a lone outline does not count as bar.
    // The bound of 200 ends the scan.
    int rows = 0;
    while (rows < 200 && c.at(left + 10, rows) != 0 && c.at(left + 1, rows) != 0) ++rows;
    return rows;
  }

  // Declared before `program`, which is constructed from it and destroyed first.
  machines::headless::HeadlessMachine machine;
  program::Program program{machine};
};

TEST_F(MatchTest, FiftyTapsOfTheSpaceBarWin) {
  type(std::string(50, ' '));
  EXPECT_EQ(game::run_match(program.services), game::State::game_over);
  EXPECT_EQ(read_row(canvas(), 1).substr(14, 8), "THE ZARN");
  EXPECT_EQ(row(22), "    Ann       Partez !       Bob");
  EXPECT_EQ(row(23), "    Winner");
  // Each tap adds 3, so the fiftieth reaches the winning height of 150.
  EXPECT_EQ(program.game.bar1_height, 150);
  EXPECT_EQ(program.game.bar2_height, 0);
  EXPECT_EQ(filled_rows(50), 151) << "the bar covers y = 0 to 150";
  const pc::Canvas c = canvas();
  EXPECT_EQ(c.at(50, 150), 1);
  EXPECT_EQ(c.at(70, 151), 0);
  EXPECT_EQ(c.at(250, 75), 2) << "player 2's outline";
  EXPECT_EQ(c.at(260, 75), 0) << "player 2's empty track";
}

TEST_F(MatchTest, PlayerTwoWinsWithZeroAndOtherKeysChangeNothing) {
  for (int i = 0; i < 50; ++i) {
    type("0x\r");
    machine.keyboard().type(KeyEvent::extended(72));
    machine.keyboard().type(KeyEvent::break_key());
  }
  type(std::string(49, ' '));
  EXPECT_EQ(game::run_match(program.services), game::State::game_over);
  EXPECT_EQ(row(23), std::string(29, ' ') + "Winner");
  EXPECT_EQ(read_row(canvas(), 23).substr(29, 8), "Winner  ");
  EXPECT_EQ(program.game.bar2_height, 150);
  EXPECT_EQ(program.game.bar1_height, 0) << "the spaces came after the win";
  // Each round queues five keys. The fiftieth 0 wins, leaving the other four of its round and all
  // 49 spaces.
  EXPECT_EQ(machine.keyboard().waiting(), 4u + 49u) << "the keys after the winning tap wait";
}

TEST_F(MatchTest, KeysTypedBeforeTheCountdownEndsCountAsTaps) {
  type(std::string(3, ' '));
  // Three taps cannot win and play is untimed, so only this limit ends the match.
  machine.clock().set_time_limit(machine.clock().now() + std::chrono::seconds(60));
  EXPECT_THROW(game::run_match(program.services), machines::headless::TimeLimitReached);
  EXPECT_EQ(program.game.bar1_height, 9);
  EXPECT_EQ(filled_rows(50), 10);
}

TEST_F(MatchTest, UntimedPlayWaitsForAWinForever) {
  machine.clock().set_time_limit(machine.clock().now() + std::chrono::minutes(15));
  EXPECT_THROW(game::run_match(program.services), machines::headless::TimeLimitReached);
  EXPECT_LE(program.game.polling_passes, 40001) << "the pass counter starts again past 40000";
  EXPECT_EQ(row(23), "");
}

// Taps for each player, too few to win outright, and the text then expected in row 23. Equal
// counts, 0 to 0 included, put "Winner" under both names.
struct TimedEndCase {
  int taps1;
  int taps2;
  std::string winner_row;
};

void PrintTo(const TimedEndCase& c, std::ostream* out) {
  *out << c.taps1 << " to " << c.taps2 << " taps";
}

class TimedMatchTest : public MatchTest, public ::testing::WithParamInterface<TimedEndCase> {};

TEST_P(TimedMatchTest, TimeUpGivesTheWinToTheTallerBar) {
  const TimedEndCase c = GetParam();
  program.game.timed_play = 1;
  type(std::string(static_cast<std::size_t>(c.taps1), ' '));
  type(std::string(static_cast<std::size_t>(c.taps2), '0'));
  // Read after the keys are queued, so that only the match itself is measured.
  const auto start = machine.clock().now();
  EXPECT_EQ(game::run_match(program.services), game::State::game_over);
  EXPECT_EQ(row(23), c.winner_row);
  // The first count past 40000 is what ends timed play.
  EXPECT_EQ(program.game.polling_passes, 40001);
  // About 2 s of countdown, 10 s of polling and the 1 s pause after the win.
  const auto elapsed = machine.clock().now() - start;
  EXPECT_GT(elapsed, std::chrono::seconds(12));
  EXPECT_LT(elapsed, std::chrono::seconds(14));
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, TimedMatchTest,
    ::testing::Values(TimedEndCase{5, 2, "    Winner"},
                      TimedEndCase{1, 4, std::string(29, ' ') + "Winner"},
                      TimedEndCase{3, 3, "    Winner" + std::string(19, ' ') + "Winner"},
                      TimedEndCase{0, 0, "    Winner" + std::string(19, ' ') + "Winner"}),
    PrintedName());

}  // namespace
}  // namespace zarn::testing
