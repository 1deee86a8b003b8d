#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "machines/posix/exit_deadline.h"
#include "machines/posix/posix_console.h"
#include "machines/posix/signal_watcher.h"
#include "machines/posix/start_deadline.h"
#include "machines/sdl/audio_path.h"
#include "machines/sdl/game_pads.h"
#include "machines/sdl/key_translation.h"
#include "machines/sdl/trace.h"
#include "machines/threaded/real_time_clock.h"
#include "machines/threaded/running_time.h"
#include "machines/threaded/stop_signal.h"
#include "machines/threaded/type_ahead_buffer.h"
#include "machines/window/present_pacing.h"
#include "machines/window/window_placement.h"
#include "pc/machine.h"

namespace zarn::machines::sdl {

class Presenter;

// The real machine: an SDL window for the display and keyboard, the wall clock for time, the
// process's standard streams for the console. The program runs on a thread of its own while the
// main thread handles SDL's events and presents the display.
//
// Threads, and what each one owns:
// - main thread: SDL itself (start, events, quit), the window and the Presenter; alone until
//   the window shows its first frame (the C library is quicker, and so SDL's start, in a
//   process that has never had a second thread), then starts the signal watcher and the
//   program thread, and the audio keeper after the first present the program asked for. Takes
//   frames out of the VideoMemory, puts keys into the TypeAheadBuffer, requests the stop when the
//   window is closed. Starts the game controllers after the first present and turns their
//   buttons into keys (GamePads). Waits in EventWait, which the program thread wakes (a change
//   of the picture, its end) without the display server.
// - program thread: the program, from start-up to its end sequence, and everything it holds
//   (the tone queue included); draws into the VideoMemory, schedules speaker changes into the
//   SpeakerChangeQueue, reads and writes the standard streams. Each of its waits ends on the one
//   StopSignal: the clock's pacing sleeps, key waits, tone waits, and reads and writes of the
//   standard streams. A failure that ends it (out of memory) is thrown again by run() once it is
//   joined; one of the main thread's requests the stop and joins it before leaving run().
// - signal watcher: SIGINT puts the break key into the TypeAheadBuffer; SIGTERM and SIGHUP
//   request the stop.
// - audio keeper (AudioOutput): SDL's audio, opening the device when a tone is due and closing
//   it after a silence; left behind at the end if a sound server holds it up. Writes each open,
//   with SDL's audio driver, to the Trace.
// - SDL's audio callback: takes due speaker changes out of the SpeakerChangeQueue and renders
//   them.
// - the deadlines: from before SDL starts until the window shows its first frame, a timer's
//   signal to the main thread (StartDeadline, no thread), and from the program's status to the
//   end of the process a thread (posix::ExitDeadline), wait out the time a display server may take,
//   and end the process (with the no display line, or with the program's status) where one that
//   does not answer holds the main thread; SIGTERM or SIGHUP sent during the start brings the
//   start's forward to the end's bound, with the stop's status. The end's shares nothing but
//   its own mutex, and is armed by the program thread.
// Time: the program's pacing (RealTimeClock), the tone clock and the audio output all keep the
// one RunningTime, the steady clock less the time the process was stopped, which the program
// thread's sleeps, the keeper's silence checks and the audio callbacks find when they wake far
// later than due (RunningTime says how), so that all three go on from where they were.
// Locks, every mutex of the machine: the VideoMemory's, the TypeAheadBuffer's, the
// SpeakerChangeQueue's, the RunningTime's, the StopSignal's, the audio keeper's session's, the
// GamePads' screen_lock_ (the screen the program thread enters, read by the main thread at a
// press) and the ExitDeadline's. Each guards its own object and is held only inside that
// object's methods, never two at once, except the keeper's look at the SpeakerChangeQueue and
// the RunningTime inside its session's lock (never the other way round), so no order between
// them can deadlock. GamePads types a press's keys into the TypeAheadBuffer after releasing
// screen_lock_. SDL holds its audio device's lock around each callback, which takes the
// RunningTime's and the SpeakerChangeQueue's inside it, one at a time; nothing holds either of
// those while calling SDL. The Trace is written by the main thread, the program thread and the
// keeper, one line a call under stdio's lock of its stream, which is held for nothing else; the
// keeper writes inside its session's lock, and not once close() has begun, so that a keeper left
// behind never writes to a Trace that is gone. The StopSignal runs its callbacks on the requesting
// thread (the main thread or the signal watcher), holding none of them.
class SdlMachine final : public pc::Machine {
 public:
  using ProgramMain = std::function<int(pc::Machine&)>;

  // Throws when SDL cannot start or no display answers. The window opens as `wanted` says
  // where the screens can show it (window::placement_on), else at the default size that fits
  // the first screen, centred.
  explicit SdlMachine(const window::WindowStart& wanted = {});
  SdlMachine(const SdlMachine&) = delete;
  SdlMachine& operator=(const SdlMachine&) = delete;
  ~SdlMachine() override;

  pc::VideoMemory& video() override { return video_; }
  pc::Keyboard& keyboard() override { return keyboard_; }
  pc::Clock& clock() override { return clock_; }
  pc::Console& console() override { return console_; }
  pc::Speaker& speaker() override { return audio_.speaker(); }
  pc::ToneClock& tone_clock() override { return audio_.tone_clock(); }
  // From the program thread: the pads type the keys of the screen it enters.
  void hint_screen_keys(const pc::ScreenKeys& keys) override { pads_.screen_entered(keys); }

  // Runs the program to its end and returns its exit status.
  int run(const ProgramMain& program);
  // Where the window was when the program ended, once run() has made it.
  const std::optional<window::WindowPlacement>& window_left() const { return window_left_; }

 private:
  struct Loop;
  struct ProgramRun;

  // The steps of run(), in their order.
  void present_first_frame(Loop& loop);
  void start_after_first_frame(Loop& loop);
  std::thread start_program(const ProgramMain& program, ProgramRun& ran, Loop& loop);
  bool present_if_due(Loop& loop, window::PresentPacing::SteadyClock::time_point now);
  void start_late_parts(Loop& loop);
  void wait_for_events(Loop& loop, window::PresentPacing::SteadyClock::time_point now);
  void dispatch_events(Loop& loop);
  bool dispatch(const SDL_Event& event, Loop& loop);
  void handle_key_down(const SDL_KeyboardEvent& key, Presenter& presenter);
  void handle_text_input(const SDL_TextInputEvent& text);

  // First, so that its start is as close to the start of main as can be.
  Trace trace_ = Trace::from_environment();
  // Armed on the program thread with its status, and gone last: the end's bound holds while the
  // window, SDL and the rest of the machine close.
  posix::ExitDeadline end_deadline_;
  // From before SDL's start until the window shows its first frame.
  std::optional<posix::StartDeadline> start_deadline_;
  pc::VideoMemory video_;
  threaded::StopSignal stop_;
  threaded::TypeAheadBuffer keyboard_{stop_};
  // Once the window shows its first frame, the first thread but the main one. Signals sent
  // earlier wait for it, blocked since main began.
  std::optional<posix::SignalWatcher> signals_;
  window::WindowPlacement placement_;
  window::WindowIcon icon_;
  std::optional<window::WindowPlacement> window_left_;
  // The one running time of the program's pacing, the tone clock and the audio output; shared
  // with an audio keeper that may be left behind.
  std::shared_ptr<threaded::RunningTime> running_time_ = std::make_shared<threaded::RunningTime>();
  threaded::RealTimeClock clock_{stop_, keyboard_, *running_time_};
  posix::PosixConsole console_{stop_};
  AudioPath audio_{stop_, running_time_, AudioOutput::kSilenceBeforeClose, &trace_};
  // Main thread only.
  SdlKeystrokes keystrokes_;
  // Main thread, but for the screen the program tells it; started after the first present.
  GamePads pads_{[this](pc::KeyEvent event, Uint32 timestamp_ms) {
    trace_.key(timestamp_ms);
    keyboard_.push(event);
  }};
};

}  // namespace zarn::machines::sdl
