/*
 * Gathers the descriptors that become readable when a followed pad sends input or a device node
 * appears, and turns the latter into timed looks. The results of descriptors() and ms_until_look()
 * suit a poll, after which take() empties what was readable and sets the looks. Since follow()
 * closes and opens devices, a list of descriptors got before it is out of date. Nothing here
 * locks, so calls must not overlap.
 */
#include "machines/posix/pad_wake.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <array>

namespace zarn::machines::posix {

namespace {

// When to look at SDL's devices after one appears: SDL takes it once its permissions are set,
// which the system does a moment after the device appears.
constexpr std::array<std::chrono::milliseconds, 3> kLooksAfterNewDevice{
    std::chrono::milliseconds(100), std::chrono::milliseconds(500),
    std::chrono::milliseconds(2000)};

// Needs a non-blocking descriptor: the loop ends when a read of the emptied queue fails.
void drain(int fd) {
  std::array<char, 4096> buffer{};
  while (read(fd, buffer.data(), buffer.size()) > 0) {
  }
}

}  // namespace

PadWake::PadWake(const char* devices_folder) {
  folder_fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (folder_fd_ < 0) return;
  if (inotify_add_watch(folder_fd_, devices_folder, IN_CREATE | IN_ATTRIB) < 0) {
    close(folder_fd_);
    folder_fd_ = -1;
  }
}

PadWake::~PadWake() {
  if (folder_fd_ >= 0) close(folder_fd_);
  for (const Device& device : devices_) {
    if (device.fd >= 0) close(device.fd);
  }
}

void PadWake::follow(const std::vector<const char*>& paths) {
  std::vector<Device> kept;
  for (Device& device : devices_) {
    const bool wanted = std::any_of(paths.begin(), paths.end(),
                                    [&device](const char* path) { return device.path == path; });
    if (wanted) {
      // The copy shares the descriptor, as Device closes nothing itself; each old entry must be
      // either kept or closed here.
      kept.push_back(device);
    } else if (device.fd >= 0) {
      close(device.fd);
    }
  }
  for (const char* path : paths) {
    const bool known = std::any_of(kept.begin(), kept.end(),
                                   [path](const Device& device) { return device.path == path; });
    // A failed open is stored as -1, so the path counts as known and is not tried again until a
    // call of follow() leaves it out.
    if (!known) kept.push_back({path, open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC)});
  }
  devices_ = std::move(kept);
}

std::vector<int> PadWake::descriptors() const {
  std::vector<int> fds;
  if (folder_fd_ >= 0) fds.push_back(folder_fd_);
  for (const Device& device : devices_) {
    if (device.fd >= 0) fds.push_back(device.fd);
  }
  return fds;
}

void PadWake::take(Clock::time_point now) {
  for (const Device& device : devices_) {
    if (device.fd >= 0) drain(device.fd);
  }
  if (folder_fd_ < 0) return;
  std::array<char, 4096> buffer{};
  bool appeared = false;
  while (read(folder_fd_, buffer.data(), buffer.size()) > 0) appeared = true;
  if (!appeared) return;
  // Later events start the looks over: taken at 0 ms and again at 300 ms, they leave looks at 400,
  // 800 and 2300 ms.
  looks_.clear();
  for (const auto after : kLooksAfterNewDevice) looks_.push_back(now + after);
}

int PadWake::ms_until_look(Clock::time_point now) {
  std::erase_if(looks_, [now](Clock::time_point look) { return look <= now; });
  if (looks_.empty()) return -1;
  const auto next = *std::min_element(looks_.begin(), looks_.end());
  // Rounded up, so that a wait of this length does not end just before the look: 99.2 ms gives
  // 100.
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - now);
  return static_cast<int>(wait.count());
}

}  // namespace zarn::machines::posix
