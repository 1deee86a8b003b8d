/*
 * Keeps a single log in period order and compares its entries with the clock's current period on
 * each query, so changes scheduled ahead come into effect as time passes.
 */
#include "machines/headless/recording_speaker.h"

#include <algorithm>

namespace zarn::machines::headless {

void RecordingSpeaker::schedule(const pc::SpeakerChange& change) {
  // Before the first change the output is off, from period 0.
  const pc::SpeakerChange last = scheduled_.empty() ? pc::SpeakerChange{} : scheduled_.back();
  pc::SpeakerChange logged = change;
  // With the divisor cleared, a second switch-off compares equal to the first and is dropped,
  // whatever divisor it carried.
  if (!logged.on) logged.divisor = 0;
  logged.period = std::max(logged.period, last.period);
  if (logged.on == last.on && logged.divisor == last.divisor) return;
  scheduled_.push_back(logged);
}

void RecordingSpeaker::withdraw_from(std::uint64_t period) {
  const std::uint64_t now = clock_.current_period();
  // The order of the log lets this stop at the first entry to keep; entries at or before the
  // current period stay, even when `period` is earlier.
  while (!scheduled_.empty() && scheduled_.back().period >= period &&
         scheduled_.back().period > now) {
    scheduled_.pop_back();
  }
}

std::vector<pc::SpeakerChange> RecordingSpeaker::changes() const {
  const std::uint64_t now = clock_.current_period();
  std::vector<pc::SpeakerChange> done;
  for (const pc::SpeakerChange& change : scheduled_) {
    if (change.period > now) break;
    done.push_back(change);
  }
  return done;
}

bool RecordingSpeaker::on() const {
  const std::uint64_t now = clock_.current_period();
  for (auto change = scheduled_.rbegin(); change != scheduled_.rend(); ++change) {
    if (change->period <= now) return change->on;
  }
  return false;
}

}  // namespace zarn::machines::headless
