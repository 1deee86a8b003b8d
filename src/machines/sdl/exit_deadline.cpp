#include "machines/sdl/exit_deadline.h"

#include <unistd.h>

namespace zarn::machines::sdl {

ExitDeadline::~ExitDeadline() {
  cancel();
  if (thread_.joinable()) thread_.join();
}

void ExitDeadline::arm(std::chrono::milliseconds timeout, int status, std::string line) {
  if (thread_.joinable()) return;
  thread_ = std::thread(
      [this, timeout, status, line = std::move(line)] { wait_out(timeout, status, line); });
}

void ExitDeadline::cancel() {
  {
    std::scoped_lock lock(mutex_);
    cancelled_ = true;
  }
  cancelled_changed_.notify_all();
}

void ExitDeadline::wait_out(std::chrono::milliseconds timeout, int status,
                            const std::string& line) {
  std::unique_lock lock(mutex_);
  if (cancelled_changed_.wait_for(lock, timeout, [this] { return cancelled_; })) return;
  // Straight to the descriptor, and no stream flushed: a stuck thread may hold a stream's lock.
  // The program writes its standard streams without a buffer; a trace loses its last lines.
  if (!line.empty()) {
    const std::string text = line + '\n';
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, text.data(), text.size());
  }
  _exit(status);
}

}  // namespace zarn::machines::sdl
