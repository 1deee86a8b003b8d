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

Tones::Tones(machine::Speaker& speaker, machine::ToneClock& clock)
    : speaker_(speaker), clock_(clock) {
  clock_.set_period_handler([this] { period_step(); });
}

Tones::~Tones() {
  stop_tones();
  clock_.set_period_handler({});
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
  clock_.wait_until([this, lead] {
    std::scoped_lock lock(mutex_);
    return !busy_locked(lead);
  });

  std::uint16_t divisor = kInaudibleDivisor;
  if (frequency >= kLowestFrequency) {
    divisor =
        static_cast<std::uint16_t>(machine::kTimerInputHz / static_cast<std::uint32_t>(frequency));
  } else if (frequency != 0) {
    errors::raise_error(errors::kIllegalFunctionCall, where);
  }
  const auto length = static_cast<std::uint16_t>(std::min(count + count / 2, kLongestPeriods));

  for (;;) {
    {
      std::scoped_lock lock(mutex_);
      if (queued_ < kQueueCapacity) {
        append_locked({length, divisor});
        return;
      }
    }
    clock_.wait_until([this] {
      std::scoped_lock lock(mutex_);
      return queued_ < kQueueCapacity;
    });
  }
}

void Tones::stop_tones() {
  std::scoped_lock lock(mutex_);
  speaker_.set_output(false, 0);
  first_ = 0;
  queued_ = 0;
  left_periods_ = 0;
  if (playing_) {
    clock_.stop();
    playing_ = false;
  }
}

void Tones::ring_bell() {
  play_tone(kBellFrequency, kBellTicks);
  clock_.wait_until([this] { return !playing(); });
}

bool Tones::playing() const {
  std::scoped_lock lock(mutex_);
  return playing_;
}

bool Tones::busy_locked(std::uint16_t lead_periods) const {
  return queued_ >= 2 || left_periods_ >= 2u + lead_periods;
}

void Tones::append_locked(Record record) {
  queue_[(first_ + queued_) % kQueueCapacity] = record;
  ++queued_;
  // The period that takes the record out switches the output on at its pitch, so a tone sounds
  // for exactly its length in periods, the first one included.
  if (!playing_) {
    playing_ = true;
    clock_.start();
  }
}

void Tones::period_step() {
  std::scoped_lock lock(mutex_);
  if (!playing_) return;  // a period that was already due when the tones stopped
  if (left_periods_ > 0 && --left_periods_ > 0) return;
  if (queued_ == 0) {
    speaker_.set_output(false, 0);
    clock_.stop();
    playing_ = false;
    return;
  }
  const Record record = queue_[first_];
  first_ = (first_ + 1) % kQueueCapacity;
  --queued_;
  left_periods_ = record.length_periods;
  speaker_.set_output(true, record.divisor);
}

}  // namespace zarn::sound
