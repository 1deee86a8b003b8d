#include "machines/sdl/sdl_machine.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <new>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "machines/posix/pad_wake.h"
#include "machines/sdl/display_lost.h"
#include "machines/sdl/event_wait.h"
#include "machines/sdl/key_translation.h"
#include "machines/sdl/presenter.h"
#include "machines/sdl/sdl_error.h"
#include "machines/threaded/thread_start.h"
#include "machines/window/display_check.h"
#include "machines/window/present_pacing.h"

namespace zarn::machines::sdl {

namespace {

// The status of an end for want of a display, as main gives for a machine that cannot start.
constexpr int kNoDisplayStatus = 1;
// The status the program gives when it is asked to stop (SIGTERM, SIGHUP, the window closed).
constexpr int kStoppedStatus = 0;
// How long a display that accepted the connection has to open the window.
constexpr std::chrono::milliseconds kDisplayAnswerTimeout{5000};
// How long the end has, from the program's status on, to close the window and SDL: a display
// server that does not answer would hold both up for ever. Longer than the audio keeper's own
// bound, so that a sound server that holds it up still gives the usual end (the trace written),
// and short enough for an end within a second of the request.
constexpr std::chrono::milliseconds kEndTimeout =
    AudioOutput::kCloseTimeout + std::chrono::milliseconds(250);

// Ctrl-C in the starting terminal is the break key; SIGTERM and SIGHUP end the game as closing
// the window does.
posix::SignalWatcher::Handlers signal_handlers(threaded::TypeAheadBuffer& keyboard,
                                               threaded::StopSignal& stop) {
  return {.interrupt = [&keyboard] { keyboard.push(pc::KeyEvent::break_key()); },
          .terminate = [&stop] { stop.request(); }};
}

void require_display() {
  const auto missing = window::missing_display({.started_driver = SDL_GetCurrentVideoDriver(),
                                                .requested_driver = std::getenv("SDL_VIDEODRIVER"),
                                                .x11_display = std::getenv("DISPLAY"),
                                                .wayland_display = std::getenv("WAYLAND_DISPLAY")});
  if (missing) throw std::runtime_error(*missing);
}

void require_depth() {
  // On X11 the window's pixels are the screen's; elsewhere a compositor takes any.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::string_view(driver) != "x11") return;
  SDL_DisplayMode mode{};
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return;  // the window will tell
  const auto unsupported = window::unsupported_depth(SDL_BITSPERPIXEL(mode.format),
                                                     SDL_ISPIXELFORMAT_INDEXED(mode.format));
  if (unsupported) throw std::runtime_error(*unsupported);
}

// The screens as SDL found them when it started, and the work area of each as the window
// manager has it now (a round trip each).
std::vector<window::Screen> screens() {
  std::vector<window::Screen> found;
  const int count = SDL_GetNumVideoDisplays();
  for (int display = 0; display < count; ++display) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(display, &bounds) != 0) continue;
    SDL_Rect usable = bounds;
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) usable = bounds;
    found.push_back(
        {{bounds.x, bounds.y, bounds.w, bounds.h}, {usable.x, usable.y, usable.w, usable.h}});
  }
  return found;
}

void set_refresh_rate(window::PresentPacing& pacing, Uint32 window_id) {
  SDL_DisplayMode mode{};
  const bool known = SDL_GetWindowDisplayMode(SDL_GetWindowFromID(window_id), &mode) == 0;
  pacing.set_refresh_rate(known ? mode.refresh_rate : 0);
}

// The sooner of two waits, kNoTimeout (-1) being the longest.
int earlier_timeout(int a_ms, int b_ms) {
  if (a_ms < 0) return b_ms;
  if (b_ms < 0) return a_ms;
  return std::min(a_ms, b_ms);
}

}  // namespace

SdlMachine::SdlMachine(const window::WindowStart& wanted) : icon_(wanted.icon) {
  // SDL's start waits for the X server's first answer, which one that is stopped never gives.
  // Until the program runs to take it, a stop is the deadline's, as if the program had ended.
  start_deadline_.emplace(posix::StartDeadline::Ends{
      .timeout = kDisplayAnswerTimeout,
      .status = kNoDisplayStatus,
      .line = "zarn: " +
              window::unanswered_display(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY")),
      .stop_timeout = kEndTimeout,
      .stop_status = kStoppedStatus});
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw SdlError("cannot start SDL");
  try {
    require_display();
    end_when_display_lost();
    require_depth();
  } catch (...) {
    SDL_Quit();
    throw;
  }
  trace_.sdl_started();
  placement_ = window::placement_on(wanted.placement, screens());
}

SdlMachine::~SdlMachine() {
  pads_.close();
  if (audio_.close_audio()) {
    SDL_Quit();
  } else {
    // SDL's audio is held up in a sound server: quitting it would wait for that server.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
}

void SdlMachine::handle_key_down(const SDL_KeyboardEvent& key, Presenter& presenter) {
  const SDL_Keysym& symbol = key.keysym;
  const keys::KeyMeaning meaning = keystrokes_.key_down(symbol.scancode, symbol.sym, symbol.mod);
  switch (meaning.kind) {
    case keys::KeyMeaning::Kind::fullscreen_toggle:
      if (key.repeat == 0) presenter.toggle_fullscreen();
      return;
    case keys::KeyMeaning::Kind::pc_key:
      trace_.key(key.timestamp);
      keyboard_.push(*meaning.event);
      return;
    case keys::KeyMeaning::Kind::text:  // its character comes as text input
    case keys::KeyMeaning::Kind::nothing:
      return;
  }
}

void SdlMachine::handle_text_input(const SDL_TextInputEvent& text) {
  const std::vector<pc::KeyEvent> events = keystrokes_.text_input(text.text);
  if (events.empty()) return;
  trace_.key(text.timestamp);
  for (const pc::KeyEvent event : events) keyboard_.push(event);
}

// What the main thread keeps while run() runs.
struct SdlMachine::Loop {
  Loop(const window::WindowPlacement& placement, const window::WindowIcon& icon)
      : presenter(placement, icon) {}

  Presenter presenter;
  pc::Frame frame;
  // Made once the first frame shows, as the program thread's wake-ups begin.
  std::optional<EventWait> events;
  window::PresentPacing pacing;
  bool redraw = false;
  // The pads' devices and the folder they appear in, once the pads have started.
  std::optional<posix::PadWake> pad_wake;
  bool pads_tried = false;
};

// The program on its thread, and what it leaves.
struct SdlMachine::ProgramRun {
  std::thread thread;
  std::atomic<bool> finished = false;
  int status = 0;
  // What ended the program instead of a status (out of memory), thrown again on this thread.
  std::exception_ptr failure;
};

int SdlMachine::run(const ProgramMain& program) {
  Loop loop(placement_, icon_);
  trace_.window_made();
  present_first_frame(loop);
  start_after_first_frame(loop);
  ProgramRun ran;
  ran.thread = start_program(program, ran, loop);
  // However this function is left (the main thread out of memory, say), the program has ended.
  const threaded::StopAndJoin program_end{ran.thread, stop_};

  // The start-up display's fill sent no pixels: the program's first picture goes out at once.
  set_refresh_rate(loop.pacing, loop.presenter.window_id());
  while (!ran.finished) {
    const auto now = window::PresentPacing::SteadyClock::now();
    if (present_if_due(loop, now)) start_late_parts(loop);
    wait_for_events(loop, now);
    dispatch_events(loop);
  }
  ran.thread.join();
  window_left_ = loop.presenter.placement();
  video_.set_change_listener({});
  if (ran.failure) std::rethrow_exception(ran.failure);
  return ran.status;
}

// The start-up display, before anything else: the player sees the window at once.
void SdlMachine::present_first_frame(Loop& loop) {
  const auto first_taken = trace_.before_take();
  loop.frame = video_.snapshot();
  video_.take_if_changed(loop.frame);
  loop.presenter.present(loop.frame);
  trace_.presented(first_taken);
}

// The window shows: the start's deadline is over, and the main thread need no longer be alone.
void SdlMachine::start_after_first_frame(Loop& loop) {
  start_deadline_.reset();
  signals_.emplace(signal_handlers(keyboard_, stop_));
  SDL_StartTextInput();
  EventWait& events = loop.events.emplace(loop.presenter.window());
  video_.set_change_listener([this, &events] {
    trace_.change();
    events.wake();
  });
}

std::thread SdlMachine::start_program(const ProgramMain& program, ProgramRun& ran, Loop& loop) {
  EventWait& events = *loop.events;
  return threaded::start_thread([this, &program, &ran, &events] {
    try {
      ran.status = program(*this);
    } catch (...) {
      ran.failure = std::current_exception();
    }
    try {
      end_deadline_.arm(kEndTimeout, ran.failure ? 1 : ran.status);
    } catch (const std::system_error&) {
      // No thread left to bound the end with (a memory limit): the end goes on unbounded, as a
      // display that answers ends it anyway.
    } catch (const std::bad_alloc&) {
      // Nor the memory to say so.
    }
    ran.finished = true;
    events.wake();
  });
}

// At most one present a refresh, of the rows changed since the last, or of all after a window
// event. True when it presented.
bool SdlMachine::present_if_due(Loop& loop, window::PresentPacing::SteadyClock::time_point now) {
  if (!loop.pacing.may_present(now)) return false;
  const auto taking = trace_.before_take();
  pc::CanvasRows changed_rows = pc::kAllCanvasRows;
  const bool changed = video_.take_if_changed(loop.frame, &changed_rows);
  if (!changed && !loop.redraw) return false;
  loop.presenter.present(loop.frame, loop.redraw ? pc::kAllCanvasRows : changed_rows);
  loop.pacing.presented(now);
  trace_.presented(taking);
  loop.redraw = false;
  return true;
}

// After a present: the audio keeper, and after the first frame, which so does not wait for
// the input devices, the pads.
void SdlMachine::start_late_parts(Loop& loop) {
  audio_.start_keeper_once();
  if (loop.pads_tried) return;
  loop.pads_tried = true;
  if (pads_.start()) {
    loop.pad_wake.emplace();
    loop.events->also_wait_on(loop.pad_wake->descriptors());
  }
}

void SdlMachine::wait_for_events(Loop& loop, window::PresentPacing::SteadyClock::time_point now) {
  // While presents are held back, a change may be waiting: look again when one may happen.
  const auto hold_ms = loop.pacing.wait_from(now);
  int timeout_ms = hold_ms.count() > 0 ? static_cast<int>(hold_ms.count()) : EventWait::kNoTimeout;
  if (loop.pad_wake) timeout_ms = earlier_timeout(timeout_ms, loop.pad_wake->ms_until_look(now));
  loop.events->wait(timeout_ms);
  if (loop.pad_wake) loop.pad_wake->take(window::PresentPacing::SteadyClock::now());
}

void SdlMachine::dispatch_events(Loop& loop) {
  bool pads_changed = false;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) pads_changed = dispatch(event, loop) || pads_changed;
  if (pads_changed && loop.pad_wake) {
    loop.pad_wake->follow(pads_.device_paths());
    loop.events->also_wait_on(loop.pad_wake->descriptors());
  }
}

// True when a pad came or went.
bool SdlMachine::dispatch(const SDL_Event& event, Loop& loop) {
  switch (event.type) {
    case SDL_QUIT:
      stop_.request();
      return false;
    case SDL_WINDOWEVENT:
      loop.presenter.note_window_event(event.window);
      if (event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
        set_refresh_rate(loop.pacing, loop.presenter.window_id());
      }
      loop.redraw = true;
      return false;
    case SDL_KEYDOWN:
      handle_key_down(event.key, loop.presenter);
      return false;
    case SDL_TEXTINPUT:
      handle_text_input(event.text);
      return false;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
      pads_.handle(event);
      return true;
    default:
      pads_.handle(event);
      return false;
  }
}

}  // namespace zarn::machines::sdl
