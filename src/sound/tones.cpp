#include "sound/tones.h"

#include <algorithm>
#include <cmath>

#include "errors/run_time_error.h"

namespace zarn::sound {

namespace {

// A duration in ticks becomes 22 counts a tick, and a tone lasts its count and half again:
// about 33 periods of the tone clock to a tick of 32.
constexpr float kCountsPerTick = 22.0f;
constexpr float kLongestTicks = 65535.0f;
constexpr std::uint32_t kLongestPeriods = 65535;
constexpr std::int16_t kLowestFrequency = 37;
// Frequency 0 keeps the speaker busy at a pitch of about 66 kHz, which nobody hears.
constexpr std::uint16_t kInaudibleDivisor = 18;

constexpr std::int16_t kBellFrequency = 800;
constexpr float kBellTicks = 4.55f;  // 150 periods, about a quarter of a second

// Nearest whole number, a value exactly halfway going to the even neighbour, whatever the
// floating-point environment's rounding mode.
float round_half_even(float value) {
  const float below = std::floor(value);
  const float fraction = value - below;
  if (fraction > 0.5f) return below + 1.0f;
  if (fraction < 0.5f) return below;
  return std::fmod(below, 2.0f) == 0.0f ? below : below + 1.0f;
}

}  // namespace

Tones::Tones(pc::Speaker& speaker, pc::ToneClock& clock) : speaker_(speaker), clock_(clock) {}

Tones::~Tones() {
  stop_tones();
}

void Tones::play_tone(std::int16_t frequency, float duration_ticks, const errors::CallSite& where) {
  if (duration_ticks < 0.0f) errors::raise_error(errors::kIllegalFunctionCall, where);
  if (duration_ticks == 0.0f) {
    stop_tones();
    return;
  }
  // Written so that a duration that is not a number fails here too.
  if (!(round_half_even(duration_ticks) <= kLongestTicks)) {
    errors::raise_error(errors::kIllegalFunctionCall, where);
  }
  // Single precision throughout: 22 x 18.2 is 400.4 and gives 400.
  const float counts = std::min(round_half_even(kCountsPerTick * duration_ticks), kLongestTicks);
  const auto count = static_cast<std::uint32_t>(counts);
  if (count == 0) return;

  const std::uint16_t lead = clock_.wait_lead_periods();
  // A thread woken later than the period it slept for still acts at that period, as the old
  // machine did: so a busy machine's late wake-up cannot open a gap before the next tone.
  const std::uint64_t acting_at =
      wait_for([this, lead](std::uint64_t period) { return !busy_at(period, lead); }, lead);

  std::uint16_t divisor = kInaudibleDivisor;
  if (frequency >= kLowestFrequency) {
    divisor = static_cast<std::uint16_t>(pc::kTimerInputHz / static_cast<std::uint32_t>(frequency));
  } else if (frequency != 0) {
    errors::raise_error(errors::kIllegalFunctionCall, where);
  }
  const auto length = static_cast<std::uint16_t>(std::min(count + count / 2, kLongestPeriods));
  // The wait for busy leaves at most one record queued, so the queue is never full here.
  append(acting_at, length, divisor);
}

void Tones::stop_tones() {
  const std::uint64_t now = clock_.current_period();
  forget_ended(now);
  if (timeline_.empty()) return;  // the speaker is off already
  speaker_.withdraw_from(now + 1);
  speaker_.schedule({now, false, 0});
  timeline_.clear();
}

void Tones::ring_bell() {
  play_tone(kBellFrequency, kBellTicks);
  wait_for_silence();
}

void Tones::wait_for_silence() {
  wait_for([this](std::uint64_t period) { return !sounding_at(period); }, 0);
}

bool Tones::playing() const {
  return sounding_at(clock_.current_period());
}

bool Tones::sounding_at(std::uint64_t period) const {
  return !timeline_.empty() && timeline_.back().end > period;
}

std::size_t Tones::queued_at(std::uint64_t period) const {
  std::size_t queued = 0;
  for (std::size_t i = timeline_.size(); i > 0 && timeline_[i - 1].start > period; --i) ++queued;
  return queued;
}

std::uint64_t Tones::left_at(std::uint64_t period) const {
  for (std::size_t i = 0; i < timeline_.size(); ++i) {
    const Span& tone = timeline_[i];
    if (tone.start <= period && period < tone.end) return tone.end - period;
  }
  return 0;
}

bool Tones::busy_at(std::uint64_t period, std::uint16_t lead_periods) const {
  return queued_at(period) >= 2 || left_at(period) >= 2u + lead_periods;
}

std::uint64_t Tones::wait_for(const std::function<bool(std::uint64_t)>& holds,
                              std::uint16_t lead_periods) {
  const std::uint64_t now = clock_.current_period();
  forget_ended(now);
  if (holds(now)) return now;
  std::uint64_t first = 0;
  bool found = false;
  const auto consider = [&](std::uint64_t period) {
    if (period > now && (!found || period < first) && holds(period)) {
      first = period;
      found = true;
    }
  };
  for (std::size_t i = 0; i < timeline_.size(); ++i) {
    const Span& tone = timeline_[i];
    consider(tone.start);
    consider(tone.end);
    if (tone.end > 1u + lead_periods) consider(tone.end - 1u - lead_periods);
  }
  // Once the last tone has ended nothing is busy, full or playing: a period is always found.
  if (!found) return now;
  clock_.wait_until_period(first);
  return first;
}

void Tones::forget_ended(std::uint64_t period) {
  while (!timeline_.empty() && timeline_.front().end <= period) timeline_.pop_front();
}

void Tones::append(std::uint64_t now, std::uint16_t length, std::uint16_t divisor) {
  forget_ended(now);
  // The old clock took a record out at the next period boundary, or in the very period the
  // tone before it ended: so a tone starts there and follows the one before without a gap.
  std::uint64_t start = now + 1;
  if (!timeline_.empty()) start = std::max(start, timeline_.back().end);
  const Span tone{start, start + length};
  // The switch-off that was due where this tone starts is taken back.
  speaker_.withdraw_from(tone.start);
  speaker_.schedule({tone.start, true, divisor});
  speaker_.schedule({tone.end, false, 0});
  timeline_.push_back(tone);
}

}  // namespace zarn::sound
