#include "support/match_times.h"

#include <optional>
#include <string>
#include <string_view>

#include "machines/headless/headless_machine.h"
#include "machines/threaded/real_tone_clock.h"
#include "support/game_run.h"
#include "support/text_grid.h"

namespace zarn::testing {

namespace {

using std::chrono::nanoseconds;

constexpr int kCountdownRow = 22;
constexpr int kWinnerRow = 23;
// The menu's match and the two names left to their defaults, as the e2e tests type them; for a
// timed match, the options' time question answered "o" first.
constexpr std::string_view kKeysToTheMatch = "1\r\r";
constexpr std::string_view kKeysToATimedMatch = "2Co1\r\r";
// Far past a timed match: an untimed one then polls, printing nothing, until the run stops.
constexpr std::chrono::seconds kRunFor{15};

// When the program read the last key typed, and printed "Partez !" and "Winner".
struct Printed {
  nanoseconds last_wait{0};
  std::optional<nanoseconds> partez;
  std::optional<nanoseconds> winner;
};

Printed play(std::string_view keys) {
  machines::headless::HeadlessMachine machine;
  machine.tone_clock().set_wait_lead_periods(machines::threaded::RealToneClock::kWaitLeadPeriods);
  for (const char key : keys) {
    machine.keyboard().type_when_waiting(pc::KeyEvent::character(static_cast<std::uint8_t>(key)));
  }
  Printed printed;
  // Each wait takes the next key: the one that takes the last is the names' end.
  std::size_t waits = 0;
  machine.keyboard().set_wait_observer([&] {
    if (++waits == keys.size()) printed.last_wait = machine.clock().now();
  });
  // The memory starts out changed, with nobody told: taken, the first drawing tells.
  pc::Frame frame;
  machine.video().take_if_changed(frame);
  machine.video().set_change_listener([&] {
    // Taken at once, so that every drawing calls again.
    machine.video().take_if_changed(frame);
    const auto shows = [&](int row, std::string_view text) {
      return read_row(frame.canvas, row).find(text) != std::string::npos;
    };
    if (!printed.partez && shows(kCountdownRow, "Partez")) printed.partez = machine.clock().now();
    if (printed.partez && !printed.winner && shows(kWinnerRow, "Winner")) {
      printed.winner = machine.clock().now();
    }
  });
  run_until_waiting(machine, kRunFor);
  return printed;
}

}  // namespace

std::optional<MatchTimes> match_times() {
  const Printed untimed = play(kKeysToTheMatch);
  const Printed timed = play(kKeysToATimedMatch);
  if (!untimed.partez || !timed.winner) return std::nullopt;
  return MatchTimes{.partez_after_names = *untimed.partez - untimed.last_wait,
                    .timed_winner_after_names = *timed.winner - timed.last_wait};
}

}  // namespace zarn::testing
