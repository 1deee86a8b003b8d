#pragma once

namespace zarn::machines::posix {

// What the process sets up before anything else runs, opens a file or starts a thread:
// - closed standard streams (0 to 2) are opened on /dev/null, so that the first file the program
//   opens never passes for standard input or output;
// - SIGPIPE is ignored: a write to a closed pipe fails like any other write;
// - SIGXFSZ is ignored: a write past the file size limit (ulimit -f) fails with EFBIG like a
//   write to a full disk, instead of killing the process;
// - SIGUSR1 and SIGUSR2 are ignored: they mean nothing to the game and must not end it;
// - the signals the SignalWatcher reads are blocked, so that one sent during start-up waits,
//   pending, for the watcher.
void prepare_process();

}  // namespace zarn::machines::posix
