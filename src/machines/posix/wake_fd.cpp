#include "machines/posix/wake_fd.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace zarn::machines::posix {

WakeFd::WakeFd() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "cannot make an eventfd");
}

WakeFd::~WakeFd() {
  close(fd_);
}

void WakeFd::signal() const {
  const std::uint64_t one = 1;
  // Only a counter at its maximum refuses, and that is readable already.
  while (write(fd_, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

}  // namespace zarn::machines::posix
