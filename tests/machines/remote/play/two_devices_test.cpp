// Two devices, each with the real program on it, over a simulated link with delay, jitter, loss
// and asymmetry, on simulated time: menus from player 1's device, a name from each, matches
// with taps at scheduled times on each device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "machines/remote/play/sim_device.h"
#include "machines/remote/play/simulation.h"
#include "machines/remote/remote_messages.h"
#include "pc/machine.h"
#include "support/test_names.h"

namespace zarn::testing {
namespace {

using machines::remote::Seat;
using pc::KeyEvent;
using pc::ScreenKeys;

constexpr std::int64_t kMs = 1000;
constexpr std::int64_t kThinkUs = 300 * kMs;
constexpr std::int64_t kLetterUs = 120 * kMs;
constexpr KeyEvent kEnter = KeyEvent::character('\r');
constexpr int kTapsToWin = 50;
constexpr std::size_t kWinnerRow = 23;

struct Link {
  const char* name;
  LinkPath one_to_two;
  LinkPath two_to_one;
};

const Link kSymmetric{"symmetric", {40 * kMs, 10 * kMs, 0.02}, {40 * kMs, 10 * kMs, 0.02}};
const Link kAsymmetric{"asymmetric", {15 * kMs, 3 * kMs, 0.02}, {65 * kMs, 3 * kMs, 0.02}};

// What each player does: their name, and their taps from the countdown's last tone on their
// own screen.
struct Taps {
  std::int64_t first_us = 180 * kMs;
  std::int64_t interval_us = 60 * kMs;
  int count = kTapsToWin;
};

// One device's page hidden a while: so long after its first menu came, or after its countdown's
// last tone. Its player does nothing while it is hidden, and goes on where they were as it shows.
struct Hide {
  Seat seat = Seat::player1;
  bool in_match = false;
  std::int64_t after_us = 0;
  std::int64_t for_us = 0;
};

// Player 2's messages held a while (a late or cut link): so long after its countdown's last
// tone, or after its first menu came.
struct Hold {
  bool at_menu = false;
  std::int64_t after_us = 0;
  std::int64_t for_us = 0;
};

struct Game {
  Link link = kSymmetric;
  Taps taps1;
  Taps taps2;
  bool timed = false;
  // Player 1 answers the first menu this long after it came, rather than at once.
  std::int64_t menu_wait_us = 0;
  std::optional<Hold> hold;
  std::optional<Hide> hide;
};

// Two devices, their players and the link between them.
class TwoDevices {
 public:
  explicit TwoDevices(const Game& game)
      : game_(game),
        one_(sim_, 0, PageClock{5'000.0, 1.0}, 1),
        // Player 2's page was opened at another time, and its clock runs a little fast.
        two_(sim_, 1, PageClock{123'456.789, 1.00005}, 2) {
    one_.connect(two_, game.link.one_to_two);
    two_.connect(one_, game.link.two_to_one);
    one_.on_hint = [this](const ScreenKeys& keys) { player1_screen(keys); };
    two_.on_hint = [this](const ScreenKeys& keys) { player2_screen(keys); };
    one_.on_partez = [this] {
      hide_now(one_, Seat::player1, true);
      tap(one_, game_.taps1);
    };
    two_.on_partez = [this] {
      hide_now(two_, Seat::player2, true);
      tap(two_, game_.taps2);
      hold_now(false);
    };
    sim_.at(200 * kMs, [this] {
      one_.session().linked(Seat::player1);
      two_.session().linked(Seat::player2);
    });
  }

  void play(std::int64_t for_us = 60'000 * kMs) {
    sim_.run<pc::ShutdownRequested>({[this] { one_.body(); }, [this] { two_.body(); }}, for_us);
  }

  Simulation& sim() { return sim_; }
  SimDevice& one() { return one_; }
  SimDevice& two() { return two_; }
  int matches_played() const { return matches_; }
  // When player 1's first menu came, and when player 2's messages began to be held.
  std::int64_t menu_came_us() const { return menu_came_us_; }
  std::int64_t held_from_us() const { return held_from_us_; }

 private:
  void type_at(SimDevice& device, std::int64_t at_us, std::string_view text) {
    for (const char c : text) {
      device.press_at(at_us, KeyEvent::character(static_cast<std::uint8_t>(c)));
      at_us += kLetterUs;
    }
    device.press_at(at_us, kEnter);
  }

  // The hiding the game asks for, if it is this device's and at this screen.
  void hide_now(SimDevice& device, Seat seat, bool in_match) {
    if (!game_.hide || game_.hide->seat != seat || game_.hide->in_match != in_match ||
        hidden_ != nullptr) {
      return;
    }
    hidden_ = &device;
    hidden_from_us_ = sim_.now_us() + game_.hide->after_us;
    device.hide(hidden_from_us_, hidden_from_us_ + game_.hide->for_us);
  }

  void hold_now(bool at_menu) {
    if (!game_.hold || game_.hold->at_menu != at_menu || held_) return;
    held_ = true;
    held_from_us_ = sim_.now_us() + game_.hold->after_us;
    two_.hold_messages(held_from_us_, held_from_us_ + game_.hold->for_us);
  }

  // When a player answers a screen: a while after it came, or after their page shows again.
  static std::int64_t answer_at(const SimDevice& device, std::int64_t came_us) {
    const std::int64_t at = came_us + kThinkUs;
    const std::int64_t shown = device.shown_from(at);
    return shown == at ? at : shown + kThinkUs;
  }

  void player1_screen(const ScreenKeys& keys) {
    if (keys.keys() == "12") hide_now(one_, Seat::player1, false);
    std::int64_t at = answer_at(one_, sim_.now_us());
    if (keys.keys() == "12" && !menu_answered_) {
      menu_answered_ = true;
      menu_came_us_ = sim_.now_us();
      at += game_.menu_wait_us;
    }
    const std::string_view answers = keys.keys();
    if (answers == "12") {
      // The menu: the options first for a timed game.
      one_.press_at(at, KeyEvent::character(game_.timed && !timed_chosen_ ? '2' : '1'));
    } else if (answers == "AC") {
      one_.press_at(at, KeyEvent::character('C'));
    } else if (answers == "on" && !timed_chosen_ && game_.timed && matches_ == 0) {
      timed_chosen_ = true;
      one_.press_at(at, KeyEvent::character('o'));
    } else if (answers == "on") {
      // The replay question: the game ends.
      one_.press_at(at, KeyEvent::character('n'));
    } else if (keys.entry() == ScreenKeys::Entry::line &&
               keys.turn() == ScreenKeys::Turn::player1) {
      type_at(one_, at, "ALICE");
    } else if (keys.entry() == ScreenKeys::Entry::match) {
      ++matches_;
    }
  }

  void player2_screen(const ScreenKeys& keys) {
    if (keys.keys() == "12") {
      hide_now(two_, Seat::player2, false);
      hold_now(true);
    }
    if (keys.entry() == ScreenKeys::Entry::line && keys.turn() == ScreenKeys::Turn::player2) {
      type_at(two_, answer_at(two_, sim_.now_us()), "BOB");
    }
  }

  // Every tap a space, on both devices: each types its own player's key. A repeat follows each
  // tap, as a held key would give, and taps nothing.
  void tap(SimDevice& device, const Taps& taps) {
    for (int i = 0; i < taps.count; ++i) {
      std::int64_t at = sim_.now_us() + taps.first_us + i * taps.interval_us;
      // The player stops while their page is hidden, and taps on as it shows.
      if (&device == hidden_ && at >= hidden_from_us_ &&
          hidden_from_us_ + game_.hide->for_us > sim_.now_us()) {
        at += game_.hide->for_us;
      }
      device.press_at(at, KeyEvent::character(' '));
      device.press_at(at + 20 * kMs, KeyEvent::character(' '), true);
    }
  }

  Game game_;
  Simulation sim_;
  SimDevice one_;
  SimDevice two_;
  bool timed_chosen_ = false;
  bool menu_answered_ = false;
  bool held_ = false;
  std::int64_t menu_came_us_ = 0;
  std::int64_t held_from_us_ = 0;
  int matches_ = 0;
  SimDevice* hidden_ = nullptr;
  std::int64_t hidden_from_us_ = 0;
};

// Who the screen says won: "Winner" under a player's name.
std::optional<Seat> winner_shown(const std::vector<std::string>& grid) {
  if (grid.size() < kWinnerRow) return std::nullopt;
  const std::string& row = grid[kWinnerRow - 1];
  const bool one = row.size() >= 10 && row.compare(4, 6, "Winner") == 0;
  const bool two = row.size() >= 35 && row.compare(29, 6, "Winner") == 0;
  if (one == two) return std::nullopt;
  return one ? Seat::player1 : Seat::player2;
}

// The screen the match ended on: the one left when the replay question came.
std::vector<std::string> match_end_screen(const SimDevice& device) {
  for (const auto& grid : device.screens) {
    if (winner_shown(grid)) return grid;
  }
  return {};
}

// The winner by each player's own time: from the countdown's last tone, the same v on both
// devices, to their 50th tap's stamp on their own program clock. A tie goes to player 1, whose
// key enters first.
Seat winner_by_own_times(const SimDevice& one, const SimDevice& two) {
  const auto fiftieth = [](const SimDevice& device) {
    std::vector<double> taps;
    for (const double stamp : device.sent_stamps_ms) {
      if (stamp >= device.partez_v_ms.front()) taps.push_back(stamp);
    }
    return taps.size() >= kTapsToWin ? taps[kTapsToWin - 1] : 1e300;
  };
  return fiftieth(two) < fiftieth(one) ? Seat::player2 : Seat::player1;
}

void expect_same_game(TwoDevices& devices) {
  SimDevice& one = devices.one();
  SimDevice& two = devices.two();
  EXPECT_TRUE(one.faults.empty()) << one.faults.front();
  EXPECT_TRUE(two.faults.empty()) << two.faults.front();
  ASSERT_GT(one.screens.size(), 6u);
  EXPECT_EQ(one.screens, two.screens) << "the two screens differ";
  EXPECT_EQ(one.entered, two.entered) << "the keys entered the programs differently";
  ASSERT_EQ(one.partez_v_ms.size(), 1u);
  ASSERT_EQ(two.partez_v_ms, one.partez_v_ms);
}

double partez_apart_ms(TwoDevices& devices) {
  return std::abs(
             static_cast<double>(devices.one().partez_at_us[0] - devices.two().partez_at_us[0])) /
         1000.0;
}

// Player 2 follows player 1's clock through the offset from the soonest round trips: off by
// half the link's asymmetry, and by no more than its jitter.
double partez_bound_ms(const Link& link) {
  return static_cast<double>(std::abs(link.one_to_two.delay_us - link.two_to_one.delay_us) / 2 +
                             std::max(link.one_to_two.jitter_us, link.two_to_one.jitter_us)) /
         1000.0;
}

struct MarginCase {
  const char* link_name;
  const Link* link;
  std::int64_t margin_us;  // player 2's 50th tap this much after player 1's, on their own clocks
};

void PrintTo(const MarginCase& c, std::ostream* out) {
  *out << c.link_name << ", player 2 " << c.margin_us / 1000 << " ms behind";
}

class MarginTest : public ::testing::TestWithParam<MarginCase> {};

TEST_P(MarginTest, BothScreensAlikeAndTheFasterOwnTimeWins) {
  Game game;
  game.link = *GetParam().link;
  game.taps2.first_us += GetParam().margin_us;
  TwoDevices devices(game);
  devices.play();
  expect_same_game(devices);
  const auto shown = winner_shown(match_end_screen(devices.one()));
  ASSERT_TRUE(shown.has_value());
  const Seat scheduled = GetParam().margin_us > 0 ? Seat::player1 : Seat::player2;
  EXPECT_EQ(*shown, scheduled);
  EXPECT_EQ(*shown, winner_by_own_times(devices.one(), devices.two()));
  // The countdowns on the two screens, and the delay learned (figures of the run).
  const double apart_ms = partez_apart_ms(devices);
  // Each way in the match's first three seconds.
  for (const SimDevice* device : {&devices.one(), &devices.two()}) {
    const std::int64_t from = device->partez_at_us[0];
    std::size_t bytes = 0;
    for (const auto& [at, count] : device->bytes_sent) {
      if (at >= from && at < from + 3000 * kMs) bytes += count;
    }
    RecordProperty(device == &devices.one() ? "bytes_a_second_from_1" : "bytes_a_second_from_2",
                   static_cast<int>(bytes / 3));
  }
  RecordProperty("partez_apart_us", static_cast<int>(apart_ms * 1000));
  RecordProperty("delay_us", static_cast<int>(devices.one().delay_us));
  EXPECT_LE(apart_ms, partez_bound_ms(*GetParam().link));
}

std::vector<MarginCase> margin_cases() {
  std::vector<MarginCase> cases;
  for (const Link* link : {&kSymmetric, &kAsymmetric}) {
    for (const std::int64_t margin_ms : {-20, -5, -2, 2, 5, 20}) {
      cases.push_back({link->name, link, margin_ms * kMs});
    }
  }
  return cases;
}

std::string margin_name(const ::testing::TestParamInfo<MarginCase>& info) {
  const std::int64_t ms = info.param.margin_us / kMs;
  return std::string(info.param.link_name) + "_player2_" + (ms < 0 ? "ahead_" : "behind_") +
         std::to_string(std::abs(ms)) + "ms";
}

INSTANTIATE_TEST_SUITE_P(Margins, MarginTest, ::testing::ValuesIn(margin_cases()), margin_name);

TEST(TwoDevicesTest, ATimedMatchEndsAlikeOnBoth) {
  Game game;
  game.timed = true;
  game.taps1 = {200 * kMs, 300 * kMs, 30};  // 30 taps, the last 8.9 s in
  game.taps2 = {200 * kMs, 280 * kMs, 32};  // 32, the last 8.9 s in
  TwoDevices devices(game);
  devices.play();
  expect_same_game(devices);
  EXPECT_EQ(winner_shown(match_end_screen(devices.one())), Seat::player2);
}

TEST(TwoDevicesTest, ALateLinkStallsAndNeverReorders) {
  Game game;
  game.taps2.first_us += 5 * kMs;
  // A second into the taps, player 2's keys and heartbeats are held for 400 ms.
  game.hold = Hold{false, 1000 * kMs, 400 * kMs};
  TwoDevices devices(game);
  devices.play();
  expect_same_game(devices);
  const auto shown = winner_shown(match_end_screen(devices.one()));
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(*shown, winner_by_own_times(devices.one(), devices.two()));
  EXPECT_EQ(*shown, Seat::player1);
  // Player 1's device waited for the other player, and said so.
  const auto& states = devices.one().states;
  EXPECT_NE(std::find(states.begin(), states.end(), 2), states.end());
}

TEST(TwoDevicesTest, AKeyItsPlayerMayNotTypeIsAFault) {
  TwoDevices devices(Game{});
  SimDevice& one = devices.one();
  const auto player = one.on_hint;
  bool sent = false;
  // At the menu, player 2's page answers it, as only player 1's may.
  one.on_hint = [&](const ScreenKeys& keys) {
    player(keys);
    if (sent || keys.keys() != "12") return;
    sent = true;
    const std::int64_t watermark = one.session().run()->lockstep().remote_watermark_us();
    machines::remote::Keys keys_message{1, 1, watermark, {{watermark, KeyEvent::character('1')}}};
    one.deliver_at(devices.sim().now_us() + kMs, machines::remote::encode(keys_message), true);
  };
  devices.play(20'000 * kMs);
  ASSERT_EQ(one.faults.size(), 1u);
  EXPECT_EQ(one.faults[0], "a key its player may not type");
  ASSERT_FALSE(one.states.empty());
  EXPECT_EQ(one.states.back(), 5);
  EXPECT_FALSE(one.session().remote());
}

TEST(TwoDevicesTest, TapsFasterThanAnyoneTypesEndTheLinkAndEachPlaysOnAlone) {
  Game game;
  game.taps1.interval_us = 10 * kMs;
  TwoDevices devices(game);
  devices.play(30'000 * kMs);
  ASSERT_EQ(devices.two().faults.size(), 1u);
  EXPECT_EQ(devices.two().states.back(), 5);
  EXPECT_FALSE(devices.one().session().remote());
  // Alone again, each device's match goes on with its own keys, typed as on a device alone
  // (player 2's space now taps for player 1, as it would have there).
  EXPECT_EQ(winner_shown(match_end_screen(devices.one())), Seat::player1);
  EXPECT_TRUE(winner_shown(match_end_screen(devices.two())).has_value());
}

using machines::remote::RemoteSession;

bool shown(const std::vector<int>& states, int state) {
  return std::find(states.begin(), states.end(), state) != states.end();
}

// When a device first showed the link lost at or after `from_us`, if it did.
std::optional<std::int64_t> lost_shown(const SimDevice& device, std::int64_t from_us) {
  for (std::size_t i = 0; i < device.states.size(); ++i) {
    if (device.states[i] == 3 && device.state_times_us[i] >= from_us) {
      return device.state_times_us[i];
    }
  }
  return std::nullopt;
}

// What the observation adds to a rule's time: a message's longest way, and a page's turn (at a
// quiet screen, up to a second).
constexpr std::int64_t kLongestWayUs = 50 * kMs;
constexpr std::int64_t kIdleTurnUs = 250 * kMs;
constexpr std::int64_t kQuietTurnUs = 1000 * kMs;

TEST(TwoDevicesTest, ALinkCutInAMatchIsLostThenEachPlaysOnAlone) {
  Game game;
  // A second into the taps nothing more from player 2's device ever arrives.
  game.hold = Hold{false, 1000 * kMs, 3'600'000 * kMs};
  TwoDevices devices(game);
  devices.play(60'000 * kMs);
  const std::vector<int>& states = devices.one().states;
  EXPECT_TRUE(shown(states, 2)) << "waiting for the other player";
  const auto lost = lost_shown(devices.one(), devices.held_from_us());
  ASSERT_TRUE(lost.has_value()) << "the link lost";
  // The heartbeats come every 25 ms in a match: the last one heard was sent just before.
  const auto rule_us = static_cast<std::int64_t>(RemoteSession::kLostMs * kMs);
  EXPECT_GT(*lost - devices.held_from_us(), rule_us - 25 * kMs);
  EXPECT_LE(*lost - devices.held_from_us(), rule_us + kLongestWayUs + 25 * kMs);
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(states.back(), 4) << "alone again";
  EXPECT_TRUE(devices.one().faults.empty());
  // The match went on, on this device alone, to its end; the other device, which still heard
  // this one, was told it was left and went on alone too.
  EXPECT_EQ(winner_shown(match_end_screen(devices.one())), Seat::player1);
  ASSERT_FALSE(devices.two().states.empty());
  EXPECT_EQ(devices.two().states.back(), 4);
  EXPECT_TRUE(winner_shown(match_end_screen(devices.two())).has_value());
}

// Player 1 leaves the menu alone this long: the menu's answer falls at every phase of the pings.
class QuietMenuTest : public ::testing::TestWithParam<std::int64_t> {};

TEST_P(QuietMenuTest, IsPingedSparselyWithNoLinkLostAndTheMatchAfterStaysFair) {
  Game game;
  game.taps2.first_us += 5 * kMs;
  game.menu_wait_us = GetParam();
  TwoDevices devices(game);
  devices.play(90'000 * kMs);
  expect_same_game(devices);
  EXPECT_EQ(winner_shown(match_end_screen(devices.one())),
            winner_by_own_times(devices.one(), devices.two()));
  EXPECT_LE(partez_apart_ms(devices), partez_bound_ms(kSymmetric));
  // Quiet from a few seconds after the menu came until player 1 answers it.
  const std::int64_t from = devices.menu_came_us() + 5000 * kMs;
  const std::int64_t until = devices.menu_came_us() + game.menu_wait_us;
  const auto period_us = static_cast<std::int64_t>(RemoteSession::kQuietPingMs * kMs);
  for (const SimDevice* device : {&devices.one(), &devices.two()}) {
    std::vector<std::int64_t> pings;
    for (const std::int64_t at : device->pings_at_us) {
      if (at >= from && at < until) pings.push_back(at);
    }
    ASSERT_GE(pings.size(), 2u);
    for (std::size_t i = 1; i < pings.size(); ++i) {
      // Player 2's clock runs a little fast: its 2 s are a little shorter.
      EXPECT_GE(pings[i] - pings[i - 1], period_us - period_us / 1000) << "ping " << i;
      EXPECT_LE(pings[i] - pings[i - 1], period_us + kIdleTurnUs) << "ping " << i;
    }
    // Nor as the game wakes and expects the other device's word sooner.
    EXPECT_FALSE(shown(device->states, 3)) << "no link lost";
  }
}

std::string quiet_menu_name(const ::testing::TestParamInfo<std::int64_t>& info) {
  return "answered_after_" + std::to_string(info.param / kMs) + "ms";
}

INSTANTIATE_TEST_SUITE_P(QuietMenus, QuietMenuTest,
                         ::testing::Values(20'000 * kMs, 20'250 * kMs, 20'500 * kMs, 20'750 * kMs,
                                           21'000 * kMs, 21'250 * kMs, 21'500 * kMs, 21'750 * kMs),
                         quiet_menu_name);

struct QuietCutCase {
  std::int64_t for_us;
  bool lost;
};

void PrintTo(const QuietCutCase& c, std::ostream* out) {
  *out << "the link cut " << c.for_us / kMs << " ms at a quiet menu";
}

class QuietCutTest : public ::testing::TestWithParam<QuietCutCase> {};

TEST_P(QuietCutTest, IsLostOnlyPastTheQuietRuleAndThePlayGoesOn) {
  const QuietCutCase& c = GetParam();
  Game game;
  game.taps2.first_us += 5 * kMs;
  game.menu_wait_us = 30'000 * kMs;
  game.hold = Hold{true, 8000 * kMs, c.for_us};
  TwoDevices devices(game);
  devices.play(90'000 * kMs);
  expect_same_game(devices);
  EXPECT_TRUE(devices.one().session().remote());
  const auto lost = lost_shown(devices.one(), devices.held_from_us());
  ASSERT_EQ(lost.has_value(), c.lost) << "the link lost";
  if (!lost) return;
  const auto rule_us = static_cast<std::int64_t>(RemoteSession::kQuietLostMs * kMs);
  const auto period_us = static_cast<std::int64_t>(RemoteSession::kQuietPingMs * kMs);
  // The last ping or pong heard came up to a ping's period before the cut.
  EXPECT_GT(*lost - devices.held_from_us(), rule_us - period_us - kIdleTurnUs);
  EXPECT_LE(*lost - devices.held_from_us(), rule_us + kLongestWayUs + kQuietTurnUs);
  const auto& states = devices.one().states;
  EXPECT_NE(std::find(std::find(states.begin(), states.end(), 3), states.end(), 1), states.end())
      << "connected again";
}

std::string quiet_cut_name(const ::testing::TestParamInfo<QuietCutCase>& info) {
  return "cut_" + std::to_string(info.param.for_us / 1000 / kMs) + "s";
}

INSTANTIATE_TEST_SUITE_P(QuietCuts, QuietCutTest,
                         ::testing::Values(QuietCutCase{3000 * kMs, false},
                                           QuietCutCase{8000 * kMs, true}),
                         quiet_cut_name);

struct HideCase {
  Hide hide;
  // Hidden past the time the other device waits for a silent one: each goes on alone.
  bool alone = false;
};

void PrintTo(const HideCase& c, std::ostream* out) {
  *out << "player " << (c.hide.seat == Seat::player1 ? 1 : 2) << "'s page hidden "
       << c.hide.for_us / kMs << " ms " << (c.hide.in_match ? "in a match" : "at a menu");
}

// Stamps only rise: no key back-dated.
void expect_rising_stamps(const SimDevice& device) {
  EXPECT_TRUE(std::is_sorted(device.sent_stamps_ms.begin(), device.sent_stamps_ms.end()));
}

class HiddenPageTest : public ::testing::TestWithParam<HideCase> {};

TEST_P(HiddenPageTest, TheOtherWaitsAndNeitherIsTakenForACheat) {
  const HideCase& c = GetParam();
  Game game;
  game.taps2.first_us += 5 * kMs;
  game.hide = c.hide;
  TwoDevices devices(game);
  devices.play(90'000 * kMs);
  SimDevice& hidden = c.hide.seat == Seat::player1 ? devices.one() : devices.two();
  SimDevice& other = c.hide.seat == Seat::player1 ? devices.two() : devices.one();
  expect_rising_stamps(devices.one());
  expect_rising_stamps(devices.two());
  if (c.alone) {
    EXPECT_TRUE(hidden.faults.empty()) << hidden.faults.front();
    EXPECT_TRUE(other.faults.empty()) << other.faults.front();
    EXPECT_TRUE(shown(other.states, 3)) << "the link lost";
    ASSERT_FALSE(other.states.empty());
    EXPECT_EQ(other.states.back(), 4) << "alone again";
    ASSERT_FALSE(hidden.states.empty());
    EXPECT_EQ(hidden.states.back(), 4) << "alone again";
    return;
  }
  expect_same_game(devices);
  const auto winner = winner_shown(match_end_screen(devices.one()));
  ASSERT_TRUE(winner.has_value());
  EXPECT_EQ(*winner, winner_by_own_times(devices.one(), devices.two()));
  EXPECT_EQ(*winner, Seat::player1);
  EXPECT_TRUE(devices.one().session().remote());
  EXPECT_TRUE(devices.two().session().remote());
  if (c.hide.for_us >= 5000 * kMs) {
    // Silent a while, then heard again.
    const auto lost = std::find(other.states.begin(), other.states.end(), 3);
    ASSERT_NE(lost, other.states.end()) << "the link lost";
    EXPECT_NE(std::find(lost, other.states.end(), 1), other.states.end()) << "connected again";
  }
}

std::vector<HideCase> hide_cases() {
  std::vector<HideCase> cases;
  for (const Seat seat : {Seat::player1, Seat::player2}) {
    for (const bool in_match : {false, true}) {
      // At a menu the other device is soon quiet, and takes 5 s of silence for a lost link.
      for (const std::int64_t seconds : {1, in_match ? 5 : 8, 20}) {
        cases.push_back(
            {{seat, in_match, (in_match ? 1000 : 100) * kMs, seconds * 1000 * kMs}, seconds > 15});
      }
    }
  }
  return cases;
}

std::string hide_name(const ::testing::TestParamInfo<HideCase>& info) {
  const Hide& hide = info.param.hide;
  return std::string(hide.seat == Seat::player1 ? "player1" : "player2") + "_hidden_" +
         std::to_string(hide.for_us / 1000 / kMs) + "s_" +
         (hide.in_match ? "in_a_match" : "at_a_menu");
}

INSTANTIATE_TEST_SUITE_P(HiddenPages, HiddenPageTest, ::testing::ValuesIn(hide_cases()), hide_name);

}  // namespace
}  // namespace zarn::testing
