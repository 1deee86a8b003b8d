#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <variant>
#include <vector>

#include "base/fixed_ring.h"
#include "machines/remote/rate_bound.h"
#include "machines/remote/remote_messages.h"
#include "machines/remote/violation.h"

namespace zarn::machines::remote {

// One run's keys from the other device, each taken once, by its number (`total_keys` tells
// them), from whichever channel brings it first. The ordered channel brings every key; the
// other may bring a key sooner, lose it, or bring an old copy late: a copy already taken is
// dropped, and keys after a gap wait for the ordered channel. The keys' times are held to the
// sender's promises: none stamped before a watermark it already sent, none after the watermark
// of its own message, no watermark much ahead of this device's clock, and no more keys a second
// than anyone types.
class KeyStream {
 public:
  // How far ahead of this device's session clock a watermark may be.
  static constexpr std::int64_t kMostLeadUs = 1'000'000;
  // The most keys over any second of their stamps.
  static constexpr std::size_t kMostKeysASecond = 40;

  // The keys of `keys` not taken before, in the order of their stamps, or the fault it shows.
  std::variant<std::vector<StampedKey>, Violation> take(const Keys& keys, bool reliable,
                                                        std::int64_t now_us);

  // Every key of the other device stamped before this is taken.
  std::int64_t watermark_us() const { return watermark_us_; }
  std::uint32_t taken() const { return taken_; }

 private:
  static constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::min();
  struct Promise {
    std::uint32_t total_keys;
    std::int64_t watermark_us;
  };
  std::optional<Violation> check_repeats(const Keys& keys) const;
  std::optional<Violation> take_key(const StampedKey& key);
  void keep_promise(Promise promise);

  std::uint32_t taken_ = 0;
  std::int64_t watermark_us_ = kNever;
  Promise reliable_{0, kNever};
  // The watermark of a message beyond a gap, kept until its keys are all taken.
  std::optional<Promise> after_gap_;
  // The last keys taken, the last of them the key numbered taken_.
  base::FixedRing<StampedKey, kRepeatedKeys> recent_;
  // Over the keys' stamps: the sender's clock, which a link's bursts do not crowd.
  RateBound<kMostKeysASecond> key_rate_;
};

}  // namespace zarn::machines::remote
