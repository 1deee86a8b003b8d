/*
 * Moves single bytes through two descriptors so that a requested stop can break a wait. Each read
 * or write first goes through wait_for(), which polls its descriptor beside stopped_, signalled by
 * the stop's callback. The call is then tried, and the whole round starts over on EINTR or EAGAIN.
 * A stop surfaces as ShutdownRequested, thrown in the thread that was reading or writing.
 */
#include "machines/posix/posix_console.h"

#include <poll.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdio>

#include "base/error_text.h"

namespace zarn::machines::posix {

bool is_redirected(int file_descriptor) {
  struct stat status {};
  // A descriptor that cannot be examined, such as a closed one, counts as the console.
  if (fstat(file_descriptor, &status) != 0) return false;
  return S_ISREG(status.st_mode) || S_ISFIFO(status.st_mode);
}

PosixConsole::PosixConsole(const threaded::StopSignal& stop, int input_fd, int output_fd)
    : input_fd_(input_fd),
      output_fd_(output_fd),
      stdin_is_console_(!is_redirected(input_fd)),
      stdout_is_console_(!is_redirected(output_fd)),
      wake_on_stop_(stop.token(), [this] { stopped_.signal(); }) {}

PosixConsole::Readiness PosixConsole::wait_for(int fd, short events) const {
  std::array<pollfd, 2> watched{{{fd, events, 0}, {stopped_.fd(), POLLIN, 0}}};
  for (;;) {
    if (poll(watched.data(), watched.size(), -1) < 0) {
      if (errno == EINTR) continue;
      // Any other failure of poll is passed off as ready, so that the read or write after it meets
      // the error itself.
      return {.descriptor = true, .stopped = false};
    }
    return {.descriptor = watched[0].revents != 0, .stopped = watched[1].revents != 0};
  }
}

std::optional<std::uint8_t> PosixConsole::read_stdin() {
  for (;;) {
    if (wait_for(input_fd_, POLLIN).stopped) throw pc::ShutdownRequested{};
    unsigned char byte = 0;
    const ssize_t got = read(input_fd_, &byte, 1);
    if (got == 1) return byte;
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    // End of input and a failed read look alike to the caller: no byte.
    return std::nullopt;
  }
}

bool PosixConsole::stdin_ready() {
  pollfd input{input_fd_, POLLIN, 0};
  // End of input counts as ready too, since read_stdin() would then return without waiting.
  return poll(&input, 1, 0) > 0;
}

void PosixConsole::write_stdout(std::uint8_t byte) {
  if (output_failed_) return;
  const auto c = static_cast<char>(byte);
  for (;;) {
    // Only a write that would wait gives way to the stop: a report ready to go is written.
    if (!wait_for(output_fd_, POLLOUT).descriptor) throw pc::ShutdownRequested{};
    const ssize_t put = write(output_fd_, &c, 1);
    if (put == 1) return;
    if (put < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    // A write that returns 0 sets no errno, so EIO is reported for it.
    report_write_failure(put < 0 ? errno : EIO);
    return;
  }
}

void PosixConsole::report_write_failure(int error) {
  output_failed_ = true;
  std::fprintf(stderr, "zarn: cannot write to standard output: %s\n",
               base::error_text(error).c_str());
}

}  // namespace zarn::machines::posix
