/*
 * Turns the other device's raw bytes into accepted messages or a lasting violation. receive bounds
 * the rate, decodes, and hands the message to check, which tests the channel and the hello before
 * passing starts and keys to their own checks. The current run number and its KeyStream change
 * together, whether this device started the run or a start message did, and keys are judged
 * against both.
 */
#include "machines/remote/peer_guard.h"

#include "machines/remote/clock_sync.h"

namespace zarn::machines::remote {

namespace {

// The kinds that say something once, which only the ordered channel may bring.
bool is_ordered_only(const Message& message) {
  return std::holds_alternative<Hello>(message) || std::holds_alternative<Start>(message) ||
         std::holds_alternative<Bye>(message);
}

}  // namespace

// Called from outside for a run this device starts, and by check_start for one the other device
// starts. The number is not compared here. A fresh KeyStream keeps the last run's key state out of
// the new one.
void PeerGuard::run_started(std::uint32_t run) {
  run_ = run;
  keys_ = KeyStream{};
}

std::variant<Accepted, Violation> PeerGuard::receive(std::span<const std::uint8_t> bytes,
                                                     bool reliable, std::int64_t now_us) {
  if (violation_) return *violation_;
  // Begins as the rate fault, so a message that admit refuses is never decoded.
  std::variant<Accepted, Violation> result = Violation{"more than 400 messages a second"};
  if (message_rate_.admit(now_us)) {
    if (const auto message = decode(bytes)) {
      result = check(*message, reliable, now_us);
    } else {
      result = Violation{"a message of no known layout"};
    }
  }
  // Kept so that the next call returns it at once, before counting or decoding anything.
  if (const auto* fault = std::get_if<Violation>(&result)) violation_ = *fault;
  return result;
}

std::variant<Accepted, Violation> PeerGuard::check(const Message& message, bool reliable,
                                                   std::int64_t now_us) {
  if (!reliable && is_ordered_only(message)) return Violation{"a message on the wrong channel"};
  if (const auto* hello = std::get_if<Hello>(&message)) return check_hello(*hello);
  if (!hello_) {
    // The other channel may overtake the hello; the ordered one brings it first.
    if (reliable) return Violation{"a message before the hello"};
    return Accepted{};
  }
  if (const auto* start = std::get_if<Start>(&message)) return check_start(*start);
  if (const auto* keys = std::get_if<Keys>(&message)) return check_keys(*keys, reliable, now_us);
  return Accepted{message, {}};
}

std::variant<Accepted, Violation> PeerGuard::check_hello(const Hello& hello) {
  if (hello_) return Violation{"a second hello"};
  if (hello.version != kProtocolVersion) return Violation{"another version of the game"};
  if (hello.seat == own_seat_) return Violation{"the same seat as this device"};
  hello_ = true;
  return Accepted{hello, {}};
}

std::variant<Accepted, Violation> PeerGuard::check_start(const Start& start) {
  if (own_seat_ == Seat::player1) return Violation{"a start from player 2"};
  // run_ begins at 0, so the first run must be 1 or more. After run 3, another 3 is refused, while
  // 4 or even 6 is taken.
  if (start.run <= run_) return Violation{"a run not after the last"};
  if (start.delay_us < ClockSync::kLeastDelayUs || start.delay_us > ClockSync::kMostDelayUs) {
    return Violation{"a delay out of range"};
  }
  run_started(start.run);
  return Accepted{start, {}};
}

std::variant<Accepted, Violation> PeerGuard::check_keys(const Keys& keys, bool reliable,
                                                        std::int64_t now_us) {
  // A late datagram of an earlier run is no fault. It is dropped before KeyStream, which by now
  // holds only the current run.
  if (keys.run < run_) return Accepted{};
  if (keys.run > run_) {
    // Player 1's device starts each run, and says so on the ordered channel before its keys.
    if (reliable || own_seat_ == Seat::player1) return Violation{"keys of a run not started"};
    return Accepted{};
  }
  auto taken = keys_.take(keys, reliable, now_us);
  if (auto* fault = std::get_if<Violation>(&taken)) return *fault;
  return Accepted{keys, std::get<std::vector<StampedKey>>(std::move(taken))};
}

}  // namespace zarn::machines::remote
