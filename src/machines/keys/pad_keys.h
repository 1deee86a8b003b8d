#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "machines/keys/key_table.h"
#include "pc/key_event.h"
#include "pc/screen_keys.h"

namespace zarn::machines::keys {

// A pad's button by its place, numbered as the standard layout of a browser's gamepads numbers
// them, so that the page hands its button numbers over as they are.
enum class PadButton : std::uint8_t {
  south = 0,  // A on most pads
  east = 1,   // B
  west = 2,   // X
  north = 3,  // Y
  left_shoulder = 4,
  right_shoulder = 5,
  left_trigger = 6,
  right_trigger = 7,
  back = 8,
  start = 9,
  left_stick = 10,
  right_stick = 11,
  dpad_up = 12,
  dpad_down = 13,
  dpad_left = 14,
  dpad_right = 15,
  guide = 16,
};
inline constexpr int kPadButtonCount = 17;

// The keystrokes one press of a pad's button makes: at most two (a number's digit and Enter).
struct PadKeystrokes {
  std::array<KeyPress, 2> presses{};
  std::size_t count = 0;
  friend bool operator==(const PadKeystrokes&, const PadKeystrokes&) = default;
};

// What a pad's buttons type on the screen in front of the players, for every front end. In a
// match each face and shoulder button is one tap of the pad's player's key; elsewhere the south
// button gives the screen's first key, east the second, west the third, north the fourth, and
// Start gives Enter. For a while after a match ends, no press types at all: a player still
// hammering when the replay question comes must not answer it.
class PadKeys {
 public:
  // Long enough for a player who hammered to the win to see the question and stop; short
  // enough that a deliberate answer is not missed. The page's touches of a match follow it.
  static constexpr double kDeafAfterMatchMs = 1000;

  // As the program enters a screen, at `now_ms` on the front end's clock.
  void screen_entered(const pc::ScreenKeys& keys, double now_ms);
  const pc::ScreenKeys& screen() const { return screen_; }

  // What a press of `button` on player `player`'s pad (0 or 1) types at `now_ms`.
  PadKeystrokes press(int player, PadButton button, double now_ms) const;

 private:
  pc::ScreenKeys screen_;
  double deaf_until_ms_ = -1;
};

// The key-down that types code page 437 character `c` (a letter, a digit, the space bar).
KeyPress keystroke_of(char c);

// Which player each pad is, for every front end: the first pad connected is player 1's, the
// second player 2's, any more are ignored. A pad that comes back takes the player it had, known
// by what the front end can tell of it across a replug (`identity`); a new pad takes a player
// no pad has had, else one whose pad has gone.
class PadPlayers {
 public:
  static constexpr int kPlayers = 2;

  // The player (0 or 1) of a pad just connected, or none when both are taken.
  std::optional<int> connect(std::string_view identity);
  // The player's pad has gone; its player waits for it.
  void disconnect(int player);
  bool connected(int player) const;
  int connected_count() const;

 private:
  struct Seat {
    std::string identity;
    bool used = false;  // a pad has had it
    bool connected = false;
    std::uint64_t left_at = 0;  // the order pads went in
  };
  std::array<Seat, kPlayers> seats_{};
  std::uint64_t departures_ = 0;
};

}  // namespace zarn::machines::keys
