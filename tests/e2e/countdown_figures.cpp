// Prints the game's own figures for its countdown on the desktop, in nanoseconds, one a line:
//   partez NS   from the read of the Return that ends the names to the print of "Partez !", the
//               game played on the headless machine with the desktop tone clock's wait lead
//   period NS   one tone-clock period: a real start falls anywhere in one, and so the real
//               interval lies up to a period short of `partez`
//   late NS     the longest a thread of the desktop machine may be held up and still be taken
//               for running, not stopped
// The e2e tests bound what they trace against these, rather than against numbers of their own.
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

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
// The menu's match and the two names left to their defaults, as the e2e tests type them.
constexpr const char* kKeysToTheMatch = "1\r\r";
// Far past the countdown: the match then polls, printing nothing, until the run stops.
constexpr std::chrono::seconds kRunFor{10};

std::optional<nanoseconds> partez_after_names() {
  machines::headless::HeadlessMachine machine;
  machine.tone_clock().set_wait_lead_periods(machines::threaded::RealToneClock::kWaitLeadPeriods);
  for (const char* key = kKeysToTheMatch; *key != '\0'; ++key) {
    machine.keyboard().type_when_waiting(pc::KeyEvent::character(static_cast<std::uint8_t>(*key)));
  }
  nanoseconds last_wait{0};
  machine.keyboard().set_wait_observer([&] { last_wait = machine.clock().now(); });
  std::optional<nanoseconds> partez;
  // The memory starts out changed, with nobody told: taken, the first drawing tells.
  pc::Frame frame;
  machine.video().take_if_changed(frame);
  machine.video().set_change_listener([&] {
    // Taken at once, so that every drawing calls again.
    machine.video().take_if_changed(frame);
    if (!partez &&
        testing::read_row(frame.canvas, kCountdownRow).find("Partez") != std::string::npos) {
      partez = machine.clock().now();
    }
  });
  testing::run_until_waiting(machine, kRunFor);
  if (!partez) return std::nullopt;
  return *partez - last_wait;
}

}  // namespace

int main() {
  const std::optional<nanoseconds> partez = partez_after_names();
  if (!partez) {
    std::fputs("countdown_figures: no \"Partez !\" after the names\n", stderr);
    return 1;
  }
  std::printf("partez %lld\n", static_cast<long long>(partez->count()));
  std::printf("period %lld\n", static_cast<long long>(pc::kPeriodCeiling.count()));
  std::printf(
      "late %lld\n",
      static_cast<long long>(nanoseconds(machines::threaded::RunningTime::kStopThreshold).count()));
  return 0;
}
