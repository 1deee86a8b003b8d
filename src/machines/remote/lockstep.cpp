/*
 * Merges the keys of two devices into one order that both compute alike. Typed and received keys
 * wait in a queue for each seat; settle() checks them, oldest first, against the hint in force at
 * their stamp and moves the accepted ones to the released list, from which the program takes them
 * when its time arrives. Promised watermarks tell each side how far the other's keys are known,
 * and limit_us() turns that into how far the program may run. Going alone lifts the checks and the
 * limit.
 */
#include "machines/remote/lockstep.h"

#include <algorithm>

namespace zarn::machines::remote {

namespace {

// The key a tap arrives as after key_typed_by; check() counts a key against the match's limit when
// it equals this.
constexpr pc::KeyEvent tap_key(Seat seat) {
  return pc::KeyEvent::character(seat == Seat::player1 ? ' ' : '0');
}

}  // namespace

// The start serves as the first watermark of both sides, so the program may run to start + delay -
// 1 before anything is received.
Lockstep::Lockstep(Seat local, std::int64_t start_us, std::int64_t delay_us)
    : local_(local),
      delay_us_(delay_us),
      remote_watermark_us_(start_us),
      local_floor_us_(start_us) {}

// Hints must come in rising time, as entry_at() searches them by halves. Each has its own tap
// counts, starting at zero.
void Lockstep::hint(std::int64_t v_us, const pc::ScreenKeys& keys) {
  hints_.push_back({v_us, keys, {}});
  hints_.back().taps.screen_entered(keys);
}

std::optional<std::size_t> Lockstep::entry_at(std::int64_t v_us) const {
  const auto after =
      std::upper_bound(hints_.begin(), hints_.end(), v_us,
                       [](std::int64_t v, const TimedHint& h) { return v < h.v_us; });
  if (after == hints_.begin()) return std::nullopt;
  // With hints at 100 and 200, time 199 gives index 0, 200 gives index 1 and 99 gives none. Of two
  // hints at the same time the later one wins.
  return static_cast<std::size_t>(after - hints_.begin()) - 1;
}

const pc::ScreenKeys& Lockstep::hint_at(std::int64_t v_us) const {
  // Static, so that the returned reference outlives the call. A reference into hints_ holds only
  // until the next hint is added.
  static constexpr pc::ScreenKeys kNoHint{};
  const auto entry = entry_at(v_us);
  return entry ? hints_[*entry].keys : kNoHint;
}

std::int64_t Lockstep::lowest_local_stamp(std::int64_t clock_us) const {
  return std::max(local_floor_us_, clock_us);
}

std::int64_t Lockstep::type_local(pc::KeyEvent key, std::int64_t clock_us, bool repeat) {
  // With the floor at 100 and the clock at 90 the stamp is 100, which keeps the local queue in
  // stamp order.
  const std::int64_t stamp = lowest_local_stamp(clock_us);
  local_floor_us_ = stamp;
  if (alone_) {
    // Nobody is left to agree with, so the key is due at its stamp, with neither delay nor check.
    release_at(stamp, local_, key);
  } else {
    held_local_.push_back({{stamp, key}, local_, repeat});
  }
  return stamp;
}

std::int64_t Lockstep::promise(std::int64_t clock_us) {
  std::int64_t watermark = lowest_local_stamp(clock_us);
  // With the clock at 900 and the oldest held key at 700, the promise is 700: that key has not
  // been sent, and a higher watermark would make it back-dated on arrival.
  if (!held_local_.empty()) watermark = std::min(watermark, held_local_.front().key.stamp_us);
  local_floor_us_ = std::max(local_floor_us_, watermark);
  return watermark;
}

std::optional<std::string_view> Lockstep::receive(std::span<const StampedKey> keys,
                                                  std::int64_t watermark_us) {
  const Seat remote = local_ == Seat::player1 ? Seat::player2 : Seat::player1;
  for (const StampedKey& key : keys) {
    // Compared with the watermark of earlier messages; this message's own is stored after the
    // loop, since its keys may lie before it.
    if (key.stamp_us < remote_watermark_us_) return "back-dated key: stamped before its watermark";
    if (!held_remote_.empty() && key.stamp_us < held_remote_.back().key.stamp_us) {
      return "keys out of order";
    }
    if (key.stamp_us > watermark_us) return "a key stamped after its watermark";
    held_remote_.push_back({key, remote});
  }
  remote_watermark_us_ = std::max(remote_watermark_us_, watermark_us);
  return std::nullopt;
}

std::optional<Seat> Lockstep::first_held() const {
  if (held_local_.empty() && held_remote_.empty()) return std::nullopt;
  if (held_remote_.empty()) return local_;
  if (held_local_.empty()) return held_remote_.front().seat;
  const Held& local = held_local_.front();
  const Held& remote = held_remote_.front();
  if (local.key.stamp_us != remote.key.stamp_us) {
    return local.key.stamp_us < remote.key.stamp_us ? local.seat : remote.seat;
  }
  // Equal stamps go to the lower seat on both devices, the same rule release_at() sorts by.
  return std::min(local.seat, remote.seat);
}

bool Lockstep::holds_by(std::int64_t horizon_us) const {
  const auto first = first_held();
  if (!first) return false;
  const auto& queue = *first == local_ ? held_local_ : held_remote_;
  return queue.front().key.stamp_us <= horizon_us;
}

// Call it once for each held key, as an accepted tap is counted against the hint's match.
std::optional<pc::KeyEvent> Lockstep::check(const Held& held) {
  const pc::ScreenKeys& keys = hint_at(held.key.stamp_us);
  const auto typed = key_typed_by(held.seat, keys, held.key.key, held.repeat);
  if (!typed || keys.entry() != pc::ScreenKeys::Entry::match || *typed != tap_key(held.seat)) {
    return typed;
  }
  // A tap past the limit comes back as none, which settle() drops for the local seat and reports
  // as a fault for the remote one.
  if (!hints_[*entry_at(held.key.stamp_us)].taps.take(held.seat)) return std::nullopt;
  return typed;
}

std::optional<std::string_view> Lockstep::settle(std::int64_t horizon_us,
                                                 std::vector<StampedKey>& sent) {
  // The horizon must not pass the point up to which the hints are final, or a key could be judged
  // by a hint that is later replaced.
  while (holds_by(horizon_us)) {
    const Seat seat = *first_held();
    std::deque<Held>& queue = held(seat);
    const Held key = queue.front();
    queue.pop_front();
    const auto typed = check(key);
    if (seat != local_) {
      // The other device's filter is the same check on the same hints: a key it let through
      // that this one refuses, or that it changed, was never typed by an honest page.
      if (!typed || *typed != key.key.key) return "a key its player may not type";
      release(key.key, seat);
      continue;
    }
    if (!typed) continue;
    // The key as changed by the check is what gets released and sent, so the other device's check
    // finds nothing left to change.
    const StampedKey taken{key.key.stamp_us, *typed};
    release(taken, seat);
    sent_.push_back(taken);
    sent.push_back(taken);
  }
  return std::nullopt;
}

void Lockstep::release(const StampedKey& key, Seat seat) {
  release_at(key.stamp_us + delay_us_, seat, key.key);
}

void Lockstep::release_at(std::int64_t release_us, Seat seat, pc::KeyEvent key) {
  const Released released{release_us, seat, next_order_++, key};
  // Ordered by release time, then seat, then order of arrival here. That last number differs
  // between devices but decides only between keys of one seat, so the merged order is the same on
  // both.
  const auto place = std::upper_bound(released_.begin(), released_.end(), released,
                                      [](const Released& a, const Released& b) {
                                        if (a.release_us != b.release_us)
                                          return a.release_us < b.release_us;
                                        if (a.seat != b.seat) return a.seat < b.seat;
                                        return a.order < b.order;
                                      });
  released_.insert(place, released);
}

void Lockstep::go_alone() {
  alone_ = true;
  held_remote_.clear();
  // These keep their stamp + delay release time but skip the check, and are not added to the sent
  // keys.
  for (const Held& key : held_local_) release(key.key, key.seat);
  held_local_.clear();
}

std::int64_t Lockstep::limit_us() const {
  if (alone_) return kNoLimitUs;
  // A remote key yet to come is stamped at the watermark or later. With the watermark at 1,000 and
  // a delay of 50 it releases at 1,050 or after, so 1,049 is the limit; a held key stamped 980
  // lowers it to 1,029.
  std::int64_t limit = remote_watermark_us_ + delay_us_ - 1;
  if (const auto first = first_held()) {
    const auto& queue = *first == local_ ? held_local_ : held_remote_;
    limit = std::min(limit, queue.front().key.stamp_us + delay_us_ - 1);
  }
  return limit;
}

std::int64_t Lockstep::quiet_until_us(std::int64_t clock_us) const {
  // With that limit of 1,049, a local clock of 990 gives 1,039, as a key typed now would release
  // at 1,040; a key already due at 1,020 brings it down to 1,019.
  std::int64_t quiet = std::min(limit_us(), lowest_local_stamp(clock_us) + delay_us_ - 1);
  if (const auto next = next_release_us()) quiet = std::min(quiet, *next - 1);
  return quiet;
}

std::optional<std::int64_t> Lockstep::next_release_us() const {
  if (released_.empty()) return std::nullopt;
  return released_.front().release_us;
}

std::optional<Lockstep::Entered> Lockstep::take_entered(std::int64_t v_us) {
  // The list is sorted, so if its front is not due, nothing is. One key is handed out a call; the
  // caller repeats until none comes back.
  if (released_.empty() || released_.front().release_us > v_us) return std::nullopt;
  const Entered entered{released_.front().key, released_.front().seat};
  released_.pop_front();
  return entered;
}

std::optional<pc::KeyEvent> Lockstep::take(std::int64_t v_us) {
  const auto entered = take_entered(v_us);
  if (!entered) return std::nullopt;
  return entered->key;
}

void Lockstep::discard(std::int64_t v_us) {
  // Keys due later, and those still held, stay.
  while (take(v_us)) {
  }
}

}  // namespace zarn::machines::remote
