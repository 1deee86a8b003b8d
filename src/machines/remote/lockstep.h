#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "machines/remote/key_turns.h"
#include "machines/remote/remote_messages.h"
#include "pc/key_event.h"
#include "pc/screen_keys.h"

namespace zarn::machines::remote {

// The merged key stream of one remote run, the same on both devices. Each key, local or remote,
// is stamped with its device's program clock and enters the program when its virtual time v
// reaches stamp + delay, in the order (stamp + delay, seat); before that it is checked against
// the screen's hint that was in force at v = stamp, which both devices know alike. Times are
// microseconds of the session clock.
//
// A key is first held: it is checked ("settled") once the hint at its stamp can no longer
// change, that is once the program has run to its stamp, or waits for a key with nothing due
// before it. A local key that fails the check is dropped (the sender's filter); a remote one is a
// fault of the other device. Until every held key is settled, the program may not run to its
// release.
class Lockstep {
 public:
  Lockstep(Seat local, std::int64_t start_us, std::int64_t delay_us);

  // What limit_us gives once the run is alone.
  static constexpr std::int64_t kNoLimitUs = std::int64_t{1} << 50;

  Seat local_seat() const { return local_; }
  std::int64_t delay_us() const { return delay_us_; }

  // The program's hints, in the order given, each at the v it was given.
  void hint(std::int64_t v_us, const pc::ScreenKeys& keys);
  const pc::ScreenKeys& hint_at(std::int64_t v_us) const;

  // A key typed on this device at program clock `clock_us`: its stamp, which never goes below a
  // stamp or a watermark this device gave before. A held key's repeat taps nothing.
  std::int64_t type_local(pc::KeyEvent key, std::int64_t clock_us, bool repeat = false);
  // The watermark this device promises now: none of its keys will be stamped before it.
  // A key still held caps it, as its stamp is not yet promised to the other device.
  std::int64_t promise(std::int64_t clock_us);
  // The lowest stamp a key typed from now on could take.
  std::int64_t lowest_local_stamp(std::int64_t clock_us) const;

  // The other device's new keys, oldest first, and its watermark. A key stamped before the
  // watermark it had promised, or out of order, is a fault: its reason.
  std::optional<std::string_view> receive(std::span<const StampedKey> keys,
                                          std::int64_t watermark_us);
  std::int64_t remote_watermark_us() const { return remote_watermark_us_; }

  // Checks the held keys stamped at or before `horizon_us`, oldest first. The local keys taken
  // are appended to `sent` (to go to the other device); a remote key its seat may not type, or
  // a tap past a match's last, is a fault: its reason.
  std::optional<std::string_view> settle(std::int64_t horizon_us, std::vector<StampedKey>& sent);
  // Whether a key typed on this device waits to be settled.
  bool holds_local() const { return !held_local_.empty(); }
  // Whether a held key is stamped at or before `horizon_us`.
  bool holds_by(std::int64_t horizon_us) const;

  // The furthest v the program may run to: every key released by then is known and settled.
  std::int64_t limit_us() const;
  bool may_run_to(std::int64_t v_us) const { return v_us <= limit_us(); }
  // Where a program that waits for a key at the hint now in force could settle held keys: the
  // hint holds until the first key is released, and keys not yet known release later than
  // `limit_us` and than what this device may still type.
  std::int64_t quiet_until_us(std::int64_t clock_us) const;

  // The release time of the first key settled and not yet taken.
  std::optional<std::int64_t> next_release_us() const;
  // The oldest key released by `v_us`, taken out of the stream, with its seat.
  struct Entered {
    pc::KeyEvent key;
    Seat seat = Seat::player1;
  };
  std::optional<Entered> take_entered(std::int64_t v_us);
  std::optional<pc::KeyEvent> take(std::int64_t v_us);
  // Throws away every key released by `v_us`.
  void discard(std::int64_t v_us);

  // The other device is gone: the keys it sent and had not had settled are dropped, this
  // device's are let in unchecked, each at once from now on, and the program runs unbounded.
  void go_alone();

  // The local keys sent so far in this run, oldest first.
  const std::vector<StampedKey>& sent_keys() const { return sent_; }

 private:
  struct Held {
    StampedKey key;
    Seat seat = Seat::player1;
    bool repeat = false;
  };
  struct Released {
    std::int64_t release_us = 0;
    Seat seat = Seat::player1;
    std::uint64_t order = 0;  // ties of one seat keep their order of typing
    pc::KeyEvent key;
  };
  struct TimedHint {
    std::int64_t v_us = 0;
    pc::ScreenKeys keys;
    MatchTaps taps;  // a match's hint is given once a match
  };

  std::deque<Held>& held(Seat seat) { return seat == local_ ? held_local_ : held_remote_; }
  std::optional<Seat> first_held() const;
  // The hint in force at `v_us`, as its place in hints_.
  std::optional<std::size_t> entry_at(std::int64_t v_us) const;
  // Checks one held key: the key it types, or none when it may not be typed.
  std::optional<pc::KeyEvent> check(const Held& held);
  void release(const StampedKey& key, Seat seat);
  void release_at(std::int64_t release_us, Seat seat, pc::KeyEvent key);

  Seat local_;
  std::int64_t delay_us_;
  std::int64_t remote_watermark_us_;
  std::int64_t local_floor_us_;  // the last stamp or watermark this device gave
  std::deque<Held> held_local_;
  std::deque<Held> held_remote_;
  std::deque<Released> released_;
  std::uint64_t next_order_ = 0;
  std::vector<TimedHint> hints_;
  std::vector<StampedKey> sent_;
  bool alone_ = false;
};

}  // namespace zarn::machines::remote
