#pragma once

namespace zarn::machines::posix {

// A descriptor of this process's own that poll() sees readable from the first signal() on:
// a wake-up for a thread blocked on other descriptors, which nobody outside can send.
class WakeFd {
 public:
  WakeFd();
  WakeFd(const WakeFd&) = delete;
  WakeFd& operator=(const WakeFd&) = delete;
  ~WakeFd();

  // Safe from any thread; stays readable, however often it is called.
  void signal() const;
  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace zarn::machines::posix
