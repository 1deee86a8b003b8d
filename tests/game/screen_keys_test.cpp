/*
 * Runs the whole program on a headless machine with its keys typed in advance, and checks which
 * key hint is in force when a screen waits for the keyboard. The table cases type just enough to
 * reach one screen and then compare the last wait noted by an observer, which has to be installed
 * before the run. The match tests read the machine's own list of hints instead, once stopped
 * during the countdown and once after a game played to the program's end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "machines/headless/headless_machine.h"
#include "pc/screen_keys.h"
#include "support/game_run.h"
#include "support/keys.h"
#include "support/screen_keys_print.h"
#include "support/test_names.h"
#include "support/text_grid.h"

namespace zarn::testing {
namespace {

using machines::headless::HeadlessMachine;
using pc::ScreenKeys;
using Entry = ScreenKeys::Entry;

constexpr ScreenKeys kMenu{Entry::keys, "12"};
constexpr ScreenKeys kOptions{Entry::keys, "AC"};
constexpr ScreenKeys kDisplayNumber{Entry::number, "12"};
constexpr ScreenKeys kAnyKey{Entry::any_key, ""};
constexpr ScreenKeys kYesNo{Entry::keys, "on"};
constexpr ScreenKeys kName1{Entry::line, "", ScreenKeys::Turn::player1};
constexpr ScreenKeys kName2{Entry::line, "", ScreenKeys::Turn::player2};
constexpr ScreenKeys kPlayers{Entry::match, " 0", ScreenKeys::Turn::both};

// The 1 starts a game from the main menu, and each carriage return gives an empty name, first for
// player 1 and then for player 2.
const std::string kBothNames = "1\r\r";
// Parentheses matter here: with braces the string would hold two characters instead of fifty
// blanks.
const std::string kWinOfPlayer1(50, ' ');

// What the program had hinted last each time it waited for a key.
class HintsAtWaits {
 public:
  explicit HintsAtWaits(HeadlessMachine& machine) {
    // The observer keeps the address of this object, so the object must stay in place and outlive
    // each run of the machine.
    machine.keyboard().set_wait_observer([this, &machine] {
      const auto& hints = machine.screen_key_hints();
      // A wait that comes before any hint is noted as a default ScreenKeys, not skipped, so it
      // still appears in the list the test walks through.
      at_waits_.push_back(hints.empty() ? ScreenKeys{} : hints.back());
    });
  }
  const std::vector<ScreenKeys>& at_waits() const { return at_waits_; }

 private:
  std::vector<ScreenKeys> at_waits_;
};

struct HintCase {
  std::string screen;
  Keys keys;
  ScreenKeys hint;  // in force as the screen waits for its key
};

// GoogleTest finds PrintTo through the namespace of its argument, so it has to stand beside
// HintCase.
void PrintTo(const HintCase& c, std::ostream* out) {
  *out << c.screen;
}

class ScreenKeysTest : public ::testing::TestWithParam<HintCase> {};

TEST_P(ScreenKeysTest, TheScreenWaitsWithItsOwnKeysHinted) {
  const HintCase& c = GetParam();
  HeadlessMachine machine;
  const HintsAtWaits hints(machine);
  for (const auto& event : c.keys.events()) machine.keyboard().type(event);
  // No value means the program is still waiting for a key; a program that has ended gives its exit
  // code, as in the whole game below.
  EXPECT_EQ(run_until_waiting(machine), std::nullopt);
  // This has to stop the test, since back() on an empty vector is undefined.
  ASSERT_FALSE(hints.at_waits().empty());
  EXPECT_EQ(hints.at_waits().back(), c.hint);
  // No screen on the way waited without a hint of its own.
  for (const ScreenKeys& at_wait : hints.at_waits()) EXPECT_NE(at_wait.entry(), Entry::none);
}

// The keys lead through the screens one by one: in "2Axyz\r" the 2 opens the options, A the
// display question, and the answer xyz is refused, so the same question waits again.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenKeysTest,
    ::testing::Values(
        HintCase{"main menu", Keys(""), kMenu},
        HintCase{"main menu after another key", Keys("3"), kMenu},
        HintCase{"options", Keys("2"), kOptions},
        HintCase{"display question", Keys("2A"), kDisplayNumber},
        HintCase{"display question asked again", Keys("2Axyz\r"), kDisplayNumber},
        HintCase{"main menu alone after display 3", Keys("2A3\r"), kMenu},
        HintCase{"main menu after display 2", Keys("2A2\r"), kMenu},
        HintCase{"notice of the level entry", Keys("2B"), kAnyKey},
        HintCase{"time question", Keys("2C"), kYesNo},
        HintCase{"main menu after the time question", Keys("2Co"), kMenu},
        HintCase{"name of player 1", Keys("1"), kName1},
        HintCase{"name of player 2", Keys("1Ann\r"), kName2},
        HintCase{"replay question", Keys(kBothNames + kWinOfPlayer1), kYesNo},
        HintCase{"replay question asked again", Keys(kBothNames + kWinOfPlayer1 + "x"), kYesNo},
        HintCase{"prompt after a break in a name", Keys("1Ann").ctrl('C'), kAnyKey},
        HintCase{"prompt after a break in player 2s name", Keys("1\rBo").ctrl('C'), kAnyKey}),
    PrintedName());

TEST(ScreenKeysMatchTest, ThePlayersKeysAreHintedBeforeTheCountdown) {
  HeadlessMachine machine;
  machine.type_text(kBothNames);
  // Stopped during the countdown, before polling starts: the keys already count.
  EXPECT_EQ(run_until_waiting(machine, std::chrono::milliseconds(300)), std::nullopt);
  // The empty names have been replaced by joueur 1 and joueur 2.
  EXPECT_EQ(read_row_trimmed(machine.video().snapshot().canvas, 22),
            "    joueur 1  Attention      joueur 2");
  ASSERT_FALSE(machine.screen_key_hints().empty());
  EXPECT_EQ(machine.screen_key_hints().back(), kPlayers);
}

TEST(ScreenKeysMatchTest, AWholeGameHintsEachScreenOnceAsItIsEntered) {
  HeadlessMachine machine;
  // Fifty blanks finish the first match, o asks for another, fifty zeros finish that one and n
  // ends the program with exit code 0.
  machine.type_text(kBothNames + kWinOfPlayer1 + "o" + std::string(50, '0') + "n");
  EXPECT_EQ(run_until_waiting(machine), 0);
  // The second match follows the replay question directly, without asking for the names again.
  EXPECT_EQ(machine.screen_key_hints(),
            (std::vector<ScreenKeys>{kMenu, kName1, kName2, kPlayers, kYesNo, kPlayers, kYesNo}));
}

}  // namespace
}  // namespace zarn::testing
