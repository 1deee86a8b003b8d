#pragma once

#include "machines/web/web_tone_clock.h"
#include "pc/tone_clock.h"

namespace zarn::machines::web {

// The speaker of the page: each change goes to the page's audio with its time on the page's
// clock, ahead of time, and the page plays it through WebAudio at that time. Until the page's
// audio has started (the first key or click) the changes are not heard; their time passes all
// the same.
class WebSpeaker final : public pc::Speaker {
 public:
  explicit WebSpeaker(PeriodTimes& times) : times_(times) {}

  void schedule(const pc::SpeakerChange& change) override;
  void withdraw_from(std::uint64_t period) override;

 private:
  PeriodTimes& times_;
};

}  // namespace zarn::machines::web
