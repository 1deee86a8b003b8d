#pragma once

#include <chrono>
#include <cstdint>

#include "machines/threaded/running_time.h"
#include "machines/threaded/stop_signal.h"
#include "machines/threaded/type_ahead_buffer.h"
#include "pc/machine.h"
#include "pc/work_costs.h"

namespace zarn::machines::threaded {

// Keeps a running machine time that busy work advances, and sleeps whenever the machine runs
// more than a millisecond ahead of its running time: loops keep the old machine's pace and cost
// almost no processor time, and a stop of the process does not count as work done.
class RealTimeClock final : public pc::Clock {
 public:
  RealTimeClock(StopSignal& stop, TypeAheadBuffer& keys, RunningTime& time)
      : stop_(stop), keys_(keys), time_(time), machine_time_(time.now()) {}

  void spend(pc::Work work, std::uint32_t count) override;
  // Sleeps on the type-ahead buffer until a key arrives or the work is done.
  std::uint32_t spend_until_key(pc::Work work, std::uint32_t count) override;

 private:
  using TimePoint = RunningTime::TimePoint;

  // Brings machine time up to the running time when a wait left it behind.
  void resync(TimePoint now);

  StopSignal& stop_;
  TypeAheadBuffer& keys_;
  RunningTime& time_;
  TimePoint machine_time_;
};

}  // namespace zarn::machines::threaded
