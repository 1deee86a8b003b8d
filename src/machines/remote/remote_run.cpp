#include "machines/remote/remote_run.h"

#include <algorithm>
#include <vector>

#include "pc/tone_periods.h"
#include "pc/work_costs.h"

namespace zarn::machines::remote {

namespace {

// How far the program may run ahead of its clock before it gives the page its turn: a
// millisecond, as on the page's own clock.
constexpr std::int64_t kAheadUs = 1000;
// The longest turn: heartbeats go out from the waits, in a match and while the program works.
// Waiting for a key with nothing due, the page sleeps long: a key or a message wakes it.
constexpr std::int64_t kMatchTurnUs = 10'000;
constexpr std::int64_t kTurnUs = 50'000;
constexpr std::int64_t kIdleTurnUs = 250'000;
constexpr std::int64_t kQuietTurnUs = 1'000'000;

std::int64_t ceil_us(std::int64_t ns) {
  return ns / 1000 + (ns % 1000 > 0 ? 1 : 0);
}

}  // namespace

RemoteRun::RemoteRun(RunDevice& device, Seat seat, std::int64_t start_us, std::int64_t delay_us)
    : device_(device),
      lockstep_(seat, start_us, delay_us),
      start_us_(start_us),
      v_ns_(start_us * 1000),
      hidden_us_(device.hidden_us()),
      clock_us_(start_us) {}

std::int64_t RemoteRun::v_us() const {
  return v_ns_ / 1000;
}

std::int64_t RemoteRun::program_clock_us() {
  // The page hidden, the program stands still as its own clock does; the session clock and
  // the other device go on.
  const std::int64_t hidden = device_.hidden_us();
  lag_us_ = std::max<std::int64_t>(0, lag_us_ + hidden - hidden_us_);
  hidden_us_ = hidden;
  clock_us_ = std::max(clock_us_, device_.session_us() - lag_us_);
  return clock_us_;
}

std::int64_t RemoteRun::pace_clock_us() {
  return program_clock_us() - pace_lag_us_;
}

double RemoteRun::page_ms_at(std::int64_t v_ns) {
  const double ahead_ns = static_cast<double>(v_ns - pace_clock_us() * 1000);
  return device_.page_ms() + ahead_ns / 1e6;
}

void RemoteRun::type_local(pc::KeyEvent key, bool repeat) {
  lockstep_.type_local(key, program_clock_us(), repeat);
}

void RemoteRun::go_alone() {
  alone_ = true;
  lockstep_.go_alone();
  end_stall();
}

void RemoteRun::hint(const pc::ScreenKeys& keys) {
  in_match_ = keys.entry() == pc::ScreenKeys::Entry::match;
  lockstep_.hint(v_us(), keys);
}

bool RemoteRun::idle() const {
  return waiting_key_ && !stall_began_us_ && !lockstep_.holds_local();
}

std::int64_t RemoteRun::turn_limit_us() const {
  if (in_match_) return kMatchTurnUs;
  if (!idle()) return kTurnUs;
  return device_.quiet() ? kQuietTurnUs : kIdleTurnUs;
}

void RemoteRun::settle(std::int64_t horizon_us) {
  std::vector<StampedKey> sent;
  const auto fault = lockstep_.settle(horizon_us, sent);
  if (!sent.empty()) device_.keys_settled();
  if (fault) device_.peer_fault(*fault);
}

std::int64_t RemoteRun::paced_ns(std::int64_t target_ns) {
  return std::min(target_ns, (pace_clock_us() + kAheadUs) * 1000);
}

std::int64_t RemoteRun::bound_ns(std::int64_t target_ns) {
  return std::min(paced_ns(target_ns), (lockstep_.limit_us() + 1) * 1000 - 1);
}

void RemoteRun::await_keys_known() {
  for (;;) {
    settle(v_us());
    if (lockstep_.may_run_to(v_us())) break;
    wait_turn(turn_limit_us(), true);
  }
  end_stall();
}

void RemoteRun::end_stall() {
  if (!stall_began_us_) return;
  stall_began_us_.reset();
  stall_held_us_ = 0;
  device_.stalled_for(0);
}

std::int64_t RemoteRun::shown_us() {
  return device_.session_us() - device_.hidden_us();
}

void RemoteRun::wait_turn(std::int64_t pace_us, bool stalled) {
  const std::int64_t before = device_.session_us();
  // The time hidden in the turn goes to the lag once, in program_clock_us.
  const std::int64_t shown_before = shown_us();
  if (stalled) {
    if (!stall_began_us_) stall_began_us_ = before;
    device_.stalled_for(before - *stall_began_us_);
  } else {
    end_stall();
  }
  device_.take_turn(std::clamp<std::int64_t>(pace_us, 0, turn_limit_us()));
  if (!stalled) return;
  const std::int64_t held = std::max<std::int64_t>(0, shown_us() - shown_before);
  // Outside a match the clock does not pass for the program while the other device holds it
  // up, so the screens never race. In a match it does: a tap is stamped on its player's own
  // clock, which a late link must not stop; only the passes' pace keeps the stall's time, past a
  // short catch-up.
  if (!in_match_) {
    lag_us_ += held;
    return;
  }
  const std::int64_t caught_before = std::min(stall_held_us_, kCatchUpUs);
  stall_held_us_ += held;
  pace_lag_us_ += held - (std::min(stall_held_us_, kCatchUpUs) - caught_before);
}

void RemoteRun::run_to(std::int64_t target_ns) {
  // Work that reads no key needs no key known: it keeps the page's pace only, so the countdown
  // shows on both screens at the same session time.
  for (;;) {
    settle(v_us());
    v_ns_ = std::max(v_ns_, paced_ns(target_ns));
    if (v_ns_ >= target_ns) break;
    wait_turn(ceil_us(target_ns) - pace_clock_us(), false);
  }
  settle(v_us());
}

void RemoteRun::spend(std::chrono::nanoseconds cost) {
  run_to(v_ns_ + cost.count());
}

std::uint32_t RemoteRun::spend_until_key(std::chrono::nanoseconds unit_cost, std::uint32_t count) {
  await_keys_known();
  const std::int64_t start = v_ns_;
  const auto next = lockstep_.next_release_us();
  if (next && *next <= v_us()) return 0;
  for (;;) {
    // The pass after the one the first key is released in is the one that takes it.
    std::uint32_t units = count;
    if (const auto release = lockstep_.next_release_us()) {
      const std::chrono::nanoseconds until_key{*release * 1000 - start};
      units = pc::units_to_reach(until_key, unit_cost, count);
    }
    const std::int64_t target = start + unit_cost.count() * units;
    v_ns_ = std::max(v_ns_, bound_ns(target));
    if (v_ns_ >= target) {
      settle(v_us());
      end_stall();
      return units;
    }
    const std::int64_t clock_us = pace_clock_us();
    const bool stalled = lockstep_.limit_us() < std::min(ceil_us(target), clock_us + kAheadUs);
    wait_turn(stalled ? turn_limit_us() : ceil_us(target) - clock_us, stalled);
    settle(v_us());
  }
}

std::optional<pc::KeyEvent> RemoteRun::take() {
  const auto entered = lockstep_.take_entered(v_us());
  if (!entered) return std::nullopt;
  device_.key_entered(entered->seat, v_us());
  return entered->key;
}

std::optional<pc::KeyEvent> RemoteRun::poll() {
  await_keys_known();
  return take();
}

pc::KeyEvent RemoteRun::wait_key() {
  await_keys_known();
  for (;;) {
    settle(std::max(v_us(), lockstep_.quiet_until_us(program_clock_us())));
    if (const auto key = take()) {
      end_stall();
      waiting_key_ = false;
      return *key;
    }
    // Nothing moves on the screen while the program waits: the lag of a stall goes here.
    lag_us_ = 0;
    pace_lag_us_ = 0;
    waiting_key_ = true;
    const auto release = lockstep_.next_release_us();
    if (release) {
      const std::int64_t at_ns = *release * 1000;
      if (bound_ns(at_ns) >= at_ns) {
        v_ns_ = std::max(v_ns_, at_ns);
        continue;
      }
    }
    const std::int64_t clock_us = pace_clock_us();
    const bool stalled = release && lockstep_.limit_us() < *release;
    wait_turn(release && !stalled ? *release - clock_us : turn_limit_us(), stalled);
  }
}

void RemoteRun::discard_typed() {
  await_keys_known();
  lockstep_.discard(v_us());
}

std::uint64_t RemoteRun::current_period() const {
  return pc::period_at(since_start());
}

void RemoteRun::wait_until_period(std::uint64_t period) {
  run_to(start_ns() + pc::start_of_period(period).count());
}

}  // namespace zarn::machines::remote
