#pragma once

#include <unistd.h>

#include "machines/posix/wake_fd.h"
#include "machines/threaded/stop_signal.h"
#include "pc/machine.h"

namespace zarn::machines::posix {

// A standard stream counts as redirected when it is a regular file or a pipe; a terminal, or any
// other character device (such as /dev/null from a desktop launcher), counts as the console.
bool is_redirected(int file_descriptor);

// The process's standard input and output. A read or write that has to wait ends with
// ShutdownRequested on the stop; a read ends on it even while bytes keep coming, so that a flood
// of input cannot hold the stop up. A write that fails (a closed pipe, a full disk) is said once
// on standard error, and later writes are dropped: the report is lost, the exit status is not.
class PosixConsole final : public pc::Console {
 public:
  explicit PosixConsole(const threaded::StopSignal& stop, int input_fd = STDIN_FILENO,
                        int output_fd = STDOUT_FILENO);

  bool stdin_is_console() const override { return stdin_is_console_; }
  bool stdout_is_console() const override { return stdout_is_console_; }
  std::optional<std::uint8_t> read_stdin() override;
  bool stdin_ready() override;
  void write_stdout(std::uint8_t byte) override;

 private:
  struct Readiness {
    bool descriptor;  // ready, at its end or failed: the read or write will tell which
    bool stopped;
  };
  // Waits until `fd` is ready for `events` or the stop is requested.
  Readiness wait_for(int fd, short events) const;
  void report_write_failure(int error);

  int input_fd_;
  int output_fd_;
  bool stdin_is_console_;
  bool stdout_is_console_;
  bool output_failed_ = false;
  WakeFd stopped_;
  threaded::StopSignal::Callback wake_on_stop_;  // after stopped_, which it signals
};

}  // namespace zarn::machines::posix
