// Plays the countdown's three tones, 400, 500 and 600 Hz for 600 periods each, back to back
// through the real machine's audio path (speaker change queue, SDL audio),
// for a recording to check. Prints what the audio output saw:
//   audio open | late_changes N | reanchors N
// Exit status 0 when played, 77 when no audio device could be opened.
#include <chrono>
#include <cstdio>
#include <thread>

#include "machine/sdl/audio_path.h"
#include "machine/stop_signal.h"
#include "sound/tones.h"

namespace {

// The stream is running steadily before the first tone: some servers take a second or two
// between the first callback and the next.
constexpr std::uint64_t kSteadyCallbacks = 50;
constexpr std::chrono::seconds kStartTimeout{10};
constexpr std::chrono::milliseconds kPoll{10};
// The last tone's end is rendered the audio latency after the tone clock reached it.
constexpr std::chrono::milliseconds kDrain{500};
constexpr int kSkipped = 77;

}  // namespace

int main() {
  zarn::machine::StopSignal stop;  // never requested: the tones play to their end
  zarn::machine::sdl::AudioPath audio(stop);
  audio.open_audio();
  if (!audio.output().is_open()) {
    std::printf("no audio device\n");
    return kSkipped;
  }
  std::printf("audio open\n");
  std::fflush(stdout);
  const auto give_up = std::chrono::steady_clock::now() + kStartTimeout;
  while (audio.output().callbacks() < kSteadyCallbacks) {
    if (std::chrono::steady_clock::now() > give_up) {
      std::printf("the audio stream did not start\n");
      return 1;
    }
    std::this_thread::sleep_for(kPoll);
  }
  {
    zarn::sound::Tones tones(audio.speaker(), audio.tone_clock());
    for (const std::int16_t frequency : {std::int16_t{400}, std::int16_t{500}, std::int16_t{600}}) {
      tones.play_tone(frequency, 18.2f);
    }
    tones.wait_for_silence();
  }
  std::this_thread::sleep_for(kDrain);
  std::printf("late_changes %llu\n",
              static_cast<unsigned long long>(audio.output().late_changes()));
  std::printf("reanchors %d\n", audio.output().reanchors());
  audio.close_audio();
  return 0;
}
