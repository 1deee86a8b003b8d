// Whose keys each screen takes from which device, and what a tap types in a match.
#include "machines/remote/key_turns.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "pc/pc_key_codes.h"
#include "support/test_names.h"

namespace zarn::machines::remote {
namespace {

using pc::KeyEvent;
using Entry = pc::ScreenKeys::Entry;
using Turn = pc::ScreenKeys::Turn;

// The screens as the program hints them.
constexpr pc::ScreenKeys kTitle{};
constexpr pc::ScreenKeys kMenu{Entry::keys, "12"};
constexpr pc::ScreenKeys kDisplayNumber{Entry::number, "12"};
constexpr pc::ScreenKeys kAnyKey{Entry::any_key, ""};
// The screens above leave the turn at its default, and the title, menu and number rows below
// expect player 1 to type there. From here on the hint names whose turn it is.
constexpr pc::ScreenKeys kName1{Entry::line, "", Turn::player1};
constexpr pc::ScreenKeys kName2{Entry::line, "", Turn::player2};
// Either tap key works for either player, but the seat decides what is typed: player 1's 0 becomes
// a space, and player 2's space becomes a 0.
constexpr pc::ScreenKeys kMatch{Entry::match, " 0", Turn::both};

constexpr KeyEvent kSpace = KeyEvent::character(' ');
constexpr KeyEvent kZero = KeyEvent::character('0');
constexpr KeyEvent kEnter = KeyEvent::character('\r');
constexpr KeyEvent kBreak = KeyEvent::break_key();

// One key pressed at one seat while a screen is up. The key expected in `typed` can differ from
// `key`, as a tap is turned into the seat's own.
struct TurnCase {
  const char* what;
  Seat seat;
  pc::ScreenKeys screen;
  KeyEvent key;
  // Set when a held key repeats: a name field takes the repeat, a match does not, so holding a key
  // down gives no further taps.
  bool repeat;
  std::optional<KeyEvent> typed;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TurnCase.
void PrintTo(const TurnCase& c, std::ostream* out) {
  *out << c.what;
}

class KeyTurnsTest : public ::testing::TestWithParam<TurnCase> {};

TEST_P(KeyTurnsTest, TypesWhatTheSeatMayType) {
  const TurnCase& c = GetParam();
  EXPECT_EQ(key_typed_by(c.seat, c.screen, c.key, c.repeat), c.typed);
}

constexpr Seat kP1 = Seat::player1;
constexpr Seat kP2 = Seat::player2;
// Expected where the key is dropped.
const std::optional<KeyEvent> kNothing;

// The rows go screen by screen and mostly pair the seat that may type with the one that may not.
// Break stands apart: player 1 may send it even on player 2's name or in a match, while player 2
// may not, even on its own turn.
const TurnCase kTurnCases[] = {
    {"title_player_1_goes_on", kP1, kTitle, kSpace, false, kSpace},
    {"title_not_player_2", kP2, kTitle, kSpace, false, kNothing},
    {"menu_player_1_chooses", kP1, kMenu, KeyEvent::character('1'), false,
     KeyEvent::character('1')},
    {"menu_player_1_any_other_key", kP1, kMenu, KeyEvent::character('x'), false,
     KeyEvent::character('x')},
    {"menu_not_player_2", kP2, kMenu, KeyEvent::character('1'), false, kNothing},
    {"number_player_1_edits", kP1, kDisplayNumber, KeyEvent::extended(pc::pc_key::kLeft), false,
     KeyEvent::extended(pc::pc_key::kLeft)},
    {"number_not_player_2", kP2, kDisplayNumber, kEnter, false, kNothing},
    {"notice_not_player_2", kP2, kAnyKey, kEnter, false, kNothing},
    {"name_1_player_1_types", kP1, kName1, KeyEvent::character('A'), false,
     KeyEvent::character('A')},
    {"name_1_player_1_repeats_a_held_key", kP1, kName1, KeyEvent::character('\b'), true,
     KeyEvent::character('\b')},
    {"name_1_not_player_2", kP2, kName1, KeyEvent::character('A'), false, kNothing},
    {"name_2_player_2_types", kP2, kName2, KeyEvent::character('B'), false,
     KeyEvent::character('B')},
    {"name_2_player_2_ends_it", kP2, kName2, kEnter, false, kEnter},
    {"name_2_not_player_1", kP1, kName2, kEnter, false, kNothing},
    {"break_from_player_1_on_player_2s_name", kP1, kName2, kBreak, false, kBreak},
    {"break_from_player_1_in_a_match", kP1, kMatch, kBreak, false, kBreak},
    {"break_from_player_1_on_the_title", kP1, kTitle, kBreak, false, kBreak},
    {"no_break_from_player_2_on_its_name", kP2, kName2, kBreak, false, kNothing},
    {"no_break_from_player_2_in_a_match", kP2, kMatch, kBreak, false, kNothing},
    {"match_player_1_space_taps_space", kP1, kMatch, kSpace, false, kSpace},
    {"match_player_1_zero_taps_space", kP1, kMatch, kZero, false, kSpace},
    {"match_player_2_zero_taps_zero", kP2, kMatch, kZero, false, kZero},
    {"match_player_2_space_taps_zero", kP2, kMatch, kSpace, false, kZero},
    {"match_repeat_taps_nothing", kP1, kMatch, kSpace, true, kNothing},
    {"match_player_2_repeat_taps_nothing", kP2, kMatch, kZero, true, kNothing},
    {"match_other_character_types_nothing", kP1, kMatch, KeyEvent::character('x'), false, kNothing},
    {"match_enter_types_nothing", kP2, kMatch, kEnter, false, kNothing},
    {"match_extended_types_nothing", kP1, kMatch, KeyEvent::extended(pc::pc_key::kF1), false,
     kNothing},
    // 0 as an extended code is no tap: only characters are.
    {"match_extended_code_of_the_character_zero", kP2, kMatch, KeyEvent::extended('0'), false,
     kNothing},
};

INSTANTIATE_TEST_SUITE_P(Screens, KeyTurnsTest, ::testing::ValuesIn(kTurnCases),
                         zarn::testing::PrintedName());

// What a seat's device sends, checked on the other device by the same function, comes back as
// it was sent, so a key of a faithful sender is never taken for a fault.
TEST(KeyTurnsTest, WhatASeatTypesPassesTheOtherDevicesCheckUnchanged) {
  // Feeds each result back in as the key. Player 2's space in a match, for example, first becomes
  // 0, and that 0 must then come out as 0 again. The repeat flag is left at its default, so a held
  // backspace is checked here like a first press.
  for (const TurnCase& c : kTurnCases) {
    // A dropped key is never sent, so there is nothing for the other device to check.
    if (!c.typed) continue;
    EXPECT_EQ(key_typed_by(c.seat, c.screen, *c.typed), c.typed) << c.what;
  }
}

// Taps already made by each seat, and whether each may then make one more.
struct TapsCase {
  const char* what;
  int player1_taps;
  int player2_taps;
  bool player1_takes_one_more;
  bool player2_takes_one_more;
};

void PrintTo(const TapsCase& c, std::ostream* out) {
  *out << c.what;
}

class MatchTapsTest : public ::testing::TestWithParam<TapsCase> {};

TEST_P(MatchTapsTest, EachSeatTakesAtMostAMatchsTaps) {
  const TapsCase& c = GetParam();
  MatchTaps taps;
  // Starts the match whose taps are counted.
  taps.screen_entered(kMatch);
  // The results are ignored on purpose: some rows go past the limit, as with 70 and 60 taps, and
  // only the tap after them is judged.
  for (int i = 0; i < c.player1_taps; ++i) taps.take(Seat::player1);
  for (int i = 0; i < c.player2_taps; ++i) taps.take(Seat::player2);
  // With 50 and 3 taps behind them, player 1's 51st is refused and player 2's 4th is taken: the
  // seats are counted apart. With 49 each, both 50th taps still go through.
  EXPECT_EQ(taps.take(Seat::player1), c.player1_takes_one_more);
  EXPECT_EQ(taps.take(Seat::player2), c.player2_takes_one_more);
}

// The rows spell the limit out as 50, so a change of MatchTaps::kMostTaps has to be carried over
// to them.
INSTANTIATE_TEST_SUITE_P(Counts, MatchTapsTest,
                         ::testing::Values(TapsCase{"none_yet", 0, 0, true, true},
                                           TapsCase{"one_short_each", 49, 49, true, true},
                                           TapsCase{"player_1_at_the_most", 50, 3, false, true},
                                           TapsCase{"player_2_at_the_most", 10, 50, true, false},
                                           TapsCase{"both_past_the_most", 70, 60, false, false}),
                         zarn::testing::PrintedName());

TEST(MatchTapsTest, ANewMatchCountsAgainAndTheSameMatchGoesOn) {
  MatchTaps taps;
  taps.screen_entered(kMatch);
  for (int i = 0; i < MatchTaps::kMostTaps; ++i) EXPECT_TRUE(taps.take(Seat::player1));
  // The match hinted again keeps its count.
  taps.screen_entered(kMatch);
  EXPECT_FALSE(taps.take(Seat::player1));
  taps.screen_entered(kMenu);
  // Leaving the match keeps the count readable; the reset comes with the next match, as the check
  // after it shows.
  EXPECT_EQ(taps.taps(Seat::player1), MatchTaps::kMostTaps);
  taps.screen_entered(kMatch);
  EXPECT_EQ(taps.taps(Seat::player1), 0);
  EXPECT_TRUE(taps.take(Seat::player1));
}

}  // namespace
}  // namespace zarn::machines::remote
