#include "machine/sdl/sdl_machine.h"

#include <atomic>
#include <thread>

#include "machine/sdl/presenter.h"
#include "machine/sdl/sdl_error.h"

namespace zarn::machine::sdl {

SdlMachine::SdlMachine() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw SdlError("cannot start SDL");
  wake_event_ = SDL_RegisterEvents(1);
  if (wake_event_ == static_cast<Uint32>(-1)) throw SdlError("cannot register an SDL event");
}

SdlMachine::~SdlMachine() {
  audio_.close_audio();
  SDL_Quit();
}

void SdlMachine::request_stop() {
  stop_.request();
  keyboard_.close();
  audio_.shut_down();
}

int SdlMachine::run(const ProgramMain& program) {
  Presenter presenter;
  const Uint32 wake_event = wake_event_;
  auto wake = [wake_event] {
    SDL_Event event{};
    event.type = wake_event;
    SDL_PushEvent(&event);
  };
  video_.set_change_listener(wake);

  std::atomic<bool> finished = false;
  int status = 0;
  std::thread program_thread([&] {
    status = program(*this);
    finished = true;
    wake();
  });

  Frame frame = video_.snapshot();
  bool redraw = true;
  while (!finished) {
    const bool changed = video_.take_if_changed(frame);
    if (changed || redraw) {
      presenter.present(frame);
      redraw = false;
    }
    SDL_Event event;
    if (SDL_WaitEvent(&event) == 0) continue;
    do {
      switch (event.type) {
        case SDL_QUIT:
          request_stop();
          break;
        case SDL_WINDOWEVENT:
          redraw = true;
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
