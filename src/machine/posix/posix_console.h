#pragma once

#include "machine/machine.h"

namespace zarn::machine::posix {

// A standard stream counts as redirected when it is a regular file or a pipe; a terminal, or any
// other character device (such as /dev/null from a desktop launcher), counts as the console.
bool is_redirected(int file_descriptor);

class PosixConsole final : public Console {
 public:
  PosixConsole();

  bool stdin_is_console() const override { return stdin_is_console_; }
  bool stdout_is_console() const override { return stdout_is_console_; }
  std::optional<std::uint8_t> read_stdin() override;
  bool stdin_ready() override;
  void write_stdout(std::uint8_t byte) override;

 private:
  bool stdin_is_console_;
  bool stdout_is_console_;
};

}  // namespace zarn::machine::posix
