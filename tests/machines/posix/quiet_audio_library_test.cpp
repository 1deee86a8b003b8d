/*
 * Checks through the process environment that the library's log is sent to the system log, unless
 * PULSE_LOG is already set. The fixture clears both variables before and after each test, because
 * the environment outlives a test.
 */
#include "machines/posix/quiet_audio_library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace zarn::machines::posix {
namespace {

class QuietSoundServerLibraryTest : public ::testing::Test {
 protected:
  QuietSoundServerLibraryTest() {
    unsetenv("PULSE_LOG");
    unsetenv("PULSE_LOG_SYSLOG");
  }
  ~QuietSoundServerLibraryTest() override {
    unsetenv("PULSE_LOG");
    unsetenv("PULSE_LOG_SYSLOG");
  }
};

TEST_F(QuietSoundServerLibraryTest, SendsTheLibrarysLinesToTheSystemLog) {
  quiet_sound_server_library();
  const char* to_system_log = std::getenv("PULSE_LOG_SYSLOG");
  // Stops here on null, from which no std::string may be built.
  ASSERT_NE(to_system_log, nullptr);
  EXPECT_EQ(std::string(to_system_log), "1");
}

TEST_F(QuietSoundServerLibraryTest, LeavesTheLinesToAUserWhoAsksForThem) {
  setenv("PULSE_LOG", "4", 1);
  quiet_sound_server_library();
  EXPECT_EQ(std::getenv("PULSE_LOG_SYSLOG"), nullptr);
}

}  // namespace
}  // namespace zarn::machines::posix
