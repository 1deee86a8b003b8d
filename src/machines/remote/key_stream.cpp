/*
 * Turns messages that overlap, arrive late or skip ahead into one sequence of keys. take() first
 * checks the message as a whole, then finds by number which of its keys are new, takes those, and
 * finally raises the watermark. A fault at any step is returned in place of keys.
 */
#include "machines/remote/key_stream.h"

#include <algorithm>

namespace zarn::machines::remote {

std::variant<std::vector<StampedKey>, Violation> KeyStream::take(const Keys& keys, bool reliable,
                                                                 std::int64_t now_us) {
  if (keys.watermark_us > now_us + kMostLeadUs) return Violation{"a watermark too far ahead"};
  for (const StampedKey& key : keys.keys) {
    if (key.stamp_us > keys.watermark_us) return Violation{"a key after its watermark"};
  }
  // Just the ordered channel can be held to its last message; on the other one an old copy may
  // arrive late with lower figures.
  if (reliable) {
    if (keys.total_keys < reliable_.total_keys) return Violation{"keys taken back"};
    if (keys.watermark_us < reliable_.watermark_us) return Violation{"a watermark taken back"};
    reliable_ = {keys.total_keys, keys.watermark_us};
  }
  if (const auto fault = check_repeats(keys)) return *fault;
  // The number of the sender's keys before the first one here.
  const std::uint32_t before = keys.total_keys - static_cast<std::uint32_t>(keys.keys.size());
  // The keys beyond the gap are not stored, since the ordered channel will bring them; the latest
  // watermark among such messages is.
  if (before > taken_) {
    if (reliable) return Violation{"keys missing"};
    if (!after_gap_ || after_gap_->watermark_us < keys.watermark_us) {
      after_gap_ = Promise{keys.total_keys, keys.watermark_us};
    }
    return std::vector<StampedKey>{};
  }
  std::vector<StampedKey> taken_now;
  // With total_keys 10 and 3 keys here, `before` is 7; if 8 are taken, the loop starts at index 1.
  // For an old copy the start lies at or past the end and nothing is taken.
  for (std::size_t i = taken_ - before; i < keys.keys.size(); ++i) {
    if (const auto fault = take_key(keys.keys[i])) return *fault;
    taken_now.push_back(keys.keys[i]);
  }
  // Raised after the keys are taken, or this message's own keys would look back-dated.
  keep_promise({keys.total_keys, keys.watermark_us});
  if (after_gap_ && after_gap_->total_keys <= taken_) {
    keep_promise(*after_gap_);
    after_gap_.reset();
  }
  return taken_now;
}

// A copy of a key already taken is the same key.
std::optional<Violation> KeyStream::check_repeats(const Keys& keys) const {
  const std::uint32_t before = keys.total_keys - static_cast<std::uint32_t>(keys.keys.size());
  // With 10 taken and 4 remembered, numbers 6 to 9 can be compared, and number 7 sits at index 1.
  // Copies older than that pass unchecked.
  const std::uint32_t first_recent = taken_ - static_cast<std::uint32_t>(recent_.size());
  for (std::size_t i = 0; i < keys.keys.size(); ++i) {
    const std::uint32_t number = before + static_cast<std::uint32_t>(i);  // from 0
    if (number >= first_recent && number < taken_ &&
        recent_[number - first_recent] != keys.keys[i]) {
      return Violation{"a key changed between copies"};
    }
  }
  return std::nullopt;
}

std::optional<Violation> KeyStream::take_key(const StampedKey& key) {
  // The watermark is past every key taken, so a key not back-dated is in order too.
  if (key.stamp_us < watermark_us_) return Violation{"a back-dated key"};
  if (!key_rate_.admit(key.stamp_us)) return Violation{"more than 40 keys a second"};
  if (recent_.full()) recent_.pop_front();
  recent_.push_back(key);
  ++taken_;
  return std::nullopt;
}

// A watermark holds once every key before it is taken.
void KeyStream::keep_promise(Promise promise) {
  if (promise.total_keys > taken_) return;
  // The maximum, so that a late copy with a lower watermark does not pull it back.
  watermark_us_ = std::max(watermark_us_, promise.watermark_us);
}

}  // namespace zarn::machines::remote
