/*
 * Drives the menus, the option questions and the name entry with queued keys, then checks the
 * screen's rows and colours. Most tests type a whole key sequence into a fresh HeadlessMachine,
 * let run_until_waiting run the program, and read the result through grid and colours. Where a
 * path leads back to the start, the whole screen is compared with title_and_menu, taken from a
 * machine that got no keys. The effects of timed play, names and colours are checked in a match,
 * reached by giving run_until_waiting a time span.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "game/states.h"
#include "program/program.h"
#include "support/game_run.h"
#include "support/keys.h"
#include "support/test_names.h"
#include "support/text_grid.h"

namespace zarn::testing {
namespace {

using machines::headless::HeadlessMachine;
using pc::KeyEvent;
using pc::PcColour;

std::vector<std::string> grid(HeadlessMachine& machine) {
  return read_grid(machine.video().snapshot().canvas);
}

std::vector<std::string> title_and_menu() {
  HeadlessMachine machine;
  run_until_waiting(machine);
  return grid(machine);
}

// Checks the rows, from `row` on, of a number entry refused: the entry, a blank row, the
// conversion's own message when it has one, and the request to type it again. Returns the row
// after them.
std::size_t expect_asked_again(const std::vector<std::string>& rows, std::size_t row,
                               const std::string& entry, const std::string& message) {
  // For "abc" at row 14 with no message: the entry is in 14, a blank in 15, the request in 16, and
  // 17 is returned. A message takes a row of its own and moves the rest down by one. The rows are
  // indexed unchecked, so the block must lie inside the grid.
  EXPECT_EQ(rows[row], "? " + entry) << "row " << row;
  EXPECT_EQ(rows[row + 1], "") << "row " << row + 1;
  row += 2;
  if (!message.empty()) {
    EXPECT_EQ(rows[row], message) << "row " << row;
    ++row;
  }
  EXPECT_EQ(rows[row], "Redo from start") << "row " << row;
  return row + 1;
}

pc::ColourSetting colours(HeadlessMachine& machine) {
  return machine.video().colours();
}

TEST(MainMenuTest, AnyOtherKeyShowsTheTitleAndMenuAgain) {
  const auto expected = title_and_menu();
  for (const KeyEvent key :
       {KeyEvent::character('3'), KeyEvent::character('\r'), KeyEvent::character(27),
        KeyEvent::character('a'), KeyEvent::extended(59), KeyEvent::break_key(),
        KeyEvent::character(3)}) {
    // A new machine for each key, so that no key's effect carries over to the next.
    HeadlessMachine machine;
    machine.keyboard().type(key);
    EXPECT_EQ(run_until_waiting(machine), std::nullopt);
    EXPECT_EQ(grid(machine), expected) << "after key " << int(key.code);
    EXPECT_EQ(colours(machine), (pc::ColourSetting{PcColour::blue, 1, false}));
  }
}

TEST(MainMenuTest, OneAsksForTheNamesAndTwoShowsTheOptions) {
  HeadlessMachine names;
  names.type_text("1");
  run_until_waiting(names);
  // The prompt is longer than the 40 columns of a row, so it breaks in the middle of a word and
  // goes on in the next.
  EXPECT_EQ(grid(names)[8], "joueur 1 entre ton nom (joueur 1 si retu");
  EXPECT_EQ(grid(names)[9], "rn)");

  HeadlessMachine options;
  options.type_text("2");
  run_until_waiting(options);
  const auto rows = grid(options);
  EXPECT_EQ(rows[8], "");
  EXPECT_EQ(rows[9], "         Options");
  EXPECT_EQ(rows[10], "A             Affichage");
  EXPECT_EQ(rows[11], "B             Niveau");
  EXPECT_EQ(rows[12], "C             Temps");
}

TEST(OptionsTest, EveryOtherKeyShowsTheNoticeThenTheTitle) {
  // B is listed in the options menu, yet it leads to the same notice as keys that are not.
  for (const char key : {'B', 'b', 'x', '2'}) {
    HeadlessMachine machine;
    machine.type_text(std::string("2") + key);
    run_until_waiting(machine);
    const auto rows = grid(machine);
    // \x82 is é in the PC's code page 437. A hex escape runs on over any hex digits after it, so
    // take care when changing the letter that follows one.
    EXPECT_EQ(rows[13], "D\x82sol\x82 mais il s'agit d'une B\x82ta version") << key;
    EXPECT_EQ(rows[14], " et ces options ne sont pas actuellement");
    EXPECT_EQ(rows[15], " dispo");
    EXPECT_EQ(rows[16], "Elles feront partis de la version final");
    machine.type_text("k");
    run_until_waiting(machine);
    EXPECT_EQ(grid(machine), title_and_menu()) << "the notice's key leads back to the title";
  }
}

// What is typed at the display question, the screen that must follow, and the colours that must
// then be in force.
struct DisplayCase {
  std::string entry;
  enum class Then { title, menu_alone, notice } then;
  pc::ColourSetting colours;
};

void PrintTo(const DisplayCase& c, std::ostream* out) {
  *out << "entry " << c.entry << ", then ";
  // There is no default, so a compiler can warn when an outcome is added without a name here.
  switch (c.then) {
    case DisplayCase::Then::title:
      *out << "the title";
      return;
    case DisplayCase::Then::menu_alone:
      *out << "the menu alone";
      return;
    case DisplayCase::Then::notice:
      *out << "the notice";
      return;
  }
}

class DisplayQuestionTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayQuestionTest, EachClassOfNumber) {
  const DisplayCase& c = GetParam();
  HeadlessMachine machine;
  machine.type_text("2A" + c.entry + "\r");
  run_until_waiting(machine);
  const auto rows = grid(machine);
  switch (c.then) {
    case DisplayCase::Then::title:
      EXPECT_EQ(rows, title_and_menu());
      break;
    case DisplayCase::Then::menu_alone:
      // Without the title above it, the menu starts at the top row.
      EXPECT_EQ(rows[0], "1             Jeu");
      EXPECT_EQ(rows[1], "2             Options");
      EXPECT_EQ(rows[2], "");
      break;
    case DisplayCase::Then::notice:
      // Only the notice's presence matters here; the options test checks its rows and full text.
      EXPECT_TRUE(std::any_of(rows.begin(), rows.end(),
                              [](const std::string& r) { return r.starts_with("D\x82sol\x82"); }));
      break;
  }
  EXPECT_EQ(colours(machine), c.colours) << c.entry;
}

constexpr pc::ColourSetting kStart{PcColour::blue, 1, false};
constexpr pc::ColourSetting kSecond{PcColour::blue, 0, false};

// Only exactly 1 or 2 is a choice, and fractions are not rounded to one: 2.5 goes the way of 3 and
// 100, and 1.5 the way of 0 and -4. &H2 is 2 in hexadecimal and is taken as such.
INSTANTIATE_TEST_SUITE_P(
    Entries, DisplayQuestionTest,
    ::testing::Values(DisplayCase{"3", DisplayCase::Then::menu_alone, kStart},
                      DisplayCase{"2.5", DisplayCase::Then::menu_alone, kStart},
                      DisplayCase{"100", DisplayCase::Then::menu_alone, kStart},
                      DisplayCase{"0", DisplayCase::Then::notice, kStart},
                      DisplayCase{"1.5", DisplayCase::Then::notice, kStart},
                      DisplayCase{"-4", DisplayCase::Then::notice, kStart},
                      DisplayCase{"1", DisplayCase::Then::title, kStart},
                      DisplayCase{"2", DisplayCase::Then::title, kSecond},
                      DisplayCase{"&H2", DisplayCase::Then::title, kSecond}),
    PrintedName());

// A plain TEST can share the suite name because googletest puts the prefix "Entries/" before the
// parameterised one.
TEST(DisplayQuestionTest, BadEntriesAreAskedForAgain) {
  HeadlessMachine machine;
  machine.type_text("2Aabc\r1e39\r");
  run_until_waiting(machine);
  const auto rows = grid(machine);
  EXPECT_EQ(rows[13], "Affichage 1 ou bien 2 ?");
  const std::size_t next = expect_asked_again(rows, 14, "abc", "");
  // "abc" fills rows 14 to 16. "1e39", too large for a 32-bit float, fills 17 to 20 with its
  // message, so the next prompt is in row 21.
  EXPECT_EQ(expect_asked_again(rows, next, "1e39", "Overflow"), 21u);
  EXPECT_EQ(rows[21], "?");

  HeadlessMachine retried;
  retried.type_text("2Aabc\r1e39\r2\r");
  run_until_waiting(retried);
  EXPECT_EQ(colours(retried), kSecond) << "the third attempt is taken";
}

// The % marks a 16-bit whole number, whose largest value is 32767, so 32768 is one too many.
TEST(DisplayQuestionTest, AWholeNumberBeyondItsMarkIsATypeMismatch) {
  HeadlessMachine machine;
  machine.type_text("2A32768%\r");
  run_until_waiting(machine);
  const auto rows = grid(machine);
  EXPECT_EQ(expect_asked_again(rows, 14, "32768%", "Type mismatch"), 18u);
  EXPECT_EQ(rows[18], "?");
}

TEST(TimeQuestionTest, AnswersSwitchTimedPlayAndAlwaysRestart) {
  // After the display choice 2, the time question's restart shows the start colours.
  HeadlessMachine machine;
  // The display answer ends with Enter; the time answer is a single key without one.
  machine.type_text("2A2\r2Co");
  run_until_waiting(machine);
  EXPECT_EQ(grid(machine), title_and_menu());
  EXPECT_EQ(colours(machine), kStart);
}

// Each pair of letters is one visit to the options. An answer other than o or n leaves the setting
// alone: "CoCx" stays timed and "Cx" stays untimed.
TEST(TimeQuestionTest, TimedPlayEndsAMatchWithoutTaps) {
  for (const auto& [answers, timed] :
       {std::pair{"Co", true}, std::pair{"CO", true}, std::pair{"CoCn", false},
        std::pair{"CoCx", true}, std::pair{"Cx", false}}) {
    HeadlessMachine machine;
    std::string keys;
    // Each answer restarts at the title, so every pair needs its own 2: "CoCn" becomes "2Co2Cn".
    // The strings must have an even length, or the step of two would jump over the terminator.
    for (const char* a = answers; *a != '\0'; a += 2) keys += std::string("2") + a[0] + a[1];
    machine.type_text(keys + "1\r\r");
    // A timed match without taps ends well within a minute, while an untimed one goes on.
    run_until_waiting(machine, std::chrono::minutes(1));
    const auto rows = grid(machine);
    if (timed) {
      EXPECT_EQ(rows[0], "         Game over") << answers;
    } else {
      EXPECT_NE(rows[21].find("Partez !"), std::string::npos) << answers << ": still playing";
    }
  }
}

TEST(PlayerNamesTest, DefaultsAndNamesCutToEightCharacters) {
  HeadlessMachine machine;
  machine.type_text("1\r\r");
  run_until_waiting(machine, std::chrono::seconds(5));  // into the match
  auto rows = grid(machine);
  // The grid counts rows from 0, so this is the row that match_test.cpp reads as row(22).
  EXPECT_EQ(rows[21].substr(0, 12), "    joueur 1");
  EXPECT_EQ(rows[21].substr(29), "joueur 2");

  HeadlessMachine named;
  named.type_text("1Alexandrine\r  Bo, x\r");
  // Five seconds last beyond the countdown of about 2 s, so the names are read from the match
  // screen.
  run_until_waiting(named, std::chrono::seconds(5));
  rows = grid(named);
  EXPECT_EQ(rows[21].substr(4, 8), "Alexandr");
  EXPECT_EQ(rows[21].substr(29), "  Bo, x") << "stored exactly as typed";
}

TEST(PlayerNamesTest, EnterAloneOnASecondPassGivesTheDefaultsAgain) {
  // The game over screen's "o" keeps the names; the way back to the names is a new game, so
  // this runs the names state twice on one program.
  HeadlessMachine machine;
  program::Program program(machine);
  program.screen.set_display_mode();
  machine.type_text("Ann\rBob\r");
  game::run_player_names(program.services);
  EXPECT_EQ(program.game.player1_name, "Ann");
  // With Ann and Bob already stored, Enter must bring back the defaults rather than keep them.
  machine.type_text("\r\r");
  game::run_player_names(program.services);
  EXPECT_EQ(program.game.player1_name, "joueur 1");
  EXPECT_EQ(program.game.player2_name, "joueur 2");
}

TEST(PlayerNamesTest, DisplayChoiceIsAppliedAgainAfterTheNames) {
  HeadlessMachine machine;
  // Display 2, then the time question restarts with the start colours, then a game.
  machine.type_text("2A2\r2Cn1\r\r");
  run_until_waiting(machine, std::chrono::seconds(5));
  // The restart showed the start colours, so the choice is remembered apart from the colours in
  // force.
  EXPECT_EQ(colours(machine), kSecond) << "the chosen colours hold for the match";

  HeadlessMachine no_choice;
  no_choice.type_text("1\rB\r");
  run_until_waiting(no_choice, std::chrono::seconds(5));
  EXPECT_EQ(colours(no_choice), kStart) << "without a choice the colours in force stay";
}

}  // namespace
}  // namespace zarn::testing
