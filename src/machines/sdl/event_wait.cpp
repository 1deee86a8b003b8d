/*
 * Puts the calling thread to sleep until input, a wake-up or a timeout, by one of two routes that
 * the constructor picks once. For a window with an X11 display, x_ and wake_fd_ are set together,
 * and wait() and wake() meet at that descriptor. Otherwise both stay unset, and the two methods
 * meet in SDL's event queue through a registered event type.
 */
#include "machines/sdl/event_wait.h"

#include <SDL_syswm.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>
#include <vector>

#include "machines/sdl/sdl_error.h"
#include "machines/sdl/x11_window.h"

namespace zarn::machines::sdl {

struct EventWait::XConnection {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = nullptr;
#endif
};

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
Display* x_display_of(SDL_Window* window) {
  const auto x = x11_window(window);
  return x ? x->display : nullptr;
}
#endif

}  // namespace

EventWait::EventWait(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (Display* display = x_display_of(window); display != nullptr) {
    // Non-blocking, so that the read in wait() returns at once when input or the timeout ended the
    // poll and the counter is zero.
    wake_fd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake_fd_ < 0) {
      throw std::system_error(errno, std::generic_category(), "cannot make an eventfd");
    }
    x_ = std::make_unique<XConnection>();
    x_->display = display;
    return;
  }
#else
  (void)window;
#endif
  wake_event_ = SDL_RegisterEvents(1);
  if (wake_event_ == static_cast<Uint32>(-1)) throw SdlError("cannot register an SDL event");
}

EventWait::~EventWait() {
  if (wake_fd_ >= 0) close(wake_fd_);
}

void EventWait::wake() {
  if (wake_fd_ >= 0) {
    const std::uint64_t one = 1;
    // Only a counter at its maximum refuses, and that is readable already.
    while (write(wake_fd_, &one, sizeof one) < 0 && errno == EINTR) {
    }
    return;
  }
  SDL_Event event{};
  event.type = wake_event_;
  SDL_PushEvent(&event);
}

void EventWait::wait(int timeout_ms) {
  if (!x_) {
    if (timeout_ms == kNoTimeout) {
      // The null pointer leaves the event in SDL's queue for the caller to poll.
      SDL_WaitEvent(nullptr);
    } else {
      SDL_WaitEventTimeout(nullptr, timeout_ms);
    }
    return;
  }
#if defined(SDL_VIDEO_DRIVER_X11)
  // Sends what is still buffered and counts the events Xlib has already read: those left the
  // connection, which would not wake the poll for them.
  const bool queued = SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE ||
                      XEventsQueued(x_->display, QueuedAfterFlush) > 0;
  std::vector<pollfd> waited{{ConnectionNumber(x_->display), POLLIN, 0}, {wake_fd_, POLLIN, 0}};
  for (const int fd : more_fds_) waited.push_back({fd, POLLIN, 0});
  if (!queued) poll(waited.data(), waited.size(), timeout_ms);
  std::uint64_t wakes = 0;
  // One read takes the whole counter and resets it, so three calls of wake() before it end one
  // wait, not three. Without it the descriptor would stay readable and no later poll would sleep.
  [[maybe_unused]] const ssize_t taken = read(wake_fd_, &wakes, sizeof wakes);
#endif
}

}  // namespace zarn::machines::sdl
