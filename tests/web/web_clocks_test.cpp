#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>

#include "fake_browser.h"
#include "machines/web/web_clock.h"
#include "machines/web/web_tone_clock.h"
#include "pc/work_costs.h"
#include "support/test_names.h"

namespace zarn::machines::web {
namespace {

constexpr std::uint64_t kPeriod = 600;

struct PeriodRace {
  double before_start_ms;  // where the clock stands when the wait begins
  double read_step_ms;     // how far it moves between two readings
};

void PrintTo(const PeriodRace& race, std::ostream* out) {
  *out << race.before_start_ms << " ms before the start, readings " << race.read_step_ms
       << " ms apart";
}

class ToneClockWaitTest : public ::testing::TestWithParam<PeriodRace> {};

// The period may begin between two readings of the page's clock: the wait must neither ask for
// a time already past (to a page, a wait that nothing ends) nor stop short of the period.
TEST_P(ToneClockWaitTest, EndsOnceThePeriodHasBegunWithoutWaitingForATimePast) {
  WebKeyboard keys;
  FakeBrowser browser(keys);
  browser.read_step_ms = GetParam().read_step_ms;
  WebToneClock clock;
  const double start = clock.start_ms(kPeriod);
  browser.now_ms = start - GetParam().before_start_ms;
  const double earliest_end = std::max(start, browser.now_ms);

  clock.wait_until_period(kPeriod);

  EXPECT_EQ(browser.page_waits, 0);
  for (const double ms : browser.sleeps_ms) EXPECT_GE(ms, 0.0) << "a wait for a time past";
  EXPECT_GE(browser.now_ms, start);
  EXPECT_LT(browser.now_ms, earliest_end + 1.0) << "woken long after the period began";
}

INSTANTIATE_TEST_SUITE_P(Readings, ToneClockWaitTest,
                         ::testing::Values(PeriodRace{5.0, 0.0}, PeriodRace{0.03, 0.05},
                                           PeriodRace{0.01, 0.02}, PeriodRace{0.2, 0.05},
                                           PeriodRace{0.0, 0.05}, PeriodRace{-1.0, 0.05}),
                         zarn::testing::PrintedName());

double cost_ms(pc::Work work, std::uint32_t count) {
  return std::chrono::duration<double, std::milli>(pc::cost_of(work, count)).count();
}

class SpendTest : public ::testing::TestWithParam<std::optional<double>> {};

// Busy work is not cut short by a key: a key that comes during the countdown's pause waits for
// the pause to end, as it did on the old machine.
TEST_P(SpendTest, LastsItsCostWhateverKeyComes) {
  WebKeyboard keys;
  FakeBrowser browser(keys);
  WebClock clock(keys);
  const double start = browser.now_ms;
  if (GetParam()) browser.key_at_ms = start + *GetParam();

  clock.spend(pc::Work::pause_step, 10000);

  EXPECT_GE(browser.now_ms - start, cost_ms(pc::Work::pause_step, 10000) - 1.0);
  EXPECT_EQ(keys.has_events(), GetParam().has_value()) << "the key stays typed";
  EXPECT_EQ(browser.page_waits, 0);
}

INSTANTIATE_TEST_SUITE_P(KeyTimes, SpendTest, ::testing::Values(std::nullopt, 0.0, 100.0, 499.5),
                         [](const ::testing::TestParamInfo<std::optional<double>>& param_info) {
                           return zarn::testing::test_name(
                               param_info.param
                                   ? "a key at " + ::testing::PrintToString(*param_info.param) +
                                         " ms"
                                   : "no key");
                         });

struct KeyDuringPasses {
  std::optional<double> key_after_ms;  // a negative time: typed before the work began
  std::uint32_t passes_spent;
};

void PrintTo(const KeyDuringPasses& c, std::ostream* out) {
  if (!c.key_after_ms) {
    *out << "no key";
  } else if (*c.key_after_ms < 0) {
    *out << "a key before the work";
  } else {
    *out << "a key after " << *c.key_after_ms << " ms";
  }
  *out << ", " << c.passes_spent << " passes";
}

class SpendUntilKeyTest : public ::testing::TestWithParam<KeyDuringPasses> {};

// The passes spent reach the key's arrival, the pass that sees it included.
TEST_P(SpendUntilKeyTest, SpendsThePassesUpToTheKey) {
  WebKeyboard keys;
  FakeBrowser browser(keys);
  WebClock clock(keys);
  const double start = browser.now_ms;
  if (GetParam().key_after_ms) {
    if (*GetParam().key_after_ms < 0) {
      keys.push(pc::KeyEvent::character(' '));
    } else {
      browser.key_at_ms = start + *GetParam().key_after_ms;
    }
  }

  EXPECT_EQ(clock.spend_until_key(pc::Work::poll_pass, 400), GetParam().passes_spent);
  if (!GetParam().key_after_ms) {
    EXPECT_GE(browser.now_ms - start, cost_ms(pc::Work::poll_pass, 400));
  }
  EXPECT_EQ(browser.page_waits, 0);
}

INSTANTIATE_TEST_SUITE_P(KeyTimes, SpendUntilKeyTest,
                         ::testing::Values(KeyDuringPasses{std::nullopt, 400},
                                           KeyDuringPasses{-1.0, 0}, KeyDuringPasses{9.4, 38},
                                           KeyDuringPasses{10.0, 40}, KeyDuringPasses{99.9, 400}),
                         zarn::testing::PrintedName());

}  // namespace
}  // namespace zarn::machines::web
