#include "machines/web/web_speaker.h"

#include "machines/web/browser.h"

namespace zarn::machines::web {

void WebSpeaker::schedule(const pc::SpeakerChange& change) {
  zarn_web_speaker_change(clock_.start_ms(change.period), change.on ? change.divisor : 0);
}

void WebSpeaker::withdraw_from(std::uint64_t period) {
  zarn_web_speaker_withdraw(clock_.start_ms(period));
}

}  // namespace zarn::machines::web
