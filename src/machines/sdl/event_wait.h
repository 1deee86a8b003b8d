#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

namespace zarn::machines::sdl {

// The main thread's wait for its next work: an event from the display server, or a wake-up from
// another thread (a change of the picture, the program's end). On X11 the wake-up is a
// descriptor of our own, polled beside the server's connection, so that it never travels through
// a server that may not answer, as SDL's own wake-up (a message sent through the server) does;
// elsewhere it is SDL's wait, woken by an event of ours in SDL's queue.
class EventWait {
 public:
  static constexpr int kNoTimeout = -1;

  // The window's connection to its display is the one waited on.
  explicit EventWait(SDL_Window* window);
  EventWait(const EventWait&) = delete;
  EventWait& operator=(const EventWait&) = delete;
  ~EventWait();

  // From any thread: the next wait, or the one under way, returns.
  void wake();
  // Main thread: returns once SDL may have an event to poll or wake() was called since the last
  // return, or after `timeout_ms` (kNoTimeout: none).
  void wait(int timeout_ms);
  // Main thread: more descriptors whose input ends a wait on X11 (the pads' devices), the same
  // until changed.
  void also_wait_on(std::vector<int> fds) { more_fds_ = std::move(fds); }

 private:
  struct XConnection;

  std::unique_ptr<XConnection> x_;  // null where SDL's wait is used
  int wake_fd_ = -1;                // on X11
  Uint32 wake_event_ = 0;           // elsewhere
  std::vector<int> more_fds_;
};

}  // namespace zarn::machines::sdl
