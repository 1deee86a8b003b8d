#include "machines/remote/remote_session.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "pc/machine.h"

namespace zarn::machines::remote {

namespace {

constexpr double kMeasurePingMs = 10;
// Heartbeats: every 25 ms while a match is on, every 50 ms while the program works, none while it
// waits for a key with nothing due (the page sleeps there). A device that needs the other's
// promise asks with its own: see on_keys.
constexpr double kMatchHeartbeatMs = 25;
constexpr double kHeartbeatMs = 50;
constexpr double kIdleTurnMs = 250;
constexpr double kAnswerMs = 20;
// The unreliable copy repeats the keys of the last 100 ms, so a lost datagram costs nothing.
constexpr std::int64_t kRepeatUs = 100'000;
constexpr double kWaitingMs = 250;
constexpr double kAloneMs = 15'000;
// A run starts this long after its Start is sent, besides two delays: one for the Start's way
// to the other device (the delay covers the slowest of its trips), one for its program to end
// the run it has.
constexpr std::int64_t kStartLeadUs = 50'000;

constexpr int seat_value(Seat seat) {
  return static_cast<int>(seat);
}

constexpr double ms_of(std::int64_t us) {
  return static_cast<double>(us) / 1000.0;
}

}  // namespace

RemoteSession::RemoteSession(SessionPage& page) : page_(page) {}

std::optional<Seat> RemoteSession::seat() const {
  if (state_ == State::unlinked) return std::nullopt;
  return seat_;
}

std::int64_t RemoteSession::page_us() {
  return std::llround(running_ms() * 1000.0);
}

std::int64_t RemoteSession::session_us() {
  // Player 1's running clock is the session's; player 2's follows it through the offset, which
  // holds still in a match: a better estimate then would move player 2's times.
  if (!run_ || !run_->in_match()) offset_us_ = sync_.offset_us();
  return page_us() + (seat_ == Seat::player1 ? 0 : offset_us_);
}

double RemoteSession::page_ms() {
  return page_.now_ms();
}

std::int64_t RemoteSession::hidden_us() {
  return std::llround(page_.hidden_ms() * 1000.0);
}

void RemoteSession::linked(Seat seat) {
  // A partner anew (a page reloaded, or back after it left): all it knew is gone. A run from
  // before plays on alone until the first run with it starts.
  seat_ = seat;
  state_ = State::linked;
  hello_heard_ = false;
  guard_ = PeerGuard(seat);
  sync_ = ClockSync{};
  last_run_ = 0;
  pending_start_.reset();
  early_keys_.clear();
  linked_ms_ = running_ms();
  last_heard_ms_ = linked_ms_;
  last_ping_ms_ = -1e9;
  busy_ms_ = linked_ms_;
  quiet_ = false;
  send(Hello{kProtocolVersion, seat}, true);
  show(LinkState::connecting);
}

void RemoteSession::unlinked() {
  if (state_ == State::linked) go_alone(LinkState::partner_left);
}

void RemoteSession::send(const Message& message, bool reliable) {
  // A hidden page answers no ping and beats no heart: to the other device it is away, and is
  // waited for by the rules of a silent link. What the ordered channel carries must all arrive.
  if (!reliable && page_.hidden()) return;
  const std::vector<std::uint8_t> bytes = encode(message);
  page_.send(bytes, reliable);
}

void RemoteSession::received(std::span<const std::uint8_t> bytes, bool reliable) {
  if (state_ != State::linked) return;
  if (silent_ms() > lost_after_ms()) heard_again_ms_ = running_ms();
  last_heard_ms_ = running_ms();
  auto result = guard_.receive(bytes, reliable, session_us());
  if (const auto* violation = std::get_if<Violation>(&result)) return fail(violation->reason);
  Accepted& accepted = std::get<Accepted>(result);
  if (accepted.message) on_message(*accepted.message, std::move(accepted.new_keys));
}

void RemoteSession::on_message(const Message& message, std::vector<StampedKey> new_keys) {
  if (std::holds_alternative<Hello>(message)) {
    hello_heard_ = true;
  } else if (const auto* ping = std::get_if<Ping>(&message)) {
    send(Pong{ping->sequence, ping->sent_us, page_us()}, false);
  } else if (const auto* pong = std::get_if<Pong>(&message)) {
    // A round trip that took in a silence of the link says nothing of its delay.
    sync_.add(pong->ping_sent_us, pong->reply_us, page_us(),
              ms_of(pong->ping_sent_us) >= heard_again_ms_);
  } else if (const auto* start = std::get_if<Start>(&message)) {
    last_run_ = start->run;
    pending_start_ = *start;
    early_keys_.clear();
  } else if (std::holds_alternative<Keys>(message)) {
    on_keys(std::move(new_keys));
  } else if (const auto* bye = std::get_if<Bye>(&message)) {
    go_alone(bye->reason == Bye::Reason::left ? LinkState::partner_left : LinkState::partner_fault);
  }
}

void RemoteSession::on_keys(std::vector<StampedKey> new_keys) {
  // The keys of the run about to start here wait for it.
  if (pending_start_ && pending_start_->run == guard_.run()) {
    early_keys_.insert(early_keys_.end(), new_keys.begin(), new_keys.end());
    return;
  }
  if (!run_ || run_number_ != guard_.run() || run_->alone()) return;
  const auto fault = run_->lockstep().receive(new_keys, guard_.watermark_us());
  if (fault) return fail(*fault);
  // In a match the heartbeats keep the other device going. Outside one, new keys are answered
  // at once; so is a promise that this device's last no longer covers with the delay, and one
  // that stands still (the other holds a key or is held up, and asks again, as an answer may be
  // lost).
  if (run_->in_match()) return;
  const std::int64_t promise = guard_.watermark_us();
  const bool uncovered = promise >= last_promise_us_ + run_->lockstep().delay_us();
  const bool asked = promise == heard_promise_us_ && running_ms() - last_heartbeat_ms_ >= kAnswerMs;
  heard_promise_us_ = promise;
  if (!new_keys.empty() || uncovered || asked) send_heartbeat();
}

bool RemoteSession::type_local(pc::KeyEvent key, bool repeat) {
  // A remote run goes on alone once the other device is gone, and still takes its keys.
  if (!run_) return false;
  run_->type_local(key, repeat);
  // Outside a match the other device may be silent: its answer lets the key be settled.
  if (!run_->in_match()) send_heartbeat();
  return true;
}

void RemoteSession::keys_settled() {
  send_reliable_keys();
  // In a match the unreliable copy goes with the next heartbeat, soon enough for a loss.
  if (!run_->in_match()) send_heartbeat();
}

void RemoteSession::send_reliable_keys() {
  const std::vector<StampedKey>& sent = run_->lockstep().sent_keys();
  // Where the program clock stood at each stamp, on the page's clock: the log maps one to the
  // other by it.
  const double clock_ms = ms_of(run_->program_clock_us());
  const double now_ms = page_.now_ms();
  while (reliable_sent_ < sent.size()) {
    const std::size_t count = std::min(kRepeatedKeys, sent.size() - reliable_sent_);
    Keys keys{run_number_, static_cast<std::uint32_t>(reliable_sent_ + count), 0, {}};
    keys.keys.assign(sent.begin() + static_cast<std::ptrdiff_t>(reliable_sent_),
                     sent.begin() + static_cast<std::ptrdiff_t>(reliable_sent_ + count));
    for (const StampedKey& key : keys.keys) {
      page_.event(static_cast<int>(RemoteEvent::key_sent), seat_value(seat_), ms_of(key.stamp_us),
                  now_ms - (clock_ms - ms_of(key.stamp_us)));
    }
    reliable_sent_ += count;
    // Keys still to come cap the promise at the first of them.
    keys.watermark_us = reliable_sent_ < sent.size()
                            ? sent[reliable_sent_].stamp_us
                            : run_->lockstep().promise(run_->program_clock_us());
    last_promise_us_ = std::max(last_promise_us_, keys.watermark_us);
    send(keys, true);
  }
}

void RemoteSession::send_heartbeat() {
  if (!run_ || run_->alone() || state_ != State::linked) return;
  last_heartbeat_ms_ = running_ms();
  const std::vector<StampedKey>& sent = run_->lockstep().sent_keys();
  Keys keys{run_number_,
            static_cast<std::uint32_t>(reliable_sent_),
            run_->lockstep().promise(run_->program_clock_us()),
            {}};
  last_promise_us_ = std::max(last_promise_us_, keys.watermark_us);
  // The keys not yet gone reliably go with the next reliable copy; this one repeats the recent.
  std::size_t first = reliable_sent_;
  while (first > 0 && reliable_sent_ - first < kRepeatedKeys &&
         sent[first - 1].stamp_us >= keys.watermark_us - kRepeatUs) {
    --first;
  }
  keys.keys.assign(sent.begin() + static_cast<std::ptrdiff_t>(first),
                   sent.begin() + static_cast<std::ptrdiff_t>(reliable_sent_));
  send(keys, false);
}

bool RemoteSession::heartbeat_due(double now_ms) {
  // In a match, only a promise that moved is news.
  if (run_->in_match()) {
    return now_ms - last_heartbeat_ms_ >= kMatchHeartbeatMs &&
           run_->lockstep().promise(run_->program_clock_us()) > last_promise_us_;
  }
  return !run_->idle() && now_ms - last_heartbeat_ms_ >= kHeartbeatMs;
}

void RemoteSession::send_pings() {
  if (!hello_heard_) return;
  const double now = running_ms();
  const bool measuring = now - linked_ms_ < kMeasureMs;
  const double period = measuring ? kMeasurePingMs : (quiet_ ? kQuietPingMs : kPingMs);
  if (now - last_ping_ms_ < period) return;
  last_ping_ms_ = now;
  send(Ping{next_ping_++, page_us()}, false);
}

void RemoteSession::follow_quiet(double now_ms) {
  if (!run_ || !run_->idle()) busy_ms_ = now_ms;
  const bool quiet = now_ms - busy_ms_ >= kQuietAfterMs;
  // Woken, this device expects the other's word sooner than it has been coming.
  if (quiet_ && !quiet) woke_ms_ = now_ms;
  quiet_ = quiet;
}

void RemoteSession::serve() {
  if (state_ != State::linked) return;
  follow_quiet(running_ms());
  send_pings();
  watch_silence();
  if (state_ != State::linked) return;
  const double now = running_ms();
  if (run_ && !run_->alone() && heartbeat_due(now)) send_heartbeat();
  // Player 1's device starts the first run once it has measured the link.
  if (seat_ == Seat::player1 && last_run_ == 0 && hello_heard_ && now - linked_ms_ >= kMeasureMs &&
      sync_.has_estimate()) {
    request_run();
  }
  if (shown_ == LinkState::connecting && last_run_ > 0) show(LinkState::connected);
  if (shown_ == LinkState::connected &&
      std::abs(ms_of(sync_.round_trip_us()) - shown_round_trip_ms_) >= 1.0) {
    show(LinkState::connected);
  }
}

void RemoteSession::request_run() {
  if (state_ != State::linked || seat_ != Seat::player1) return;
  const std::int64_t delay = sync_.lockstep_delay_us();
  const Start start{last_run_ + 1, session_us() + kStartLeadUs + 2 * delay, delay};
  last_run_ = start.run;
  pending_start_ = start;
  guard_.run_started(start.run);
  send(start, true);
}

bool RemoteSession::run_ending() const {
  return pending_start_.has_value();
}

double RemoteSession::turn_ms() const {
  if (state_ != State::linked) return 1e9;
  if (running_ms() - linked_ms_ < kMeasureMs) return kMeasurePingMs / 2;
  if (run_ && run_->in_match()) return kMatchHeartbeatMs / 2;
  return run_ && run_->idle() ? kIdleTurnMs : kHeartbeatMs;
}

RemoteRun& RemoteSession::begin_run(const Start& start) {
  pending_start_.reset();
  run_number_ = start.run;
  reliable_sent_ = 0;
  last_promise_us_ = start.start_us;
  heard_promise_us_ = start.start_us;
  run_ = std::make_unique<RemoteRun>(*this, seat_, start.start_us, start.delay_us);
  if (state_ != State::linked) run_->go_alone();
  page_.event(static_cast<int>(RemoteEvent::run_started), static_cast<int>(start.run),
              ms_of(start.start_us), page_.now_ms());
  std::vector<StampedKey> early;
  early.swap(early_keys_);
  on_keys(std::move(early));
  return *run_;
}

void RemoteSession::end_run() {
  run_.reset();
}

void RemoteSession::take_turn(std::int64_t us) {
  serve();
  if (run_ending()) throw pc::ShutdownRequested{};
  // A quiet turn ends when the next ping is due.
  page_.sleep_ms(
      quiet() ? std::min(ms_of(us), std::max(1.0, last_ping_ms_ + kQuietPingMs - running_ms()))
              : ms_of(us));
  serve();
  if (run_ending()) throw pc::ShutdownRequested{};
}

void RemoteSession::peer_fault(std::string_view reason) {
  fail(reason);
}

void RemoteSession::key_entered(Seat seat, std::int64_t v_us) {
  busy_ms_ = running_ms();
  page_.event(static_cast<int>(RemoteEvent::key_entered), seat_value(seat), ms_of(v_us),
              page_.now_ms());
}

void RemoteSession::tone_started(double hz, std::int64_t v_ns, double page_ms) {
  page_.event(static_cast<int>(RemoteEvent::tone), static_cast<int>(std::lround(hz)),
              static_cast<double>(v_ns) / 1e6, page_ms);
}

void RemoteSession::stalled_for(std::int64_t us) {
  stalled_ms_ = ms_of(us);
  if (state_ != State::linked || shown_ == LinkState::lost) return;
  if (stalled_ms_ > kWaitingMs) {
    if (shown_ != LinkState::waiting) show(LinkState::waiting);
  } else if (shown_ == LinkState::waiting) {
    show(LinkState::connected);
  }
}

double RemoteSession::silent_ms() const {
  return running_ms() - std::max(last_heard_ms_, woke_ms_);
}

double RemoteSession::lost_after_ms() const {
  return quiet_ ? kQuietLostMs : kLostMs;
}

void RemoteSession::watch_silence() {
  if (running_ms() - last_heard_ms_ > kAloneMs) {
    // The other may still hear this one: it need not wait as long.
    send(Bye{Bye::Reason::left}, true);
    return go_alone(LinkState::partner_left);
  }
  if (silent_ms() > lost_after_ms()) {
    if (shown_ != LinkState::lost) show(LinkState::lost);
  } else if (shown_ == LinkState::lost) {
    show(last_run_ > 0 ? LinkState::connected : LinkState::connecting);
  }
}

void RemoteSession::show(LinkState state) {
  shown_ = state;
  shown_round_trip_ms_ = ms_of(sync_.round_trip_us());
  page_.status(static_cast<int>(state), shown_round_trip_ms_);
}

void RemoteSession::go_alone(LinkState why) {
  state_ = State::alone;
  if (run_) run_->go_alone();
  show(why);
}

void RemoteSession::fail(std::string_view reason) {
  if (state_ != State::linked) return;
  send(Bye{Bye::Reason::fault}, true);
  page_.fault(reason);
  go_alone(LinkState::partner_fault);
}

}  // namespace zarn::machines::remote
