// Prints the game's own figures for its match on the desktop, in nanoseconds, one a line, from
// the game played on the headless machine with the desktop tone clock's wait lead:
//   partez NS   from the read of the Return that ends the names to the print of "Partez !"
//   timed NS    in a timed match with taps typed during the countdown, from the print of
//               "Partez !" to the print of "Winner" when time is up
//   period NS   one tone-clock period: a real countdown starts anywhere in one, and so lasts up
//               to a period less than the figures
//   slice NS    the longest sleep of a wait: a stop in one may live that much again
//   late NS     the longest a thread of the desktop machine may be held up and still be taken
//               for running, not stopped
// The e2e tests bound what they trace against these, rather than against numbers of their own.
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "machines/headless/headless_machine.h"
#include "machines/threaded/real_tone_clock.h"
#include "machines/threaded/running_time.h"
#include "pc/tone_periods.h"
#include "support/game_run.h"
#include "support/text_grid.h"

namespace {

using namespace zarn;
using std::chrono::nanoseconds;

constexpr int kCountdownRow = 22;
constexpr int kWinnerRow = 23;
// The menu's match and the two names left to their defaults, as the e2e tests type them; for a
// timed match, the options' time question answered "o" first.
constexpr std::string_view kKeysToTheMatch = "1\r\r";
constexpr std::string_view kKeysToATimedMatch = "2Co1\r\r";
// The taps the timed match's test types while the game is stopped.
constexpr int kTimedTaps = 3;
// Far past a timed match: an untimed one then polls, printing nothing, until the run stops.
constexpr std::chrono::seconds kRunFor{15};

// When the program printed what: the read of the last key it waited for, "Partez !", "Winner".
struct MatchTimes {
  nanoseconds last_wait{0};
  std::optional<nanoseconds> partez;
  std::optional<nanoseconds> winner;
};

MatchTimes play(std::string_view keys, int taps_after_partez) {
  machines::headless::HeadlessMachine machine;
  machine.tone_clock().set_wait_lead_periods(machines::threaded::RealToneClock::kWaitLeadPeriods);
  for (const char key : keys) {
    machine.keyboard().type_when_waiting(pc::KeyEvent::character(static_cast<std::uint8_t>(key)));
  }
  MatchTimes times;
  machine.keyboard().set_wait_observer([&] { times.last_wait = machine.clock().now(); });
  // The memory starts out changed, with nobody told: taken, the first drawing tells.
  pc::Frame frame;
  machine.video().take_if_changed(frame);
  machine.video().set_change_listener([&] {
    // Taken at once, so that every drawing calls again.
    machine.video().take_if_changed(frame);
    const auto shows = [&](int row, std::string_view text) {
      return testing::read_row(frame.canvas, row).find(text) != std::string::npos;
    };
    if (!times.partez && shows(kCountdownRow, "Partez")) {
      times.partez = machine.clock().now();
      for (int tap = 0; tap < taps_after_partez; ++tap) machine.type_text(" ");
    }
    if (times.partez && !times.winner && shows(kWinnerRow, "Winner")) {
      times.winner = machine.clock().now();
    }
  });
  testing::run_until_waiting(machine, kRunFor);
  return times;
}

void print(const char* name, nanoseconds figure) {
  std::printf("%s %lld\n", name, static_cast<long long>(figure.count()));
}

}  // namespace

int main() {
  const MatchTimes untimed = play(kKeysToTheMatch, 0);
  const MatchTimes timed = play(kKeysToATimedMatch, kTimedTaps);
  if (!untimed.partez || !timed.partez || !timed.winner) {
    std::fputs("countdown_figures: no \"Partez !\" or no winner in the matches played\n", stderr);
    return 1;
  }
  print("partez", *untimed.partez - untimed.last_wait);
  print("timed", *timed.winner - *timed.partez);
  print("period", pc::kPeriodCeiling);
  print("slice", machines::threaded::RunningTime::kLongestSleep);
  print("late", machines::threaded::RunningTime::kStopThreshold);
  return 0;
}
