#include "machines/posix/file_at_once.h"

#include <fcntl.h>
#include <linux/major.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>

#include "base/error_text.h"

namespace zarn::machines::posix {

namespace {

const char* wrong_kind(const struct stat& status, FileKind kind) {
  switch (kind) {
    case FileKind::regular:
      return S_ISREG(status.st_mode) ? nullptr : "not a regular file";
    case FileKind::input_device:
      return S_ISCHR(status.st_mode) && major(status.st_rdev) == INPUT_MAJOR
                 ? nullptr
                 : "not an input device";
  }
  return "not a file of the kind wanted";
}

}  // namespace

OpenedAtOnce open_at_once(const char* path, int flags, FileKind kind) {
  // What is there is looked at before it is opened: the open of a device may do something (a
  // terminal's, a watchdog's), and that of a FIFO waits for the other side.
  struct stat status {};
  if (stat(path, &status) == 0) {
    if (const char* cause = wrong_kind(status, kind)) return {.cause = cause};
  } else if (errno != ENOENT || (flags & O_CREAT) == 0) {
    return {.cause = base::error_text(errno)};
  }
  // Non-blocking all the same, should the path be swapped meanwhile: the signals' watcher
  // cannot end a thread blocked in an open.
  const int fd = open(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return {.cause = base::error_text(errno)};
  const char* cause = fstat(fd, &status) == 0 ? wrong_kind(status, kind) : "cannot be looked at";
  if (cause != nullptr) {
    close(fd);
    return {.cause = cause};
  }
  return {.fd = fd, .cause = {}, .size = S_ISREG(status.st_mode) ? status.st_size : 0};
}

}  // namespace zarn::machines::posix
