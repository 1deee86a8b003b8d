#pragma once

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "machines/audio/stream_filler.h"
#include "machines/threaded/running_time.h"
#include "machines/threaded/speaker_change_queue.h"

namespace zarn::machines::sdl {

class Trace;

// The speaker through SDL audio: 48000 Hz, mono, 16-bit. A thread of its own, the keeper, makes
// every call that may block on a sound server: it opens the device when a tone is due and
// closes it after a short silence, so that a silent game wakes no audio thread. Without a
// device the game plays silent, its timing unchanged, and says so once on standard error.
//
// Threads: the program's thread schedules changes into the queue and calls sound_due(); the
// keeper opens and closes the device, and writes each open to the trace; SDL's audio thread runs
// the callback. The session's mutex guards its flags only; the keeper may take the queue's lock,
// the running time's and the trace's stream inside it, nobody the other way. The callback and
// the keeper read the machine's running time, which they share with the tone clock: a callback
// or a silence check far later than due, with nobody else seen running, is the process
// stopped, and the stream goes on from where it was.
class AudioOutput {
 public:
  using SteadyClock = std::chrono::steady_clock;

  enum class State : std::uint8_t { not_started, starting, open, closed, unavailable };

  // The device is closed after this long with nothing sounding or due.
  static constexpr std::chrono::milliseconds kSilenceBeforeClose{1500};
  // How long the end of the program waits for the device to be given back.
  static constexpr std::chrono::milliseconds kCloseTimeout{500};

  // `epoch` is the start of the tone clock's period 0 in the running time `time`. The keeper
  // writes each open of the device to `trace`, when given, until close() is called.
  AudioOutput(std::shared_ptr<threaded::RunningTime> time, SteadyClock::time_point epoch,
              std::chrono::milliseconds silence_before_close = kSilenceBeforeClose,
              Trace* trace = nullptr);
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // Where the speaker's changes go.
  threaded::SpeakerChangeQueue& changes() { return session_->changes; }
  // From the program's thread, after scheduling a switch-on: opens the device if it is closed.
  void sound_due();

  // Starts the keeper, which tries the device once at once; later calls do nothing.
  void start();
  // Ends the keeper, giving the device back; false when it was still held up in the sound
  // server after kCloseTimeout and was left behind, SDL's audio with it.
  bool close();

  State state() const;
  // For diagnostics: since the device was last opened, changes that arrived after their place
  // in the stream had been rendered, moves of the stream's mapping to the wall clock, and
  // callbacks; how many times it has been opened; and withdrawals that came after the stream
  // had taken what they meant to take back.
  std::uint64_t late_changes() const { return session_->late_changes.load(); }
  std::uint64_t late_withdrawals() const { return session_->changes.late_withdrawals(); }
  int reanchors() const { return session_->reanchors.load(); }
  std::uint64_t callbacks() const { return session_->callbacks.load(); }
  int opens() const { return session_->opens.load(); }

 private:
  // Shared with the keeper, which may outlive the output when a sound server holds it up.
  struct Session {
    Session(std::shared_ptr<threaded::RunningTime> time_in, SteadyClock::time_point epoch,
            std::chrono::milliseconds silence, Trace* trace_in)
        : time(std::move(time_in)),
          filler(changes, epoch),
          silence_before_close(silence),
          trace(trace_in) {}

    // Shared, since a keeper left behind still reads it.
    const std::shared_ptr<threaded::RunningTime> time;
    threaded::SpeakerChangeQueue changes;
    audio::StreamFiller filler;  // the callback's, and the keeper's while the device is closed
    const std::chrono::milliseconds silence_before_close;
    // The machine's, which may be gone once close() has left the keeper behind: written only
    // under the mutex, while not ending.
    Trace* const trace;

    std::mutex mutex;  // the flags below
    std::condition_variable wake;
    State state = State::not_started;
    bool sound_due = false;
    bool ending = false;
    bool finished = false;

    std::atomic<std::int64_t> last_sound_ns = 0;  // running time, by the callback
    // The callback's: when the next one is due on the steady clock, once the stream runs.
    std::optional<SteadyClock::time_point> next_callback_due;
    std::atomic<std::uint64_t> late_changes = 0;
    std::atomic<int> reanchors = 0;
    std::atomic<std::uint64_t> callbacks = 0;
    std::atomic<int> opens = 0;
    SDL_AudioDeviceID device = 0;  // the keeper's
  };

  static void keep(const std::shared_ptr<Session>& session);
  static bool open_device(Session& session);
  static void close_device(Session& session);
  static void SDLCALL callback(void* session, Uint8* stream, int length);

  std::shared_ptr<Session> session_;
  std::thread keeper_;
};

}  // namespace zarn::machines::sdl
