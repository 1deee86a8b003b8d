/*
 * Runs PosixConsole over real descriptors: pipes act as redirected input and output, and /dev/null
 * as a character device. The tests build a stop signal first and then a console over a descriptor,
 * and most of them work the other end of a pipe themselves. Closing that other end is how a test
 * produces end of input or a broken pipe. The two blocking cases hand the waiting call, and a
 * function that closes the opposite end, to a shared helper.
 */
#include "machines/posix/posix_console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/blocked_call.h"

namespace zarn::machines::posix {
namespace {

class Pipe {
 public:
  Pipe() {
    std::array<int, 2> ends{};
    // ASSERT_* returns from the enclosing function, which a constructor does not allow, so a
    // failure is thrown instead.
    if (pipe2(ends.data(), O_CLOEXEC) != 0) throw std::runtime_error("pipe2");
    read_end_ = ends[0];
    write_end_ = ends[1];
  }
  // A copy would close the same two descriptors a second time.
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  ~Pipe() {
    close_read_end();
    close_write_end();
  }

  int read_end() const { return read_end_; }
  int write_end() const { return write_end_; }
  void close_read_end() { close_end(read_end_); }
  void close_write_end() { close_end(write_end_); }

  void write_text(const std::string& text) const {
    ASSERT_EQ(write(write_end_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }

  // Writes until the pipe holds all it can, so that the next blocking write would wait.
  void fill() const {
    const int flags = fcntl(write_end_, F_GETFL);
    // Without O_NONBLOCK the loops below would hang on the full pipe instead of ending on a failed
    // write.
    fcntl(write_end_, F_SETFL, flags | O_NONBLOCK);
    const std::vector<char> block(4096, 'f');
    while (write(write_end_, block.data(), block.size()) > 0) {
    }
    // A whole block is refused while less than its size is free, so single bytes take up what is
    // left.
    char one = 'f';
    while (write(write_end_, &one, 1) > 0) {
    }
    // The flag belongs to the open pipe, which the console under test shares: left set, its write
    // would fail at once and not wait.
    fcntl(write_end_, F_SETFL, flags);
  }

 private:
  // Resets the caller's descriptor to -1, so that closing an end in a test and again in the
  // destructor cannot hit a reused number.
  static void close_end(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
  }

  int read_end_ = -1;
  int write_end_ = -1;
};

TEST(PosixConsole, RedirectedInputGivesItsBytesThenItsEnd) {
  threaded::StopSignal stop;
  Pipe input;
  PosixConsole console(stop, input.read_end(), STDOUT_FILENO);
  EXPECT_FALSE(console.stdin_is_console());
  input.write_text("1A");
  // With the only write end closed, the reads after the two bytes meet the end of input; otherwise
  // the third would wait.
  input.close_write_end();
  EXPECT_TRUE(console.stdin_ready());
  EXPECT_EQ(console.read_stdin(), std::uint8_t{'1'});
  EXPECT_EQ(console.read_stdin(), std::uint8_t{'A'});
  EXPECT_EQ(console.read_stdin(), std::nullopt);
  EXPECT_EQ(console.read_stdin(), std::nullopt);
}

TEST(PosixConsole, ACharacterDeviceIsTheConsole) {
  threaded::StopSignal stop;
  const int null_device = open("/dev/null", O_RDWR | O_CLOEXEC);
  ASSERT_GE(null_device, 0);
  {
    const PosixConsole console(stop, null_device, null_device);
    EXPECT_TRUE(console.stdin_is_console());
    EXPECT_TRUE(console.stdout_is_console());
  }
  close(null_device);
}

TEST(PosixConsole, AReadWaitingForInputEndsOnTheStop) {
  threaded::StopSignal stop;
  Pipe input;
  PosixConsole console(stop, input.read_end(), STDOUT_FILENO);
  threaded::expect_blocked_call_ends_on_stop(
      stop, [&] { console.read_stdin(); }, [&] { input.close_write_end(); });
}

TEST(PosixConsole, TheStopComesBeforeInputThatKeepsComing) {
  threaded::StopSignal stop;
  Pipe input;
  PosixConsole console(stop, input.read_end(), STDOUT_FILENO);
  input.write_text("yyyy");
  // Four bytes are ready at this point, so the exception shows that the stop is looked at before
  // the input.
  stop.request();
  EXPECT_THROW(console.read_stdin(), pc::ShutdownRequested);
}

TEST(PosixConsole, AWriteWaitingForRoomEndsOnTheStop) {
  threaded::StopSignal stop;
  Pipe output;
  PosixConsole console(stop, STDIN_FILENO, output.write_end());
  // With any room left the single byte would go through and nothing would block.
  output.fill();
  threaded::expect_blocked_call_ends_on_stop(
      stop, [&] { console.write_stdout('x'); }, [&] { output.close_read_end(); });
}

TEST(PosixConsole, AWriteThatCanGoGoesEvenAfterTheStop) {
  threaded::StopSignal stop;
  Pipe output;
  PosixConsole console(stop, STDIN_FILENO, output.write_end());
  stop.request();
  console.write_stdout('r');
  char got = 0;
  ASSERT_EQ(read(output.read_end(), &got, 1), 1);
  EXPECT_EQ(got, 'r');
}

TEST(PosixConsole, AWriteToAClosedPipeIsSaidOnceAndNeverKills) {
  // As the process does from its start.
  signal(SIGPIPE, SIG_IGN);
  threaded::StopSignal stop;
  Pipe output;
  PosixConsole console(stop, STDIN_FILENO, output.write_end());
  // Without a reader each write fails with EPIPE. Both writes below fail, yet one line is
  // expected.
  output.close_read_end();
  testing::internal::CaptureStderr();
  console.write_stdout('a');
  console.write_stdout('b');
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "zarn: cannot write to standard output: Broken pipe\n");
}

}  // namespace
}  // namespace zarn::machines::posix
