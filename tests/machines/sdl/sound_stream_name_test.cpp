/*
 * Calls name_sound_stream and reads back the SDL hints and environment variables it leaves, first
 * from a clear state, then with values set beforehand. Both belong to the whole process, so the
 * fixture clears them before and after each test.
 */
#include "machines/sdl/sound_stream_name.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace zarn::machines::sdl {
namespace {

constexpr const char* kIcon = "PULSE_PROP_application.icon_name";
constexpr const char* kRole = "PULSE_PROP_media.role";

class SoundStreamNameTest : public ::testing::Test {
 protected:
  SoundStreamNameTest() { clear(); }
  ~SoundStreamNameTest() override { clear(); }
  static void clear() {
    unsetenv(kIcon);
    unsetenv(kRole);
    SDL_ResetHints();
  }
  static std::string variable(const char* name) {
    const char* value = std::getenv(name);
    // A std::string must not be built from a null pointer, so an unset name gets a text of its
    // own.
    return value == nullptr ? "(unset)" : value;
  }
  static std::string hint(const char* name) {
    const char* value = SDL_GetHint(name);
    return value == nullptr ? "(unset)" : value;
  }
};

TEST_F(SoundStreamNameTest, NamesTheApplicationItsIconTheStreamAndItsRole) {
  name_sound_stream();
  EXPECT_EQ(hint(SDL_HINT_APP_NAME), "THE ZARN");
  EXPECT_EQ(hint(SDL_HINT_AUDIO_DEVICE_APP_NAME), "THE ZARN");
  EXPECT_EQ(hint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME), "PC speaker");
  EXPECT_EQ(hint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE), "Game");
  EXPECT_EQ(variable(kIcon), "zarn");
  EXPECT_EQ(variable(kRole), "game");
}

TEST_F(SoundStreamNameTest, KeepsWhatTheUserSet) {
  setenv(kRole, "music", 1);
  // Override priority keeps a later hint of normal priority from replacing the value.
  SDL_SetHintWithPriority(SDL_HINT_AUDIO_DEVICE_APP_NAME, "mine", SDL_HINT_OVERRIDE);
  name_sound_stream();
  EXPECT_EQ(variable(kRole), "music");
  EXPECT_EQ(hint(SDL_HINT_AUDIO_DEVICE_APP_NAME), "mine");
  // A value kept for one name must not stop the others from being set.
  EXPECT_EQ(variable(kIcon), "zarn");
}

}  // namespace
}  // namespace zarn::machines::sdl
