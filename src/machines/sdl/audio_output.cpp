#include "machines/sdl/audio_output.h"

#include <cstdio>
#include <span>

#include "machines/posix/quiet_audio_library.h"
#include "machines/sdl/trace.h"
#include "machines/threaded/thread_start.h"

namespace zarn::machines::sdl {

namespace {

// While the device is open, how often the keeper looks for a silence long enough to close it.
constexpr std::chrono::milliseconds kSilenceCheck{250};

std::int64_t steady_ns(AudioOutput::SteadyClock::time_point time) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
}

void report_silent_game(const char* cause) {
  std::fprintf(stderr, "zarn: no sound device (%s): the game plays silent\n", cause);
}

}  // namespace

AudioOutput::AudioOutput(std::shared_ptr<threaded::RunningTime> time, SteadyClock::time_point epoch,
                         std::chrono::milliseconds silence_before_close, Trace* trace)
    : session_(std::make_shared<Session>(std::move(time), epoch, silence_before_close, trace)) {
  // Until the keeper knows better, a tone may be due before the device is open.
  session_->changes.set_listening(true);
}

AudioOutput::~AudioOutput() {
  close();
}

void AudioOutput::sound_due() {
  {
    std::scoped_lock lock(session_->mutex);
    session_->sound_due = true;
  }
  session_->wake.notify_all();
}

void AudioOutput::start() {
  {
    std::scoped_lock lock(session_->mutex);
    if (session_->state != State::not_started) return;
    session_->state = State::starting;
  }
  keeper_ = threaded::start_thread([session = session_] { keep(session); });
}

bool AudioOutput::close() {
  if (!keeper_.joinable()) return true;
  bool finished = false;
  {
    std::unique_lock lock(session_->mutex);
    session_->ending = true;
    session_->wake.notify_all();
    finished = session_->wake.wait_for(lock, kCloseTimeout, [this] { return session_->finished; });
  }
  if (finished) {
    keeper_.join();
  } else {
    keeper_.detach();  // it holds the session; the process ends without waiting for it
  }
  return finished;
}

AudioOutput::State AudioOutput::state() const {
  std::scoped_lock lock(session_->mutex);
  return session_->state;
}

void AudioOutput::keep(const std::shared_ptr<Session>& session) {
  Session& s = *session;
  posix::quiet_audio_library();
  bool available = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (!available) report_silent_game(SDL_GetError());
  if (available && !open_device(s)) {
    report_silent_game(SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    available = false;
  }
  if (!available) s.changes.set_listening(false);

  std::unique_lock lock(s.mutex);
  s.state = available ? State::open : State::unavailable;
  while (!s.ending) {
    if (s.state == State::open) {
      const auto check_due = SteadyClock::now() + kSilenceCheck;
      s.wake.wait_until(lock, check_due, [&s] { return s.ending; });
      // A tone queued since the last look, or waiting for its place in the stream (which a
      // server that took a burst of samples may not ask for in a while), is no silence.
      s.sound_due = false;
      const std::int64_t now_ns = steady_ns(s.time->now_expected_by(check_due));
      if (!s.changes.empty()) s.last_sound_ns = now_ns;
      const auto silent_for = std::chrono::nanoseconds(now_ns - s.last_sound_ns.load());
      if (s.ending || silent_for < s.silence_before_close) continue;
      lock.unlock();
      close_device(s);
      lock.lock();
      s.state = State::closed;
    } else if (s.state == State::closed) {
      s.wake.wait(lock, [&s] { return s.ending || s.sound_due; });
      if (s.ending) break;
      s.sound_due = false;
      lock.unlock();
      const bool opened = open_device(s);
      lock.lock();
      // A device that went away since: silent from now on, without another word.
      s.state = opened ? State::open : State::unavailable;
      if (!opened) s.changes.set_listening(false);
    } else {
      s.wake.wait(lock, [&s] { return s.ending; });
    }
  }
  lock.unlock();
  close_device(s);
  if (available) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // SDL keeps its error text per thread; a thread that SDL did not start must let it go.
  SDL_TLSCleanup();
  lock.lock();
  s.finished = true;
  s.wake.notify_all();
}

bool AudioOutput::open_device(Session& session) {
  session.filler.restart();
  session.callbacks = 0;
  session.next_callback_due.reset();
  session.last_sound_ns = steady_ns(session.time->now());
  SDL_AudioSpec wanted{};
  wanted.freq = audio::StreamFiller::kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = audio::StreamFiller::kBufferFrames;
  wanted.callback = &AudioOutput::callback;
  wanted.userdata = &session;
  SDL_AudioSpec obtained{};
  // No changes allowed: SDL converts to whatever the device wants.
  session.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (session.device == 0) return false;
  ++session.opens;
  if (session.trace != nullptr) {
    std::scoped_lock lock(session.mutex);
    if (!session.ending) session.trace->audio_opened();
  }
  SDL_PauseAudioDevice(session.device, 0);
  return true;
}

void AudioOutput::close_device(Session& session) {
  if (session.device == 0) return;
  SDL_CloseAudioDevice(session.device);
  session.device = 0;
}

void SDLCALL AudioOutput::callback(void* session, Uint8* stream, int length) {
  Session& s = *static_cast<Session*>(session);
  const auto count = static_cast<std::size_t>(length) / sizeof(std::int16_t);
  // The stream plays this buffer through even if the process stops now.
  const auto handover = s.time->now_handing_over(
      s.next_callback_due,
      std::chrono::nanoseconds(1'000'000'000LL * static_cast<std::int64_t>(count) /
                               audio::StreamFiller::kSampleRate));
  const auto now = handover.now;
  s.next_callback_due = handover.buffer_end;
  if (s.filler.fill(now, {reinterpret_cast<std::int16_t*>(stream), count})) {
    s.last_sound_ns = steady_ns(now);
  }
  s.late_changes = s.filler.late_changes();
  s.reanchors = s.filler.reanchors();
  ++s.callbacks;
}

}  // namespace zarn::machines::sdl
