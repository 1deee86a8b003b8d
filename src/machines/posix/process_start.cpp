/*
 * Settles the standard descriptors and the signal state while there is one thread, as only threads
 * started afterwards inherit its blocked signals.
 */
#include "machines/posix/process_start.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "machines/posix/signal_watcher.h"

namespace zarn::machines::posix {

namespace {

void open_closed_standard_streams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free descriptor: this one, as those below it are open.
    const int opened = open("/dev/null", O_RDWR);
    // Had the open for 0 failed, the one for 1 could return 0; it is then moved to 1.
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

}  // namespace

void prepare_process() {
  open_closed_standard_streams();
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
  signal(SIGUSR1, SIG_IGN);
  signal(SIGUSR2, SIG_IGN);
  SignalWatcher::block_watched_signals();
}

}  // namespace zarn::machines::posix
