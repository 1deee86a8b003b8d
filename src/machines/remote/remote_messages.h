#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "pc/key_event.h"

namespace zarn::machines::remote {

// What two devices playing one game say to each other over their data channels. Each message
// has one fixed little-endian layout, its first byte its kind; a message is taken only at its
// exact length and with every field in range, as the other device may run a changed page.
// Times are microseconds of the session clock: the first device's page clock, which the second
// device follows through its estimated offset.

inline constexpr std::uint8_t kProtocolVersion = 1;
// The last keys a keys message repeats, so that a lost datagram costs nothing.
inline constexpr std::size_t kRepeatedKeys = 8;

enum class Seat : std::uint8_t { player1 = 0, player2 = 1 };

// Reliable, first on each side once the channels are open: 4 bytes
// [kind=1][version][seat][0].
struct Hello {
  std::uint8_t version = kProtocolVersion;
  Seat seat = Seat::player1;
  friend bool operator==(const Hello&, const Hello&) = default;
};

// Unreliable, for the clock offset and the round trip: 16 bytes
// [kind=2][0][0][0][sequence u32][sent_us i64].
struct Ping {
  std::uint32_t sequence = 0;
  std::int64_t sent_us = 0;  // the sender's page clock
  friend bool operator==(const Ping&, const Ping&) = default;
};

// Unreliable, the answer to a ping: 24 bytes [kind=3][0][0][0][sequence u32][ping_sent_us i64]
// [reply_us i64].
struct Pong {
  std::uint32_t sequence = 0;
  std::int64_t ping_sent_us = 0;  // echoed from the ping
  std::int64_t reply_us = 0;      // the answering device's page clock
  friend bool operator==(const Pong&, const Pong&) = default;
};

// Reliable, from player 1's device only: a run of the program starts on both devices at
// `start_us` of the session clock, keys entering both programs `delay_us` after their stamp.
// 24 bytes [kind=4][0][0][0][run u32][start_us i64][delay_us i64].
struct Start {
  std::uint32_t run = 0;
  std::int64_t start_us = 0;
  std::int64_t delay_us = 0;
  friend bool operator==(const Start&, const Start&) = default;
};

// One key typed on the sending device, stamped with its session time.
struct StampedKey {
  std::int64_t stamp_us = 0;
  pc::KeyEvent key;
  friend bool operator==(const StampedKey&, const StampedKey&) = default;
};

// Both channels: the sender's last keys of a run (at most kRepeatedKeys, oldest first) and its
// promise that no key of its will be stamped before `watermark_us`. `total_keys` counts the
// sender's keys of the run up to and including the last one here, so the receiver knows which
// are new and whether it missed any. 20 + 12 n bytes: [kind=5][n][0][0][run u32]
// [total_keys u32][watermark_us i64] then n x [stamp_us i64][key kind u8][code u8][0][0].
struct Keys {
  std::uint32_t run = 0;
  std::uint32_t total_keys = 0;
  std::int64_t watermark_us = 0;
  std::vector<StampedKey> keys;
  friend bool operator==(const Keys&, const Keys&) = default;
};

// Reliable: the sender leaves the room. 4 bytes [kind=6][reason][0][0].
struct Bye {
  enum class Reason : std::uint8_t { left = 0, fault = 1 };
  Reason reason = Reason::left;
  friend bool operator==(const Bye&, const Bye&) = default;
};

using Message = std::variant<Hello, Ping, Pong, Start, Keys, Bye>;

// Bytes of a message, as the channel sends them. A Keys message with more than kRepeatedKeys
// keys is a fault of the caller.
std::vector<std::uint8_t> encode(const Message& message);

// The message these bytes hold, or none where the length, a field, a padding byte or a range
// is wrong: times within +-2^52 us and keys in the order of their stamps, key events of the
// kinds the PC keyboard delivers (a character 1-255, an extended code, Ctrl-Break with code 0).
std::optional<Message> decode(std::span<const std::uint8_t> bytes);

}  // namespace zarn::machines::remote
