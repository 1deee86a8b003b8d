#include "machines/posix/exit_deadline.h"

#include <unistd.h>

#include <algorithm>

#include "machines/threaded/thread_start.h"

namespace zarn::machines::posix {

ExitDeadline::~ExitDeadline() {
  cancel();
  if (thread_.joinable()) thread_.join();
}

void ExitDeadline::arm(std::chrono::milliseconds timeout, int status, std::string line) {
  std::scoped_lock lock(mutex_);
  if (thread_.joinable()) return;
  deadline_ = SteadyClock::now() + timeout;
  status_ = status;
  line_ = std::move(line);
  thread_ = threaded::start_thread([this] { wait_out(); });
}

void ExitDeadline::hasten(std::chrono::milliseconds timeout, int status) {
  {
    std::scoped_lock lock(mutex_);
    if (!thread_.joinable() || cancelled_) return;
    deadline_ = std::min(deadline_, SteadyClock::now() + timeout);
    status_ = status;
    line_.clear();
  }
  changed_.notify_all();
}

void ExitDeadline::cancel() {
  {
    std::scoped_lock lock(mutex_);
    cancelled_ = true;
  }
  changed_.notify_all();
}

void ExitDeadline::wait_out() {
  std::unique_lock lock(mutex_);
  while (!cancelled_ && SteadyClock::now() < deadline_) changed_.wait_until(lock, deadline_);
  if (cancelled_) return;
  // Straight to the descriptor, and no stream flushed: a stuck thread may hold a stream's lock.
  // The program writes its standard streams without a buffer; a trace loses its last lines.
  if (!line_.empty()) {
    const std::string text = line_ + '\n';
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, text.data(), text.size());
  }
  _exit(status_);
}

}  // namespace zarn::machines::posix
