#pragma once

#include "machines/web/web_keyboard.h"
#include "pc/machine.h"

namespace zarn::machines::web {

// The real machine's pacing in a page: busy work advances a running machine time, and whenever
// that runs more than a millisecond ahead of the page's clock the program gives the browser its
// turn for the difference, so loops keep the old machine's pace and the page stays responsive.
class WebClock final : public pc::Clock {
 public:
  explicit WebClock(const WebKeyboard& keys, PageTurns turns = {});
  void spend(pc::Work work, std::uint32_t count) override;
  // Gives the browser its turn until a key arrives or the work is done.
  std::uint32_t spend_until_key(pc::Work work, std::uint32_t count) override;

 private:
  void resync(double now_ms);

  const WebKeyboard& keys_;
  PageTurns turns_;
  double machine_time_ms_;
};

}  // namespace zarn::machines::web
