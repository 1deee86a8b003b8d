/*
 * Turns presses of a pad's buttons into the key-downs a keyboard would have sent, and decides
 * which player each pad plays for. PadKeys keeps a copy of the screen last entered, and a press is
 * read against it: the kind of entry chooses the case, and the screen's keys supply the characters
 * that keystroke_of makes into key presses. A press that means nothing on the screen gives a count
 * of 0. PadPlayers is separate and holds the seats; the player number it returns is the one press
 * expects.
 */
#include "machines/keys/pad_keys.h"

namespace zarn::machines::keys {

namespace {

using Entry = pc::ScreenKeys::Entry;

constexpr KeyPress kEnter{.key = PhysicalKey::enter, .layout_character = 0, .typed = 0, .held = {}};

bool is_face(PadButton button) {
  switch (button) {
    case PadButton::south:
    case PadButton::east:
    case PadButton::west:
    case PadButton::north:
      return true;
    default:
      return false;
  }
}

bool taps_in_match(PadButton button) {
  if (is_face(button)) return true;
  switch (button) {
    case PadButton::left_shoulder:
    case PadButton::right_shoulder:
      return true;
    default:
      return false;
  }
}

// The screen's key a face button stands for: its place in the order the screen shows them.
std::optional<char> offered_key(std::string_view keys, PadButton button) {
  // The face buttons come first in the standard numbering, south, east, west, north: the order
  // in which they stand for the screen's keys.
  const auto place = static_cast<std::size_t>(button);
  // The first test keeps out the shoulders and later buttons even when the screen has more than
  // four keys. The second covers short lists: with two keys, west (place 2) gives none.
  if (button > PadButton::north || place >= keys.size()) return std::nullopt;
  return keys[place];
}

PadKeystrokes one(KeyPress press) {
  return {.presses = {press, {}}, .count = 1};
}

}  // namespace

// Fills in both the key's place and its character, so the key table reads the result as text. For
// 'A' that is letter_a with layout character 'a', typed 'A' and Shift held. A character with no
// branch here keeps PhysicalKey::other and is told by its character alone.
KeyPress keystroke_of(char c) {
  // Where char is signed, widening it directly would turn codes from 0x80 up into huge char32_t
  // values.
  const auto code = static_cast<unsigned char>(c);
  KeyPress press{.key = PhysicalKey::other, .layout_character = code, .typed = code, .held = {}};
  if (c == ' ') {
    press.key = PhysicalKey::space;
  } else if (c >= '1' && c <= '9') {
    // '0' has its own branch because digit_0 follows digit_9 in the enum.
    press.key = static_cast<PhysicalKey>(static_cast<int>(PhysicalKey::digit_1) + (c - '1'));
  } else if (c == '0') {
    press.key = PhysicalKey::digit_0;
  } else if (c >= 'a' && c <= 'z') {
    press.key = static_cast<PhysicalKey>(static_cast<int>(PhysicalKey::letter_a) + (c - 'a'));
  } else if (c >= 'A' && c <= 'Z') {
    press.key = static_cast<PhysicalKey>(static_cast<int>(PhysicalKey::letter_a) + (c - 'A'));
    press.layout_character = static_cast<char32_t>(c - 'A' + 'a');
    press.held.shift = true;
  }
  return press;
}

void PadKeys::screen_entered(const pc::ScreenKeys& keys, double now_ms) {
  // Compares with the old screen, so this must run before screen_ is replaced. A match that ends
  // at 5000 mutes presses until 6000, when they count again; entering another screen meanwhile
  // does not shorten that.
  if (screen_.entry() == Entry::match && keys.entry() != Entry::match) {
    deaf_until_ms_ = now_ms + kDeafAfterMatchMs;
  }
  screen_ = keys;
}

PadKeystrokes PadKeys::press(int player, PadButton button, double now_ms) const {
  if (now_ms < deaf_until_ms_ || player < 0 || player > 1) return {};
  const std::string_view keys = screen_.keys();
  switch (screen_.entry()) {
    case Entry::none:
      return {};
    case Entry::match:
      // In a match the keys are indexed by player, not by button, so a match with one key gives
      // player 1 nothing.
      if (!taps_in_match(button) || static_cast<std::size_t>(player) >= keys.size()) return {};
      return one(keystroke_of(keys[static_cast<std::size_t>(player)]));
    case Entry::keys:
      if (button == PadButton::start) return one(kEnter);
      if (const auto key = offered_key(keys, button)) return one(keystroke_of(*key));
      return {};
    case Entry::any_key:
      if (button == PadButton::start || is_face(button)) return one(kEnter);
      return {};
    case Entry::line:
      if (button == PadButton::start || button == PadButton::south) return one(kEnter);
      return {};
    case Entry::number:
      if (button == PadButton::start) return one(kEnter);
      // The number offered, and Enter: a pad has no digits to type and then confirm.
      if (const auto key = offered_key(keys, button)) {
        return {.presses = {keystroke_of(*key), kEnter}, .count = 2};
      }
      return {};
  }
  return {};
}

// Tries the seats in three passes, and their order matters: a returning pad must find its own seat
// before a free one is handed out. Connected seats are passed over, so two pads with the same
// identity can both be seated.
std::optional<int> PadPlayers::connect(std::string_view identity) {
  for (int player = 0; player < kPlayers; ++player) {
    Seat& seat = seats_[static_cast<std::size_t>(player)];
    if (seat.used && !seat.connected && seat.identity == identity) {
      seat.connected = true;
      return player;
    }
  }
  for (int player = 0; player < kPlayers; ++player) {
    Seat& seat = seats_[static_cast<std::size_t>(player)];
    if (!seat.used) {
      seat = {.identity = std::string(identity), .used = true, .connected = true};
      return player;
    }
  }
  // Every player has had a pad: the one whose pad went first gives it up.
  std::optional<int> freed;
  for (int player = 0; player < kPlayers; ++player) {
    const Seat& seat = seats_[static_cast<std::size_t>(player)];
    if (seat.connected) continue;
    if (!freed || seat.left_at < seats_[static_cast<std::size_t>(*freed)].left_at) freed = player;
  }
  // Still empty here if both seats are connected, and the caller then gets none.
  if (freed) {
    seats_[static_cast<std::size_t>(*freed)] = {
        .identity = std::string(identity), .used = true, .connected = true};
  }
  return freed;
}

// Leaves identity and used as they are, which is how connect recognises the pad later.
void PadPlayers::disconnect(int player) {
  if (player < 0 || player >= kPlayers) return;
  Seat& seat = seats_[static_cast<std::size_t>(player)];
  seat.connected = false;
  // A running number, not a time: the lower one left earlier. If player 1's pad went as 1 and
  // player 0's as 2, a new pad takes player 1.
  seat.left_at = ++departures_;
}

bool PadPlayers::connected(int player) const {
  return player >= 0 && player < kPlayers && seats_[static_cast<std::size_t>(player)].connected;
}

// Adds up seats 0 and 1 by number, so it relies on kPlayers being 2.
int PadPlayers::connected_count() const {
  return static_cast<int>(connected(0)) + static_cast<int>(connected(1));
}

}  // namespace zarn::machines::keys
