#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace zarn::machines::posix {

// What wakes the main thread for the pads, which SDL reads only when its events are pumped:
// the input devices of the pads that play, opened a second time (each open file of an input
// device gets every event), and the folder of input devices, where a pad plugged in appears.
// Nothing ticks: with pads idle, nothing is readable and the main thread sleeps.
class PadWake {
 public:
  using Clock = std::chrono::steady_clock;

  // Watches `devices_folder` for new devices (none if it cannot).
  explicit PadWake(const char* devices_folder = "/dev/input");
  PadWake(const PadWake&) = delete;
  PadWake& operator=(const PadWake&) = delete;
  ~PadWake();

  // The devices of the pads that play now.
  void follow(const std::vector<const char*>& paths);
  // The descriptors to wait on.
  std::vector<int> descriptors() const;
  // After a wait: takes what woke it. A new device in the folder asks for a few looks at SDL's
  // devices in the next seconds, as SDL learns of it from its own watch a little later.
  void take(Clock::time_point now);
  // Milliseconds until the next of those looks (0: due), or -1 for none.
  int ms_until_look(Clock::time_point now);

 private:
  struct Device {
    std::string path;
    int fd = -1;
  };

  int folder_fd_ = -1;
  std::vector<Device> devices_;
  std::vector<Clock::time_point> looks_;
};

}  // namespace zarn::machines::posix
