/*
 * Runs the program on a second thread while the thread that called run owns the window and its
 * events. The first change to the picture since the last take, or the program's return, pushes a
 * wake event, so the loop can block until there is work. Keys go the other way, from SDL events
 * into the buffer the program reads. A quit event only requests a stop; the loop goes on until the
 * program has returned.
 */
#include "machine/sdl/sdl_machine.h"

#include <atomic>
#include <thread>

#include "machine/sdl/key_translation.h"
#include "machine/sdl/presenter.h"
#include "machine/sdl/sdl_error.h"

namespace zarn::machine::sdl {

namespace {

// Ctrl-C in the starting terminal is the break key; SIGTERM and SIGHUP close the window.
posix::SignalWatcher::Handlers signal_handlers(TypeAheadBuffer& keyboard) {
  return {.interrupt = [&keyboard] { keyboard.push(KeyEvent::break_key()); },
          .terminate =
              [] {
                // Posted as an event, so that the stop runs in the event loop, just as when the
                // window is closed.
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
              }};
}

}  // namespace

SdlMachine::SdlMachine() : signals_(signal_handlers(keyboard_)) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw SdlError("cannot start SDL");
  wake_event_ = SDL_RegisterEvents(1);
  if (wake_event_ == static_cast<Uint32>(-1)) throw SdlError("cannot register an SDL event");
  trace_.sdl_started();
}

// Members are destroyed only after this body, so without the explicit close the audio would
// outlive SDL_Quit.
SdlMachine::~SdlMachine() {
  audio_.close_audio();
  SDL_Quit();
}

void SdlMachine::handle_key_down(const SDL_KeyboardEvent& key, Presenter& presenter) {
  const SDL_Keysym& symbol = key.keysym;
  if (is_fullscreen_toggle(symbol.scancode, symbol.mod)) {
    // Auto-repeat is swallowed, or holding the key would flip the window back and forth.
    if (key.repeat == 0) presenter.toggle_fullscreen();
    return;
  }
  // These keys arrive again as SDL_TEXTINPUT; pushing them here too would type them twice.
  if (key_down_is_text(symbol.scancode, symbol.sym, symbol.mod)) return;
  if (const auto event = translate_key_down(symbol.scancode, symbol.sym, symbol.mod)) {
    trace_.key(key.timestamp);
    keyboard_.push(*event);
  }
}

void SdlMachine::handle_text_input(const SDL_TextInputEvent& text) {
  // With Ctrl or the left Alt held, the key-down has already given the key.
  if ((SDL_GetModState() & (KMOD_CTRL | KMOD_LALT)) != 0) return;
  trace_.key(text.timestamp);
  for (const KeyEvent event : translate_text_input(text.text)) keyboard_.push(event);
}

void SdlMachine::request_stop() {
  stop_.request();
  keyboard_.close();
  audio_.shut_down();
}

int SdlMachine::run(const ProgramMain& program) {
  Presenter presenter;
  trace_.renderer(SDL_GetWindowFromID(presenter.window_id()));
  SDL_StartTextInput();
  const Uint32 wake_event = wake_event_;
  auto wake = [wake_event] {
    SDL_Event event{};
    event.type = wake_event;
    SDL_PushEvent(&event);
  };
  video_.set_change_listener([this, wake] {
    trace_.change();
    wake();
  });

  std::atomic<bool> finished = false;
  int status = 0;
  std::thread program_thread([&] {
    // The status needs no atomic: it is read only after the join. The flag is set before the wake,
    // so the woken loop sees it.
    status = program(*this);
    finished = true;
    wake();
  });

  Frame frame = video_.snapshot();
  bool redraw = true;
  while (!finished) {
    const auto taking = trace_.before_take();
    const bool changed = video_.take_if_changed(frame);
    if (changed || redraw) {
      presenter.present(frame);
      trace_.presented(taking);
      redraw = false;
      audio_.open_audio();
    }
    SDL_Event event;
    if (SDL_WaitEvent(&event) == 0) continue;
    // Empties the queue before presenting again, so a burst of resize events costs one redraw.
    do {
      switch (event.type) {
        case SDL_QUIT:
          request_stop();
          break;
        case SDL_WINDOWEVENT:
          redraw = true;
          break;
        case SDL_KEYDOWN:
          handle_key_down(event.key, presenter);
          break;
        case SDL_TEXTINPUT:
          handle_text_input(event.text);
          break;
        default:
          break;
      }
    } while (SDL_PollEvent(&event) != 0);
  }
  program_thread.join();
  video_.set_change_listener({});
  return status;
}

}  // namespace zarn::machine::sdl
