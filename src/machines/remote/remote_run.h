#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "machines/remote/lockstep.h"
#include "pc/key_event.h"
#include "pc/machine.h"
#include "pc/screen_keys.h"

namespace zarn::machines::remote {

// What a remote run needs of the device around it: the session clock and turns of the page,
// in which the device hears the other one and sends what is due.
class RunDevice {
 public:
  virtual ~RunDevice() = default;
  // The session clock now, in microseconds.
  virtual std::int64_t session_us() = 0;
  // The page's own clock now, in milliseconds (where the page schedules its sounds).
  virtual double page_ms() = 0;
  // How long the page has been hidden so far, in all: the time its own clock stood still while
  // the session clock went on.
  virtual std::int64_t hidden_us() { return 0; }
  // Gives the page its turn for up to `us` microseconds, at least one turn; a key, a message or
  // a click may end it early. Throws pc::ShutdownRequested where the run is to end.
  virtual void take_turn(std::int64_t us) = 0;
  // Local keys were settled: they are to go to the other device at once.
  virtual void keys_settled() = 0;
  // The other device sent what its player may not type: the link is to end.
  virtual void peer_fault(std::string_view reason) = 0;
  // A key entered the program at virtual time `v_us`.
  virtual void key_entered(Seat seat, std::int64_t v_us) = 0;
  // How long the run has been held up by the other device so far, 0 once it runs again.
  virtual void stalled_for(std::int64_t us) = 0;
  // The device has long had nothing to do but its sparse pings: a run that waits for a key may
  // take longer turns.
  virtual bool quiet() const { return false; }
};

// The time of one run of the program in remote play. Its machine time v is virtual: it moves
// only by the work the program reports and by waits that end on a key, so both devices' programs
// take the same keys at the same passes. v may reach a time only once this device's program
// clock P has (P being the session clock less the time the run stood stalled or its page
// hidden: time does not pass for the game while nobody sees it) and, where the
// program reads keys, once the lockstep knows every key released by then; otherwise the run
// stalls. The lag a stall leaves is kept while the program works and cleared while it waits for
// a key, so the run never races. In a match a stall leaves P alone, as each player's taps are
// timed on their own device's clock, which the network must not stop: there only the passes'
// pace keeps the lag, past a short stall that they catch up unseen.
// Alone again (the other device gone), the lockstep lets everything through and the run goes on
// at the page's pace.
class RemoteRun {
 public:
  // A stall in a match this short is caught up in the passes after it, unseen; beyond it the
  // passes keep their pace and run behind.
  static constexpr std::int64_t kCatchUpUs = 50'000;

  RemoteRun(RunDevice& device, Seat seat, std::int64_t start_us, std::int64_t delay_us);

  Lockstep& lockstep() { return lockstep_; }
  const Lockstep& lockstep() const { return lockstep_; }
  std::int64_t start_us() const { return start_us_; }
  std::chrono::nanoseconds since_start() const {
    return std::chrono::nanoseconds{v_ns_ - start_ns()};
  }
  // The program clock P: the session clock less the lag, never going back.
  std::int64_t program_clock_us();
  // The clock the passes keep pace with: P less what a match's stalls left behind.
  std::int64_t pace_clock_us();
  // Where virtual time `v_ns` falls on the page's clock, as far as can be told now.
  double page_ms_at(std::int64_t v_ns);

  // A key typed on this device, for the lockstep.
  void type_local(pc::KeyEvent key, bool repeat);
  void go_alone();
  bool alone() const { return alone_; }
  bool in_match() const { return in_match_; }
  // The program waits for a key with nothing due from either device: the other need not hear.
  bool idle() const;

  // The program's side.
  void hint(const pc::ScreenKeys& keys);
  void spend(std::chrono::nanoseconds cost);
  std::uint32_t spend_until_key(std::chrono::nanoseconds unit_cost, std::uint32_t count);
  std::optional<pc::KeyEvent> poll();
  pc::KeyEvent wait_key();
  void discard_typed();
  std::uint64_t current_period() const;
  void wait_until_period(std::uint64_t period);

  std::int64_t v_ns() const { return v_ns_; }

 private:
  std::int64_t start_ns() const { return start_us_ * 1000; }
  std::int64_t v_us() const;
  // The furthest v the run may reach now on its way to `target_ns`: at the page's pace, and
  // where keys are read, only as far as every key released by then is known.
  std::int64_t paced_ns(std::int64_t target_ns);
  std::int64_t bound_ns(std::int64_t target_ns);
  // Stalls until every key released by v is known and settled: before the program reads keys.
  void await_keys_known();
  // Settles held keys up to `horizon_us` and sends the local ones taken.
  void settle(std::int64_t horizon_us);
  // Runs to `target_ns` at the page's pace.
  void run_to(std::int64_t target_ns);
  // One turn of the page while the run cannot go on: for `pace_us` at most, counted as stall
  // time (the lag) where the other device holds the run up.
  void wait_turn(std::int64_t pace_us, bool stalled);
  // The session clock less the time the page has been hidden.
  std::int64_t shown_us();
  // The run goes on: the device hears the stall is over.
  void end_stall();
  std::int64_t turn_limit_us() const;
  std::optional<pc::KeyEvent> take();

  RunDevice& device_;
  Lockstep lockstep_;
  std::int64_t start_us_;
  std::int64_t v_ns_;
  std::int64_t lag_us_ = 0;
  std::int64_t pace_lag_us_ = 0;
  std::int64_t stall_held_us_ = 0;  // this stall's time so far, in a match
  std::int64_t hidden_us_;          // the page's hidden time when the lag last took it in
  std::int64_t clock_us_;           // the last P read
  std::optional<std::int64_t> stall_began_us_;
  bool in_match_ = false;
  bool waiting_key_ = false;
  bool alone_ = false;
};

}  // namespace zarn::machines::remote
