// Times a program's start from outside, as a player sees it: from the moment it is executed to
// the moment the X server maps its first top-level window.
//   window_start FACTS PROGRAM [ARG...]
// Starts PROGRAM as its child and, once the window is mapped, writes to FACTS
//   exec NS      just before the program's exec, in the child
//   visible NS   when the X server reported the window mapped
//   window ID    the window
//   pid PID      the program
// all on CLOCK_MONOTONIC (the clock of the game's trace). Then waits for the program and exits
// with its status; 1 when no window came within the time allowed or the program ended first.
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <ctime>

namespace {

constexpr int kWindowTimeoutMs = 20000;

std::int64_t now_ns() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The first top-level window mapped by anyone; the private X server runs nothing else.
Window wait_for_map(Display* display, pid_t child, std::int64_t deadline_ns) {
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  while (now_ns() < deadline_ns) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && event.xmap.override_redirect == False) {
        return event.xmap.window;
      }
    }
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) return 0;
    // Short waits, so that a program that ends without a window is noticed.
    poll(&connection, 1, 10);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s FACTS PROGRAM [ARG...]\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "window_start: cannot open the display\n");
    return 1;
  }
  fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);

  // The child's stamp, taken as late as can be before its exec.
  void* shared = mmap(nullptr, sizeof(std::int64_t), PROT_READ | PROT_WRITE,
                      MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) return 1;
  auto* exec_ns = static_cast<std::int64_t*>(shared);
  const pid_t child = fork();
  if (child < 0) return 1;
  if (child == 0) {
    *exec_ns = now_ns();
    execvp(argv[2], argv + 2);
    std::perror("window_start: exec");
    _exit(127);
  }
  const Window window = wait_for_map(display, child, now_ns() + kWindowTimeoutMs * 1'000'000LL);
  const std::int64_t visible = now_ns();
  XCloseDisplay(display);
  if (window == 0) {
    std::fprintf(stderr, "window_start: no window from %s\n", argv[2]);
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    return 1;
  }
  if (std::FILE* facts = std::fopen(argv[1], "w"); facts != nullptr) {
    std::fprintf(facts, "exec %" PRId64 "\nvisible %" PRId64 "\nwindow %lu\npid %d\n", *exec_ns,
                 visible, window, static_cast<int>(child));
    std::fclose(facts);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}
