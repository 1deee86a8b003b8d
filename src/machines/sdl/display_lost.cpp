#include "machines/sdl/display_lost.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <string_view>

namespace zarn::machines::sdl {

namespace {

// Xlib ends the process itself should the handler return; the other threads may hold any lock,
// so nothing here takes one.
[[noreturn]] int end_game(Display* /*display*/) {
  constexpr std::string_view kLine = "zarn: the display closed\n";
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kLine.data(), kLine.size());
  _exit(1);
}

}  // namespace

void end_when_display_lost() {
  XSetIOErrorHandler(&end_game);
}

}  // namespace zarn::machines::sdl
