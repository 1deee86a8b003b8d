#include "machines/web/web_speaker.h"

#include "machines/web/browser.h"

namespace zarn::machines::web {

void WebSpeaker::schedule(const pc::SpeakerChange& change) {
  const bool sounds = change.on && change.divisor > 0;
  const double hz = sounds ? static_cast<double>(pc::kTimerInputHz) / change.divisor : 0.0;
  zarn_web_speaker_change(clock_.start_ms(change.period), hz);
}

void WebSpeaker::withdraw_from(std::uint64_t period) {
  zarn_web_speaker_withdraw(clock_.start_ms(period));
}

}  // namespace zarn::machines::web
