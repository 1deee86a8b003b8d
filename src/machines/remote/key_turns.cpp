/*
 * Decides what a key means for a seat on the current screen and counts the taps of a match. A key
 * is passed, replaced by the seat's own tap key, or refused; the function keeps no state, so both
 * devices reach the same answer from the same screen.
 */
#include "machines/remote/key_turns.h"

#include <cstddef>
#include <string_view>

namespace zarn::machines::remote {

namespace {

using Entry = pc::ScreenKeys::Entry;
using Turn = pc::ScreenKeys::Turn;

std::optional<pc::KeyEvent> tap_of(Seat seat, std::string_view tap_keys, pc::KeyEvent key,
                                   bool repeat) {
  const auto own = static_cast<std::size_t>(seat);
  if (repeat || key.kind != pc::KeyEvent::Kind::character || own >= tap_keys.size() ||
      tap_keys.find(static_cast<char>(key.code)) == std::string_view::npos) {
    return std::nullopt;
  }
  // With tap keys " 0" and the seat whose index is 1, a space comes back as '0', and a '0' stays
  // '0'.
  return pc::KeyEvent::character(static_cast<std::uint8_t>(tap_keys[own]));
}

}  // namespace

std::optional<pc::KeyEvent> key_typed_by(Seat seat, const pc::ScreenKeys& screen, pc::KeyEvent key,
                                         bool repeat) {
  // Settled ahead of the turn, so player 1 can break in during player 2's turn too.
  if (key.kind == pc::KeyEvent::Kind::break_key) {
    if (seat == Seat::player1) return key;
    return std::nullopt;
  }
  switch (screen.turn()) {
    case Turn::player1:
      if (seat == Seat::player1) return key;
      return std::nullopt;
    case Turn::player2:
      if (seat == Seat::player2) return key;
      return std::nullopt;
    case Turn::both:
      if (screen.entry() == Entry::match) return tap_of(seat, screen.keys(), key, repeat);
      return key;
  }
  return std::nullopt;
}

void MatchTaps::screen_entered(const pc::ScreenKeys& screen) {
  const bool match = screen.entry() == Entry::match;
  // Only the step into a match clears the counts; a further match screen keeps them.
  if (match && !in_match_) taps_ = {};
  in_match_ = match;
}

bool MatchTaps::take(Seat seat) {
  int& taps = taps_[index(seat)];
  // The 50th tap is accepted, the 51st refused and not counted.
  if (taps >= kMostTaps) return false;
  ++taps;
  return true;
}

}  // namespace zarn::machines::remote
