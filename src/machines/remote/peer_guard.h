#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "machines/remote/key_stream.h"
#include "machines/remote/rate_bound.h"
#include "machines/remote/remote_messages.h"
#include "machines/remote/violation.h"

namespace zarn::machines::remote {

// A message of the other device that passed its checks. No message where there is nothing to act
// on: keys of a run over or not yet known here, a datagram that overtook the hello.
struct Accepted {
  std::optional<Message> message;
  // Of a keys message: the keys not taken before, in the order of their stamps.
  std::vector<StampedKey> new_keys;
};

// What this device takes from the other, checked as a stream: the hello first and once, of this
// version and of the other seat; a run started only by player 1's device, each run after the
// last; keys of the run being played only (KeyStream holds them to their numbers and times);
// the messages that must arrive only on the ordered channel; at most 400 messages a second. The
// first fault is final: every message after it gives it again.
class PeerGuard {
 public:
  static constexpr std::size_t kMostMessagesASecond = 400;

  explicit PeerGuard(Seat own_seat) : own_seat_(own_seat) {}

  // This device, player 1's, started `run`.
  void run_started(std::uint32_t run);
  // One message as it arrived, on the ordered channel or not, at `now_us` of this device's
  // session clock.
  std::variant<Accepted, Violation> receive(std::span<const std::uint8_t> bytes, bool reliable,
                                            std::int64_t now_us);

  std::uint32_t run() const { return run_; }
  // Every key of the other device's of the run stamped before this is taken.
  std::int64_t watermark_us() const { return keys_.watermark_us(); }
  const std::optional<Violation>& violation() const { return violation_; }

 private:
  std::variant<Accepted, Violation> check(const Message& message, bool reliable,
                                          std::int64_t now_us);
  std::variant<Accepted, Violation> check_hello(const Hello& hello);
  std::variant<Accepted, Violation> check_start(const Start& start);
  std::variant<Accepted, Violation> check_keys(const Keys& keys, bool reliable,
                                               std::int64_t now_us);

  Seat own_seat_;
  bool hello_ = false;
  std::uint32_t run_ = 0;
  KeyStream keys_;
  RateBound<kMostMessagesASecond> message_rate_;
  std::optional<Violation> violation_;
};

}  // namespace zarn::machines::remote
