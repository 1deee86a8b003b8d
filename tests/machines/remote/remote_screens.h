#pragma once

#include <cstdint>

#include "pc/key_event.h"
#include "pc/screen_keys.h"

namespace zarn::testing::remote_play {

// A run the remote folder's tests play, and the screens they play it on as the game hints
// them: the main menu, player 1's, and a match, both players'.
inline constexpr std::int64_t kStartUs = 1'000'000;
inline constexpr std::int64_t kDelayUs = 30'000;
inline constexpr pc::ScreenKeys kMenu{pc::ScreenKeys::Entry::keys, "12"};
inline constexpr pc::ScreenKeys kMatch{pc::ScreenKeys::Entry::match, " 0",
                                       pc::ScreenKeys::Turn::both};
inline constexpr pc::KeyEvent kSpace = pc::KeyEvent::character(' ');
inline constexpr pc::KeyEvent kZero = pc::KeyEvent::character('0');

}  // namespace zarn::testing::remote_play
