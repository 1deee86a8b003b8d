#pragma once

#include <cstdint>
#include <string>

namespace zarn::machines::posix {

// What a file named from outside must be to be taken.
enum class FileKind {
  regular,       // a file on a disk, which a read or a write never holds up
  input_device,  // a node of the kernel's input devices (/dev/input/event*, js*)
};

// A file opened only where the open takes no wait, and taken only where it is of the kind
// wanted: the open of a FIFO nobody has open on the other side waits for ever, a serial line
// for its carrier, and anything but the kind wanted may hold up each read or write after it.
struct OpenedAtOnce {
  int fd = -1;            // non-blocking, closed on exec; the caller's to close; -1 if refused
  std::string cause;      // why it was refused, in a few words
  std::int64_t size = 0;  // of a regular file, when it was opened
};

// `flags` are open()'s access and creation flags (O_RDONLY, O_WRONLY | O_CREAT | O_TRUNC);
// a file created has mode 0666 less the umask.
OpenedAtOnce open_at_once(const char* path, int flags, FileKind kind);

}  // namespace zarn::machines::posix
