#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "machines/remote/remote_messages.h"
#include "pc/key_event.h"
#include "pc/screen_keys.h"

namespace zarn::machines::remote {

// The key a key typed on `seat`'s device types into both programs on the screen `screen` hints,
// or none where that seat has no say there. Whose turn the screen gives decides: player 1 answers
// the menus and questions, each player types their own name, both tap in a match, and only
// player 1 breaks in. In a match every tap key of a seat types its own player's key, so a
// second pad or the other player's key on one device still taps for its own player, and a held
// key's repeats tap nothing. The sender filters its keys through it; the receiver takes a key
// only where it comes back unchanged, as its sender would have sent it.
std::optional<pc::KeyEvent> key_typed_by(Seat seat, const pc::ScreenKeys& screen, pc::KeyEvent key,
                                         bool repeat = false);

// A match's taps of each seat, which end at the most a match needs: the player's 50th tap wins
// it, and a tap past that counts for nothing but a flood of the type-ahead buffer.
class MatchTaps {
 public:
  static constexpr int kMostTaps = 50;

  // A new match starts the counts again.
  void screen_entered(const pc::ScreenKeys& screen);
  // Counts a tap of `seat`; false where it would be one more than a match takes.
  bool take(Seat seat);
  int taps(Seat seat) const { return taps_[index(seat)]; }

 private:
  static std::size_t index(Seat seat) { return static_cast<std::size_t>(seat); }
  bool in_match_ = false;
  std::array<int, 2> taps_{};
};

}  // namespace zarn::machines::remote
