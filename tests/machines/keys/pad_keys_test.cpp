// What a pad's buttons type on each kind of screen, and which player each pad is.
#include "machines/keys/pad_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "pc/screen_keys.h"
#include "support/test_names.h"

namespace zarn::machines::keys {
namespace {

using Entry = pc::ScreenKeys::Entry;
using B = PadButton;

struct Case {
  const char* what;
  pc::ScreenKeys screen;
  int player;
  PadButton button;
  std::string typed;  // the characters of the events, Enter as a carriage return
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.what;
}

// Each press goes through the keyboard's own meaning_of, and the code of its event becomes one
// character. A press without an event adds nothing, so an empty result covers both a button that
// gives no presses and presses that mean no PC key. Only the first `count` entries of `presses`
// are read.
std::string typed_by(const PadKeystrokes& strokes) {
  std::string typed;
  for (std::size_t i = 0; i < strokes.count; ++i) {
    const KeyMeaning meaning = meaning_of(strokes.presses[i]);
    if (meaning.event) typed += static_cast<char>(meaning.event->code);
  }
  return typed;
}

class PadKeysTest : public ::testing::TestWithParam<Case> {};

TEST_P(PadKeysTest, TypesTheKeysOfTheScreen) {
  const Case& c = GetParam();
  PadKeys keys;
  // The screen has to be entered before the press, since it decides what the button types. The
  // time stays at 0 for both, which also shows that a first screen types at once.
  keys.screen_entered(c.screen, 0);
  EXPECT_EQ(typed_by(keys.press(c.player, c.button, 0)), c.typed);
}

// The string with the screen holds the keys on offer, and the kind of screen decides how one is
// picked. On a match screen the player picks: of " 0", player 0 gets the space and player 1 the
// zero, whichever tapping button is pressed. On a keys screen the button picks, for either player:
// south is the first, east the second, and west finds no third in "12". A number screen picks
// likewise and adds Enter, so south gives "1\r".
const Case kCases[] = {
    {"match_south_is_player_1s_space", {Entry::match, " 0"}, 0, B::south, " "},
    {"match_north_is_player_2s_zero", {Entry::match, " 0"}, 1, B::north, "0"},
    {"match_left_shoulder_taps", {Entry::match, " 0"}, 0, B::left_shoulder, " "},
    {"match_right_shoulder_taps", {Entry::match, " 0"}, 1, B::right_shoulder, "0"},
    {"match_start_is_no_tap", {Entry::match, " 0"}, 0, B::start, ""},
    {"match_trigger_is_no_tap", {Entry::match, " 0"}, 0, B::left_trigger, ""},
    {"match_dpad_is_no_tap", {Entry::match, " 0"}, 1, B::dpad_up, ""},
    {"menu_south_is_the_first_key", {Entry::keys, "12"}, 0, B::south, "1"},
    {"menu_east_is_the_second_key_for_either_player", {Entry::keys, "12"}, 1, B::east, "2"},
    {"menu_west_beyond_the_keys_is_nothing", {Entry::keys, "12"}, 0, B::west, ""},
    {"menu_start_is_enter", {Entry::keys, "12"}, 0, B::start, "\r"},
    {"options_keys_in_upper_case", {Entry::keys, "AC"}, 0, B::east, "C"},
    {"yes_no_south_is_o", {Entry::keys, "on"}, 1, B::south, "o"},
    {"yes_no_east_is_n", {Entry::keys, "on"}, 0, B::east, "n"},
    {"number_south_types_it_and_enter", {Entry::number, "12"}, 0, B::south, "1\r"},
    {"number_east_types_it_and_enter", {Entry::number, "12"}, 1, B::east, "2\r"},
    {"number_start_is_enter", {Entry::number, "12"}, 0, B::start, "\r"},
    {"name_start_keeps_the_default", {Entry::line, ""}, 0, B::start, "\r"},
    {"name_south_keeps_the_default", {Entry::line, ""}, 1, B::south, "\r"},
    {"name_east_types_nothing", {Entry::line, ""}, 0, B::east, ""},
    {"any_key_face_button_goes_on", {Entry::any_key, ""}, 0, B::north, "\r"},
    {"any_key_start_goes_on", {Entry::any_key, ""}, 1, B::start, "\r"},
    {"no_screen_nothing", {}, 0, B::south, ""},
};

INSTANTIATE_TEST_SUITE_P(Screens, PadKeysTest, ::testing::ValuesIn(kCases),
                         zarn::testing::PrintedName());

// The deaf time runs from leaving the match at 5000, not from the last press. It ends exactly at
// 5000 + kDeafAfterMatchMs: a millisecond earlier even Start types nothing, and at that time east
// types the second key of "on".
TEST(PadKeysAfterMatchTest, NoPressTypesForAWhileAfterTheMatch) {
  PadKeys keys;
  keys.screen_entered({Entry::match, " 0"}, 0);
  keys.screen_entered({Entry::keys, "on"}, 5000);
  EXPECT_EQ(typed_by(keys.press(0, B::east, 5000)), "");
  EXPECT_EQ(typed_by(keys.press(0, B::start, 5000 + PadKeys::kDeafAfterMatchMs - 1)), "");
  EXPECT_EQ(typed_by(keys.press(0, B::east, 5000 + PadKeys::kDeafAfterMatchMs)), "n");
}

TEST(PadKeysAfterMatchTest, OtherChangesOfScreenTypeAtOnce) {
  PadKeys keys;
  keys.screen_entered({Entry::keys, "12"}, 0);
  keys.screen_entered({Entry::line, ""}, 10);
  EXPECT_EQ(typed_by(keys.press(0, B::start, 10)), "\r");
}

// One step of plugging: a pad in by its identity (and the player it should get), or out.
struct Plug {
  std::string identity;  // empty: player `player`'s pad goes
  // For a pad going in, no value means that it should get no seat. For a pad going out a value is
  // required, because the test dereferences it.
  std::optional<int> player;
};

struct PlayersCase {
  const char* what;
  std::vector<Plug> steps;
};

void PrintTo(const PlayersCase& c, std::ostream* out) {
  *out << c.what;
}

class PadPlayersTest : public ::testing::TestWithParam<PlayersCase> {};

// All steps of a case act on the same PadPlayers, so each expectation depends on the steps before
// it. The step number in a failure counts from 0.
TEST_P(PadPlayersTest, SeatsThePads) {
  PadPlayers players;
  int step = 0;
  for (const Plug& plug : GetParam().steps) {
    if (plug.identity.empty()) {
      players.disconnect(*plug.player);
      EXPECT_FALSE(players.connected(*plug.player)) << "step " << step;
    } else {
      EXPECT_EQ(players.connect(plug.identity), plug.player) << "step " << step;
    }
    ++step;
  }
}

// A seat remembers its last pad after that pad has gone. A new pad prefers a seat nobody has had,
// then the one left longest ago: with 1 left before 0, "c" gets 1. A remembered seat can still be
// lost, as when "c" takes 0 and "a" comes back to find both in use.
const PlayersCase kPlayersCases[] = {
    {"first_and_second", {{"a", 0}, {"b", 1}}},
    {"third_ignored", {{"a", 0}, {"b", 1}, {"c", std::nullopt}}},
    {"replug_keeps_the_player", {{"a", 0}, {"b", 1}, {"", 0}, {"a", 0}}},
    {"replug_in_the_other_order", {{"a", 0}, {"b", 1}, {"", 0}, {"", 1}, {"b", 1}, {"a", 0}}},
    {"a_new_pad_takes_a_seat_nobody_had_first", {{"a", 0}, {"", 0}, {"b", 1}, {"a", 0}}},
    {"a_new_pad_takes_the_seat_left_first", {{"a", 0}, {"b", 1}, {"", 1}, {"", 0}, {"c", 1}}},
    {"the_old_pad_back_when_its_seat_is_taken",
     {{"a", 0}, {"b", 1}, {"", 0}, {"c", 0}, {"a", std::nullopt}}},
    {"two_alike_take_the_seats_in_turn",
     {{"x", 0}, {"x", 1}, {"", 0}, {"", 1}, {"x", 0}, {"x", 1}}},
};

INSTANTIATE_TEST_SUITE_P(Plugging, PadPlayersTest, ::testing::ValuesIn(kPlayersCases),
                         zarn::testing::PrintedName());

}  // namespace
}  // namespace zarn::machines::keys
