/*
 * Runs the audio output against SDL's dummy driver, and against a driver name SDL does not know,
 * chosen through an environment variable set before the output starts. The output changes state in
 * its own time after a call, so the tests wait for each state instead of reading it at once. With
 * a device it goes from not started to open, closes in a silence and opens again for a due change;
 * without one it settles as unavailable.
 */
#include "machines/sdl/audio_output.h"
#include "machines/threaded/running_time.h"
#include "support/eventually.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace zarn::machines::sdl {
namespace {

using namespace std::chrono_literals;
using State = AudioOutput::State;

using testing::eventually;

// SDL's dummy driver: a device that is always there and plays to nobody.
class AudioOutputTest : public ::testing::Test {
 protected:
  // Members are built before this body runs, so the variable is set after the output exists but
  // before a test can start it.
  AudioOutputTest() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
  // The environment belongs to the whole process, and the setting would otherwise reach later
  // tests.
  ~AudioOutputTest() override { unsetenv("SDL_AUDIODRIVER"); }

  AudioOutput output{std::make_shared<threaded::RunningTime>(), std::chrono::steady_clock::now(),
                     100ms};
};

TEST_F(AudioOutputTest, OpensAtStartClosesInASilenceAndOpensAgainWhenAToneIsDue) {
  EXPECT_EQ(output.state(), State::not_started);
  output.start();
  ASSERT_TRUE(eventually([&] { return output.state() == State::open; }));
  EXPECT_TRUE(eventually([&] { return output.callbacks() > 0; }));
  ASSERT_TRUE(eventually([&] { return output.state() == State::closed; })) << "the silence";
  EXPECT_EQ(output.opens(), 1);
  output.changes().push({1u << 30, true, 2982});  // far ahead: due, not sounding yet
  // Called after the push, so the change is already waiting when the output is told of it.
  output.sound_due();
  ASSERT_TRUE(eventually([&] { return output.state() == State::open; }));
  EXPECT_EQ(output.opens(), 2);
  // Three times the 100 ms the fixture passes in, leaving ample time for a wrong close to show.
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(output.state(), State::open) << "a change still due is no silence";
  const auto closing = std::chrono::steady_clock::now();
  EXPECT_TRUE(output.close());
  EXPECT_LT(std::chrono::steady_clock::now() - closing, AudioOutput::kCloseTimeout);
}

TEST_F(AudioOutputTest, ASecondStartChangesNothingAndACloseBeforeAnyStartIsAtOnce) {
  AudioOutput never_started{std::make_shared<threaded::RunningTime>(),
                            std::chrono::steady_clock::now()};
  EXPECT_TRUE(never_started.close());
  output.start();
  output.start();
  ASSERT_TRUE(eventually([&] { return output.state() == State::open; }));
  // Still one opening, so the second start did not open the device again.
  EXPECT_EQ(output.opens(), 1);
  EXPECT_TRUE(output.close());
}

// Does without the fixture, whose constructor would select the dummy driver.
TEST(AudioOutputWithoutDevice, PlaysSilentSayingSoOnceAndKeepsNoChanges) {
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  AudioOutput output{std::make_shared<threaded::RunningTime>(), std::chrono::steady_clock::now(),
                     100ms};
  ::testing::internal::CaptureStderr();
  output.start();
  // Kept and asserted later: a failed ASSERT here would return with stderr still captured and the
  // variable still set.
  const bool settled = eventually([&] { return output.state() == State::unavailable; });
  output.changes().push({5, true, 2982});
  output.sound_due();
  // Leaves time for a second try, or a second message, to show before the capture ends.
  std::this_thread::sleep_for(200ms);
  const std::string said = ::testing::internal::GetCapturedStderr();
  unsetenv("SDL_AUDIODRIVER");
  ASSERT_TRUE(settled);
  EXPECT_EQ(output.state(), State::unavailable) << "no second try";
  EXPECT_TRUE(output.changes().empty());
  EXPECT_EQ(said.find("zarn: no sound device ("), 0u) << said;
  // The first newline is also the last character, so exactly one line was written.
  EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
  EXPECT_NE(said.find("): the game plays silent\n"), std::string::npos) << said;
  EXPECT_TRUE(output.close());
}

}  // namespace
}  // namespace zarn::machines::sdl
