#pragma once

#include "machine/tone_clock.h"
#include "machine/web/web_tone_clock.h"

namespace zarn::machine::web {

// The speaker of the page: each change goes to the page's audio with its time on the page's
// clock, ahead of time, and the page plays it through WebAudio at that time. Until the page's
// audio has started (the first key or click) the changes are not heard; their time passes all
// the same.
class WebSpeaker final : public Speaker {
 public:
  explicit WebSpeaker(const WebToneClock& clock) : clock_(clock) {}

  void schedule(const SpeakerChange& change) override;
  void withdraw_from(std::uint64_t period) override;

 private:
  const WebToneClock& clock_;
};

}  // namespace zarn::machine::web
