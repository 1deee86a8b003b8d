#include "machine/headless/recording_speaker.h"

namespace zarn::machine::headless {

void RecordingSpeaker::set_output(bool on, std::uint16_t divisor) {
  if (!on) divisor = 0;
  if (on == on_ && divisor == divisor_) return;
  on_ = on;
  divisor_ = divisor;
  changes_.push_back({clock_.period(), on, divisor});
}

}  // namespace zarn::machine::headless
