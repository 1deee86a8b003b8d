// Random bytes as the other device's messages: what decodes encodes back to the same bytes, and
// a stream of them through the checks never crashes; the keys it gives are in the order of their
// stamps, never before the watermark already held, and the watermark only rises within a run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <span>
#include <variant>
#include <vector>

#include "machines/remote/peer_guard.h"
#include "machines/remote/remote_messages.h"

namespace {

namespace remote = zarn::machines::remote;

constexpr std::int64_t kNoStamp = std::numeric_limits<std::int64_t>::min();

void require(bool condition) {
  if (!condition) std::abort();
}

// A guard past the hello, and on player 2's device past the start of run 1, so that the
// fuzzer's keys reach the key stream at once.
remote::PeerGuard ready_guard(remote::Seat seat, bool greeted) {
  remote::PeerGuard guard(seat);
  if (!greeted) return guard;
  const bool host = seat == remote::Seat::player1;
  const remote::Hello hello{remote::kProtocolVersion,
                            host ? remote::Seat::player2 : remote::Seat::player1};
  require(std::holds_alternative<remote::Accepted>(guard.receive(encode(hello), true, 0)));
  if (host) {
    guard.run_started(1);
  } else {
    const remote::Start start{1, 0, 40'000};
    require(std::holds_alternative<remote::Accepted>(guard.receive(encode(start), true, 0)));
  }
  return guard;
}

// The fuzzer's bytes read in order; past their end, zeros.
class Input {
 public:
  explicit Input(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::size_t left() const { return bytes_.size() - at_; }
  std::uint8_t byte() { return at_ < bytes_.size() ? bytes_[at_++] : 0; }
  std::uint16_t u16() { return static_cast<std::uint16_t>(byte() | byte() << 8); }
  std::vector<std::uint8_t> bytes(std::size_t count) {
    const std::size_t taken = std::min(count, left());
    std::vector<std::uint8_t> out(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                                  bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + taken));
    at_ += taken;
    return out;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

std::vector<std::uint8_t> made_keys(Input& input, std::size_t count) {
  remote::Keys keys;
  keys.run = input.byte();
  keys.total_keys = input.byte();
  keys.watermark_us = std::int64_t{input.u16()} * 1000;
  for (std::size_t i = 0; i < std::min(count, remote::kRepeatedKeys); ++i) {
    const std::int64_t stamp_us = std::int64_t{input.u16()} * 1000;
    keys.keys.push_back({stamp_us, zarn::pc::KeyEvent::character(input.byte())});
  }
  // Not every one decodes (a count beyond the total, stamps out of order, a character 0): the
  // guard refuses those as it would from the wire.
  return remote::encode(keys);
}

void check_round_trip(std::span<const std::uint8_t> bytes) {
  const auto message = remote::decode(bytes);
  if (!message) return;
  const std::vector<std::uint8_t> again = remote::encode(*message);
  require(again.size() == bytes.size() &&
          std::equal(again.begin(), again.end(), bytes.begin(), bytes.end()));
}

}  // namespace

// The first byte: this device's seat and whether the link is already greeted. Then messages,
// each [what][channel and the time since the last, in ms] and its bytes: with the top bit of
// `what` clear, its other bits are the length of the bytes as they are; with it set, a keys
// message is made of [run][total_keys][watermark ms u16] and as many [stamp ms u16][code] as its
// other bits say (up to kRepeatedKeys), which random bytes seldom reach by themselves.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const auto seat = (data[0] & 1) != 0 ? remote::Seat::player2 : remote::Seat::player1;
  const bool greeted = (data[0] & 2) != 0;
  remote::PeerGuard guard = ready_guard(seat, greeted);
  std::int64_t now_us = 0;
  std::int64_t last_stamp_us = kNoStamp;
  std::uint32_t run = guard.run();
  std::int64_t watermark_us = guard.watermark_us();
  Input input{std::span<const std::uint8_t>(data + 1, size - 1)};
  while (input.left() >= 2) {
    const std::uint8_t what = input.byte();
    const std::uint8_t channel = input.byte();
    const bool reliable = (channel & 1) != 0;
    now_us += std::int64_t{channel >> 1} * 1000;
    const std::vector<std::uint8_t> bytes =
        (what & 0x80) != 0 ? made_keys(input, what & 0x7f) : input.bytes(what);
    check_round_trip(bytes);
    const auto received = guard.receive(bytes, reliable, now_us);
    if (std::holds_alternative<remote::Violation>(received)) {
      // A fault ends the link for good: carry on with a fresh one.
      guard = ready_guard(seat, greeted);
      run = guard.run();
      watermark_us = guard.watermark_us();
      last_stamp_us = kNoStamp;
      continue;
    }
    if (guard.run() != run) {
      run = guard.run();
      last_stamp_us = kNoStamp;
    } else {
      require(guard.watermark_us() >= watermark_us);
    }
    for (const remote::StampedKey& key : std::get<remote::Accepted>(received).new_keys) {
      require(key.stamp_us >= last_stamp_us && key.stamp_us >= watermark_us);
      last_stamp_us = key.stamp_us;
    }
    watermark_us = guard.watermark_us();
  }
  return 0;
}
