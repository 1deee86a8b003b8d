#include "machines/remote/remote_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "machines/remote/remote_screens.h"

namespace zarn::machines::remote {
namespace {

using namespace std::chrono_literals;
using pc::KeyEvent;
using pc::ScreenKeys;

using namespace testing::remote_play;

// A session clock that moves only in the run's turns, and what the other device does at given
// times: each happens in the turn it falls in, which it ends.
class FakeDevice final : public RunDevice {
 public:
  std::int64_t session_us() override { return now_us; }
  double page_ms() override { return static_cast<double>(now_us) / 1000.0; }
  std::int64_t hidden_us() override {
    return std::clamp<std::int64_t>(now_us - hidden_from_us, 0, hidden_until_us - hidden_from_us);
  }
  void take_turn(std::int64_t us) override {
    turns_us.push_back(us);
    const std::int64_t until = now_us + std::max<std::int64_t>(us, 1);
    if (!heard.empty() && heard.begin()->first <= until) {
      now_us = std::max(now_us, heard.begin()->first);
      auto happen = heard.begin()->second;
      heard.erase(heard.begin());
      happen();
      return;
    }
    now_us = until;
  }
  void keys_settled() override {}
  void peer_fault(std::string_view reason) override { faults.emplace_back(reason); }
  void key_entered(Seat /*seat*/, std::int64_t /*v_us*/) override {}
  void stalled_for(std::int64_t us) override { longest_stall_us = std::max(longest_stall_us, us); }

  std::int64_t now_us = kStartUs;
  std::int64_t hidden_from_us = 0;
  std::int64_t hidden_until_us = 0;
  std::multimap<std::int64_t, std::function<void()>> heard;
  std::vector<std::int64_t> turns_us;
  std::vector<std::string> faults;
  std::int64_t longest_stall_us = 0;
};

// The other device promises, every `every_us` from the start on, its clock less `late_us`.
void hear_heartbeats(FakeDevice& device, RemoteRun& run, std::int64_t until_us,
                     std::int64_t every_us, std::int64_t late_us) {
  for (std::int64_t at = kStartUs; at <= until_us; at += every_us) {
    device.heard.emplace(at,
                         [&run, at, late_us] { (void)run.lockstep().receive({}, at - late_us); });
  }
}

TEST(RemoteRun, WorkKeepsThePagesPace) {
  FakeDevice device;
  RemoteRun run(device, Seat::player1, kStartUs, kDelayUs);
  run.hint(kMenu);
  run.spend(500ms);
  EXPECT_EQ(run.v_ns(), (kStartUs + 500'000) * 1000);
  // It ran no more than a millisecond ahead of its clock, in turns of 50 ms at most.
  EXPECT_GE(device.now_us, kStartUs + 499'000);
  for (const std::int64_t us : device.turns_us) EXPECT_LE(us, 50'000);
  // No key was read: the other device, silent, held nothing up.
  EXPECT_EQ(device.longest_stall_us, 0);
}

TEST(RemoteRun, ReadingKeysWaitsForTheOthersPromiseAndTheLagIsKeptUntilAKeyWait) {
  FakeDevice device;
  RemoteRun run(device, Seat::player1, kStartUs, kDelayUs);
  run.hint(kMenu);
  run.spend(100ms);
  // The other device is heard from 400 ms in only.
  hear_heartbeats(device, run, kStartUs + 1'000'000, 10'000, 0);
  device.heard.erase(device.heard.begin(), device.heard.lower_bound(kStartUs + 400'000));
  EXPECT_EQ(run.poll(), std::nullopt);
  EXPECT_GE(device.now_us, kStartUs + 400'000);
  EXPECT_GE(device.longest_stall_us, 250'000);
  // The stall's time did not pass for the program: its clock is that much behind.
  const std::int64_t lag = device.now_us - run.program_clock_us();
  EXPECT_GE(lag, 300'000 - kDelayUs - 1000);
  // A key wait clears it; the key enters at its stamp plus the delay.
  device.heard.emplace(device.now_us + 5000,
                       [&run] { run.type_local(KeyEvent::character('1'), false); });
  EXPECT_EQ(run.wait_key(), KeyEvent::character('1'));
  EXPECT_EQ(device.now_us - run.program_clock_us(), 0);
}

template <class Case>
std::string case_name(const ::testing::TestParamInfo<Case>& param_info) {
  return param_info.param.name;
}

struct MatchStallCase {
  const char* name;
  std::int64_t silent_us;  // nothing from the other device this long, 200 ms into the match
};

void PrintTo(const MatchStallCase& c, std::ostream* out) {
  *out << c.name;
}

class MatchStallTest : public ::testing::TestWithParam<MatchStallCase> {};

// A stall in a match leaves the program clock alone, as the taps are timed on it. The passes
// catch a short stall up unseen; after a long one they keep their pace, behind, and never race.
TEST_P(MatchStallTest, TheClockRunsOnAndThePassesNeverRace) {
  FakeDevice device;
  RemoteRun run(device, Seat::player2, kStartUs, kDelayUs);
  run.hint(kMatch);
  hear_heartbeats(device, run, kStartUs + 2'000'000, 10'000, 0);
  device.heard.erase(device.heard.lower_bound(kStartUs + 200'000),
                     device.heard.lower_bound(kStartUs + 200'000 + GetParam().silent_us));
  for (int pass = 0; pass < 3000; ++pass) {
    (void)run.poll();
    run.spend(250us);
  }
  EXPECT_EQ(device.now_us - run.program_clock_us(), 0);
  for (const std::int64_t us : device.turns_us) EXPECT_LE(us, 10'000);
  // The last promise before the silence covers the delay and the heartbeats' spacing after it.
  const std::int64_t stall_us = GetParam().silent_us + 10'000 - kDelayUs;
  const std::int64_t behind_us = std::max<std::int64_t>(0, stall_us - RemoteRun::kCatchUpUs);
  // Observed at the pass's end: ahead by up to the pace's millisecond, behind by up to a turn.
  const std::int64_t behind = device.now_us - run.v_ns() / 1000;
  EXPECT_GE(behind, behind_us - 1000);
  EXPECT_LE(behind, behind_us + 10'000);
}

INSTANTIATE_TEST_SUITE_P(Stalls, MatchStallTest,
                         ::testing::Values(MatchStallCase{"short_caught_up", 40'000},
                                           MatchStallCase{"long_kept_behind", 300'000}),
                         case_name<MatchStallCase>);

struct HiddenCase {
  const char* name;
  pc::ScreenKeys screen;
  // The other device silent, besides, from the hiding to half a second after it.
  bool silent_too;
  // The lag at the end, and when the run reached 600 ms. Silent, the other device last promised
  // 90 ms: the run may go on to 120 ms, 20 ms after it shows, and is held up from there.
  std::int64_t lag_us;
  std::int64_t end_us;
};

void PrintTo(const HiddenCase& c, std::ostream* out) {
  *out << c.name;
}

class HiddenPageRunTest : public ::testing::TestWithParam<HiddenCase> {};

// Hidden 2 s from 100 ms in: the program stands still there, in a menu as in a match, and goes on
// from where it stood as the page shows. Time both hidden and held up counts once; held up
// after it, the run keeps the lag in a menu, and in a match its passes keep it past their
// catch-up, as ever.
TEST_P(HiddenPageRunTest, TheProgramStandsStillWhileThePageIsHidden) {
  FakeDevice device;
  device.hidden_from_us = kStartUs + 100'000;
  device.hidden_until_us = kStartUs + 2'100'000;
  RemoteRun run(device, Seat::player1, kStartUs, kDelayUs);
  run.hint(GetParam().screen);
  hear_heartbeats(device, run, kStartUs + 4'000'000, 10'000, 0);
  if (GetParam().silent_too) {
    device.heard.erase(device.heard.lower_bound(kStartUs + 100'000),
                       device.heard.lower_bound(kStartUs + 2'600'000));
  }
  std::int64_t clock_us = run.program_clock_us();
  while (run.v_ns() < (kStartUs + 600'000) * 1000) {
    (void)run.poll();
    run.spend(1ms);
    const std::int64_t now_clock_us = run.program_clock_us();
    ASSERT_GE(now_clock_us, clock_us);
    clock_us = now_clock_us;
    if (device.now_us < device.hidden_until_us) {
      ASSERT_LE(run.v_ns(), (kStartUs + 100'000 + 1000) * 1000 + 1'000'000);
    }
  }
  EXPECT_GE(device.now_us, kStartUs + GetParam().end_us - 1000);
  EXPECT_LE(device.now_us, kStartUs + GetParam().end_us + 10'000);
  EXPECT_NEAR(static_cast<double>(device.now_us - run.program_clock_us()),
              static_cast<double>(GetParam().lag_us), 10'000);
}

INSTANTIATE_TEST_SUITE_P(Screens, HiddenPageRunTest,
                         ::testing::Values(HiddenCase{"menu", kMenu, false, 2'000'000, 2'600'000},
                                           HiddenCase{"match", kMatch, false, 2'000'000, 2'600'000},
                                           HiddenCase{"menu_and_silent", kMenu, true, 2'480'000,
                                                      3'080'000},
                                           HiddenCase{"match_and_silent", kMatch, true, 2'000'000,
                                                      3'080'000 - RemoteRun::kCatchUpUs}),
                         case_name<HiddenCase>);

TEST(RemoteRun, SpendingUntilAKeyEndsAtThePassThatTakesIt) {
  FakeDevice device;
  RemoteRun run(device, Seat::player1, kStartUs, kDelayUs);
  run.hint(kMatch);
  hear_heartbeats(device, run, kStartUs + 1'000'000, 10'000, 0);
  device.heard.emplace(kStartUs + 100'000, [&run] {
    const StampedKey tap[] = {{kStartUs + 100'000, KeyEvent::character('0')}};
    (void)run.lockstep().receive(tap, kStartUs + 100'000);
  });
  const std::uint32_t spent = run.spend_until_key(250us, 40'000);
  // Released at 130 ms: the pass after the 520th, which ends at 130 ms, takes it.
  EXPECT_EQ(spent, (100'000u + kDelayUs) / 250u);
  EXPECT_EQ(run.poll(), KeyEvent::character('0'));
}

}  // namespace
}  // namespace zarn::machines::remote
