#pragma once

#include "machines/threaded/real_time_clock.h"
#include "machines/threaded/real_tone_clock.h"
#include "machines/threaded/running_time.h"
#include "machines/threaded/stop_signal.h"
#include "machines/threaded/type_ahead_buffer.h"

namespace zarn::testing {

// The desktop machine's clocks and key buffer as its program's thread waits on them.
struct ThreadedClocks {
  machines::threaded::StopSignal stop;
  machines::threaded::TypeAheadBuffer keys{stop};
  machines::threaded::RunningTime time;
  machines::threaded::RealTimeClock clock{stop, keys, time};
  machines::threaded::RealToneClock tone_clock{stop, time};
};

}  // namespace zarn::testing
