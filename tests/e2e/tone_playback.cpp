// Plays tones through the real machine's audio path (speaker change queue, SDL audio) for a
// recording to check, and prints what the audio output saw.
//   tone_playback             the countdown's three tones, 400, 500 and 600 Hz for 600 periods
//                             each, back to back, once the stream runs steadily:
//                             "late_changes N", "reanchors N", "opens N" and
//                             "late_withdrawals N"
//   tone_playback stopped     the same, saying "first tone queued" once the first is, for a
//                             test to stop the process in it
//   tone_playback first-tone  once the output has closed its device after a silence, a tone of
//                             300 periods at 400 Hz (the first after the silence) and, 600
//                             periods after it began, one of 300 periods at 500 Hz with the
//                             device open: "opens N" and "start_distance_s S", the time from
//                             the first tone's start to the second's by the tone clock
// Exit status 0 when played, 77 when no audio device could be opened.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string_view>
#include <thread>

#include "machines/sdl/audio_path.h"
#include "machines/threaded/running_time.h"
#include "machines/threaded/stop_signal.h"
#include "pc/tone_periods.h"
#include "sound/tones.h"

namespace {

using zarn::machines::sdl::AudioOutput;

// The stream is running steadily before the first tone: some servers take a second or two
// between the first callback and the next.
constexpr std::uint64_t kSteadyCallbacks = 50;
constexpr std::chrono::seconds kStartTimeout{10};
constexpr std::chrono::milliseconds kPoll{10};
// The last tone's end is rendered the audio latency after the tone clock reached it.
constexpr std::chrono::milliseconds kDrain{500};
constexpr int kSkipped = 77;
constexpr float kHalfCountdownTicks = 9.1f;  // 200 counts: 300 periods
constexpr std::uint64_t kSecondToneAfterPeriods = 600;

// Waits while `waiting` holds; false after kStartTimeout.
template <class Waiting>
bool wait_while(Waiting waiting) {
  const auto give_up = std::chrono::steady_clock::now() + kStartTimeout;
  while (waiting()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(kPoll);
  }
  return true;
}

int play_countdown(zarn::machines::sdl::AudioPath& audio, bool announce_first) {
  const bool steady = wait_while([&] {
    return audio.output().state() == AudioOutput::State::open &&
           audio.output().callbacks() < kSteadyCallbacks;
  });
  if (!steady) {
    std::printf("the audio stream did not start\n");
    return 1;
  }
  {
    zarn::sound::Tones tones(audio.speaker(), audio.tone_clock());
    for (const std::int16_t frequency : {std::int16_t{400}, std::int16_t{500}, std::int16_t{600}}) {
      tones.play_tone(frequency, 18.2f);
      if (announce_first && frequency == 400) {
        std::printf("first tone queued\n");
        std::fflush(stdout);
      }
    }
    tones.wait_for_silence();
  }
  std::this_thread::sleep_for(kDrain);
  std::printf("late_changes %llu\n",
              static_cast<unsigned long long>(audio.output().late_changes()));
  std::printf("reanchors %d\n", audio.output().reanchors());
  std::printf("opens %d\n", audio.output().opens());
  std::printf("late_withdrawals %llu\n",
              static_cast<unsigned long long>(audio.output().late_withdrawals()));
  return 0;
}

int play_first_tone(zarn::machines::sdl::AudioPath& audio) {
  if (!wait_while([&] { return audio.output().state() != AudioOutput::State::closed; })) {
    std::printf("the device was not closed after a silence\n");
    return 1;
  }
  zarn::machines::threaded::RealToneClock& clock = audio.tone_clock();
  zarn::sound::Tones tones(audio.speaker(), clock);
  const std::uint64_t first = clock.current_period() + 1;
  tones.play_tone(400, kHalfCountdownTicks);
  clock.wait_until_period(first + kSecondToneAfterPeriods - 1);
  const std::uint64_t second = clock.current_period() + 1;
  tones.play_tone(500, kHalfCountdownTicks);
  tones.wait_for_silence();
  std::this_thread::sleep_for(kDrain);
  const auto distance = zarn::pc::start_of_period(second) - zarn::pc::start_of_period(first);
  std::printf("opens %d\n", audio.output().opens());
  std::printf("start_distance_s %.6f\n", std::chrono::duration<double>(distance).count());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  const bool first_tone = mode == "first-tone";
  // The countdown is played into a stream that has run steadily, without a silence that would
  // close the device first.
  zarn::machines::threaded::StopSignal stop;  // never requested: the tones play to their end
  zarn::machines::sdl::AudioPath audio(
      stop, std::make_shared<zarn::machines::threaded::RunningTime>(),
      first_tone ? AudioOutput::kSilenceBeforeClose : std::chrono::minutes(1));
  audio.start_keeper_once();
  wait_while([&] { return audio.output().state() == AudioOutput::State::starting; });
  if (audio.output().state() != AudioOutput::State::open) {
    std::printf("no audio device\n");
    return kSkipped;
  }
  std::printf("audio open\n");
  std::fflush(stdout);
  const int status = first_tone ? play_first_tone(audio) : play_countdown(audio, mode == "stopped");
  audio.close_audio();
  return status;
}
