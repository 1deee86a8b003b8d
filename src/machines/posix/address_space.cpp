#include "machines/posix/address_space.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>

namespace zarn::machines::posix {

namespace {

constexpr std::uint64_t kKilobyte = 1024;
// Where the C library does not tell its default: the usual ulimit -s.
constexpr std::uint64_t kFallbackThreadStack = 8 * kKilobyte * kKilobyte;

// What the process has mapped, from the "VmSize:   1234 kB" line of /proc/self/status.
std::optional<std::uint64_t> address_space_used() {
  const int file = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (file < 0) return std::nullopt;
  // The file is a few kilobytes; VmSize comes in its first twenty lines.
  std::array<char, 4096> text{};
  const ssize_t length = read(file, text.data(), text.size() - 1);
  close(file);
  if (length <= 0) return std::nullopt;
  const char* line = std::strstr(text.data(), "\nVmSize:");
  if (line == nullptr) return std::nullopt;
  char* end = nullptr;
  const unsigned long long kilobytes = std::strtoull(line + std::strlen("\nVmSize:"), &end, 10);
  if (end == line + std::strlen("\nVmSize:")) return std::nullopt;
  return kilobytes * kKilobyte;
}

}  // namespace

std::optional<std::uint64_t> address_space_left() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
  const auto used = address_space_used();
  if (!used) return std::nullopt;
  return limit.rlim_cur > *used ? limit.rlim_cur - *used : 0;
}

std::uint64_t default_thread_stack() {
  pthread_attr_t attributes;
  if (pthread_getattr_default_np(&attributes) != 0) return kFallbackThreadStack;
  std::size_t size = 0;
  const bool known = pthread_attr_getstacksize(&attributes, &size) == 0;
  pthread_attr_destroy(&attributes);
  return known ? size : kFallbackThreadStack;
}

}  // namespace zarn::machines::posix
