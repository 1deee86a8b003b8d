#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zarn::pc {

// The keys the screen in front of the players takes, as the program enters it. A front end with
// controls of its own (a touch screen, a pad) may offer just those; whatever it offers, it still
// types keys, so the program cannot tell. A machine without such controls has no use for it.
class ScreenKeys {
 public:
  enum class Entry : std::uint8_t {
    none,     // nothing waits for a key
    keys,     // one key answers: `keys` are the ones the screen acts on; any other is taken too
    any_key,  // any key goes on
    line,     // a line typed and edited, ended with Enter
    number,   // a number typed and edited, ended with Enter; `keys` are the numbers it offers
    match,    // the players' keys, player 1's first, tapped as fast as they can
  };
  // Whose keys the screen waits for, where each player has a keyboard of their own.
  enum class Turn : std::uint8_t {
    player1,  // menus, questions, notices, and player 1's name
    player2,  // player 2's name
    both,     // the match: each player's own key
  };
  static constexpr std::size_t kMostKeys = 4;

  constexpr ScreenKeys() = default;
  // `keys` as code page 437 characters, in the order the screen shows them. A screen with more
  // keys than kMostKeys does not compile.
  consteval ScreenKeys(Entry entry, std::string_view keys, Turn turn = Turn::player1)
      : entry_(entry), turn_(turn) {
    if (keys.size() > kMostKeys) throw "more keys than a screen takes";
    for (const char c : keys) keys_[count_++] = c;
  }

  constexpr Entry entry() const { return entry_; }
  constexpr std::string_view keys() const { return {keys_.data(), count_}; }
  constexpr Turn turn() const { return turn_; }

  friend constexpr bool operator==(const ScreenKeys&, const ScreenKeys&) = default;

 private:
  Entry entry_ = Entry::none;
  Turn turn_ = Turn::player1;
  std::array<char, kMostKeys> keys_{};
  std::size_t count_ = 0;
};

}  // namespace zarn::pc
