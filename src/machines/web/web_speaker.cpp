/*
 * Turns speaker changes counted in tone periods into times and frequencies for the page's audio.
 */
#include "machines/web/web_speaker.h"

#include "machines/web/browser.h"

namespace zarn::machines::web {

void WebSpeaker::schedule(const pc::SpeakerChange& change) {
  // Off or a zero divisor both become 0 Hz, so the division below never sees a zero.
  const bool sounds = change.on && change.divisor > 0;
  const double hz = sounds ? static_cast<double>(pc::kTimerInputHz) / change.divisor : 0.0;
  const double at_ms = times_.start_ms(change.period);
  if (sounds) times_.sounds(hz, change.period, at_ms);
  zarn_web_speaker_change(at_ms, hz);
}

void WebSpeaker::withdraw_from(std::uint64_t period) {
  zarn_web_speaker_withdraw(times_.start_ms(period));
}

}  // namespace zarn::machines::web
