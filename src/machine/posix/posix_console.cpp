/*
 * Byte-wise console input and output on the standard streams, retrying calls that a signal
 * interrupts. Whether each stream is redirected is settled once, at construction.
 */
#include "machine/posix/posix_console.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zarn::machine::posix {

bool is_redirected(int file_descriptor) {
  struct stat status {};
  // A descriptor that cannot be examined, such as a closed one, counts as the console.
  if (fstat(file_descriptor, &status) != 0) return false;
  return S_ISREG(status.st_mode) || S_ISFIFO(status.st_mode);
}

PosixConsole::PosixConsole()
    : stdin_is_console_(!is_redirected(STDIN_FILENO)),
      stdout_is_console_(!is_redirected(STDOUT_FILENO)) {}

std::optional<std::uint8_t> PosixConsole::read_stdin() {
  unsigned char byte = 0;
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, &byte, 1);
    if (got == 1) return byte;
    if (got < 0 && errno == EINTR) continue;
    // End of input and a read error both end here.
    return std::nullopt;
  }
}

bool PosixConsole::stdin_ready() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  // The zero timeout makes this a pure check; a hang-up counts as ready too.
  return poll(&input, 1, 0) > 0;
}

void PosixConsole::write_stdout(std::uint8_t byte) {
  const auto c = static_cast<char>(byte);
  while (write(STDOUT_FILENO, &c, 1) < 0 && errno == EINTR) {
  }
}

}  // namespace zarn::machine::posix
