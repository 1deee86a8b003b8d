#pragma once

#include <SDL.h>

#include <functional>

#include "machine/machine.h"
#include "machine/posix/posix_console.h"
#include "machine/posix/signal_watcher.h"
#include "machine/real_time_clock.h"
#include "machine/sdl/audio_path.h"
#include "machine/sdl/trace.h"
#include "machine/stop_signal.h"
#include "machine/type_ahead_buffer.h"

namespace zarn::machine::sdl {

class Presenter;

// The real machine: an SDL window for the display and keyboard, the wall clock for time, the
// process's standard streams for the console. The program runs on a thread of its own while the
// main thread handles SDL's events and presents the display.
class SdlMachine final : public Machine {
 public:
  using ProgramMain = std::function<int(Machine&)>;

  SdlMachine();
  SdlMachine(const SdlMachine&) = delete;
  SdlMachine& operator=(const SdlMachine&) = delete;
  ~SdlMachine() override;

  VideoMemory& video() override { return video_; }
  Keyboard& keyboard() override { return keyboard_; }
  Clock& clock() override { return clock_; }
  Console& console() override { return console_; }
  Speaker& speaker() override { return audio_.speaker(); }
  ToneClock& tone_clock() override { return audio_.tone_clock(); }

  // Runs the program to its end and returns its exit status.
  int run(const ProgramMain& program);

 private:
  void request_stop();
  void handle_key_down(const SDL_KeyboardEvent& key, Presenter& presenter);
  void handle_text_input(const SDL_TextInputEvent& text);

  // First, so that its start is as close to the start of main as can be.
  Trace trace_ = Trace::from_environment();
  VideoMemory video_;
  TypeAheadBuffer keyboard_;
  // Before any thread starts, so that every thread leaves these signals to the watcher.
  posix::SignalWatcher signals_;
  StopSignal stop_;
  RealTimeClock clock_{stop_, keyboard_};
  posix::PosixConsole console_;
  AudioPath audio_;
  Uint32 wake_event_ = 0;
};

}  // namespace zarn::machine::sdl
