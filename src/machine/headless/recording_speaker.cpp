/*
 * Keeps the speaker's scheduled changes in one list sorted by period. Entries later than the
 * clock's current period are pending and may still be withdrawn; readers see only those already
 * reached.
 */
#include "machine/headless/recording_speaker.h"

#include <algorithm>

namespace zarn::machine::headless {

void RecordingSpeaker::schedule(const SpeakerChange& change) {
  SpeakerChange logged = change;
  // An off entry has divisor 0, so a second off compares equal below whatever divisor it came
  // with.
  if (!logged.on) logged.divisor = 0;
  // An earlier period is raised to the last entry's: 5 after 7 is logged at 7. The loops below
  // stop at the first mismatch and need this order.
  if (!scheduled_.empty()) logged.period = std::max(logged.period, scheduled_.back().period);
  const bool was_on = !scheduled_.empty() && scheduled_.back().on;
  const std::uint16_t was_divisor = scheduled_.empty() ? 0 : scheduled_.back().divisor;
  if (logged.on == was_on && logged.divisor == was_divisor) return;
  scheduled_.push_back(logged);
}

void RecordingSpeaker::withdraw_from(std::uint64_t period) {
  const std::uint64_t now = clock_.current_period();
  while (!scheduled_.empty() && scheduled_.back().period >= period &&
         scheduled_.back().period > now) {
    scheduled_.pop_back();
  }
}

std::vector<SpeakerChange> RecordingSpeaker::changes() const {
  const std::uint64_t now = clock_.current_period();
  std::vector<SpeakerChange> done;
  for (const SpeakerChange& change : scheduled_) {
    if (change.period > now) break;
    done.push_back(change);
  }
  return done;
}

bool RecordingSpeaker::on() const {
  const std::vector<SpeakerChange> done = changes();
  return !done.empty() && done.back().on;
}

}  // namespace zarn::machine::headless
