/*
 * Runs the program and its remote session in simulated time and records what a test reads back.
 * body() serves the session until a start is due, then run_once() plays that run on a machine
 * whose clock, keyboard and tones are tied to it. Outgoing messages pass through send(), which
 * applies loss, jitter and holds and then queues them as events on the peer; such an event hands
 * the bytes to the peer's session and wakes its program. Page clocks are derived from simulated
 * time and the hidden spans. Until connect() is called, messages go nowhere.
 */
#include "machines/remote/play/sim_device.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <variant>

#include "machines/remote/remote_messages.h"
#include "machines/remote/remote_parts.h"
#include "machines/web/web_machine.h"
#include "pc/machine.h"
#include "pc/tone_clock.h"
#include "pc/video_memory.h"
#include "program/run_program.h"
#include "support/text_grid.h"

namespace zarn::testing {

namespace {

using machines::remote::RemoteRun;

// Whole-number division, and the speaker compares for equality: the program's tone must come to
// the same divisor or "Partez !" goes unnoticed.
constexpr std::uint16_t kPartezDivisor = pc::kTimerInputHz / 600;

// The countdown's last tone tells the player "Partez !" is on the screen.
class CountdownSpeaker final : public pc::Speaker {
 public:
  CountdownSpeaker(SimDevice& device, RemoteRun& run) : device_(device), run_(run) {}
  void schedule(const pc::SpeakerChange& change) override {
    if (change.on && change.divisor == kPartezDivisor) device_.partez(run_.v_ns());
  }
  // Nothing to undo: the tone was reported when it was scheduled, and no sound is kept.
  void withdraw_from(std::uint64_t /*period*/) override {}

 private:
  SimDevice& device_;
  RemoteRun& run_;
};

// The remote run's machine, without a page around it.
class SimMachine final : public pc::Machine {
 public:
  SimMachine(SimDevice& device, RemoteRun& run)
      : device_(device),
        run_(run),
        clock_(run),
        keyboard_(run),
        tone_clock_(run),
        speaker_(device, run) {}

  pc::VideoMemory& video() override { return video_; }
  pc::Keyboard& keyboard() override { return keyboard_; }
  pc::Clock& clock() override { return clock_; }
  pc::Console& console() override { return console_; }
  pc::Speaker& speaker() override { return speaker_; }
  pc::ToneClock& tone_clock() override { return tone_clock_; }
  void hint_screen_keys(const pc::ScreenKeys& keys) override {
    run_.hint(keys);
    device_.hinted(keys, read_grid(video_.snapshot().canvas));
  }

 private:
  SimDevice& device_;
  RemoteRun& run_;
  pc::VideoMemory video_;
  machines::remote::RemoteClock clock_;
  machines::remote::RemoteKeyboard keyboard_;
  machines::remote::RemoteToneClock tone_clock_;
  machines::web::PageConsole console_;
  CountdownSpeaker speaker_;
};

}  // namespace

SimDevice::SimDevice(Simulation& sim, std::size_t index, PageClock clock, std::uint32_t seed)
    : sim_(sim), index_(index), clock_(clock), random_(seed) {}

// Adds up the hidden spans, the current one only as far as `at_us`. With the page hidden over [2
// s, 5 s) this gives 2 s at 4 s and 3 s at 9 s. Spans must not overlap, or the shared part counts
// twice.
std::int64_t SimDevice::hidden_by(std::int64_t at_us) const {
  std::int64_t hidden = 0;
  for (const auto& [from, until] : hidden_) {
    if (at_us > from) hidden += std::min(at_us, until) - from;
  }
  return hidden;
}

std::int64_t SimDevice::shown_from(std::int64_t at_us) const {
  for (const auto& [from, until] : hidden_) {
    if (at_us >= from && at_us < until) return until;
  }
  return at_us;
}

double SimDevice::now_ms() {
  const std::int64_t shown = sim_.now_us() - hidden_by(sim_.now_us());
  return clock_.at_zero_ms + static_cast<double>(shown) / 1000.0 * clock_.rate;
}

double SimDevice::running_ms() {
  return clock_.at_zero_ms + static_cast<double>(sim_.now_us()) / 1000.0 * clock_.rate;
}

// Scaled by the same rate as the other clocks, so that now_ms() plus hidden_ms() equals
// running_ms().
double SimDevice::hidden_ms() {
  return static_cast<double>(hidden_by(sim_.now_us())) / 1000.0 * clock_.rate;
}

bool SimDevice::hidden() {
  return shown_from(sim_.now_us()) != sim_.now_us();
}

void SimDevice::sleep_ms(double ms) {
  const std::int64_t now = sim_.now_us();
  std::int64_t until = now + std::llround(ms * 1000.0 / clock_.rate);
  // The page's timer does not run while it is hidden: the page wakes the program as it shows.
  for (const auto& [from, to] : hidden_) {
    // The `now + 1` lets even a sleep of zero meet a span that begins right now. A sleep of 5 s
    // begun at 1 s, with the page hidden over [2 s, 5 s), ends at 5 s.
    if (from < std::max(until, now + 1) && to > now) until = to;
  }
  sim_.sleep(index_, until - now);
}

void SimDevice::send(std::span<const std::uint8_t> bytes, bool reliable) {
  if (peer_ == nullptr) return;
  bytes_sent.emplace_back(sim_.now_us(), bytes.size());
  const auto message = machines::remote::decode(bytes);
  if (message && std::holds_alternative<machines::remote::Ping>(*message)) {
    pings_at_us.push_back(sim_.now_us());
  }
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const bool lost = unit(random_) < path_.loss;
  if (lost && !reliable) return;
  const auto jitter = static_cast<std::int64_t>(
      std::llround((unit(random_) * 2.0 - 1.0) * static_cast<double>(path_.jitter_us)));
  std::int64_t sent_at = sim_.now_us();
  if (sent_at >= path_.held_from_us && sent_at < path_.held_until_us) sent_at = path_.held_until_us;
  // Jitter larger than the delay would otherwise put the arrival before the sending.
  std::int64_t at = sent_at + std::max<std::int64_t>(0, path_.delay_us + jitter);
  if (reliable) {
    // The round trip of the second sending: with a delay of 40 ms, 80 ms more.
    if (lost) at += 2 * path_.delay_us;
    // A reliable message never arrives before the one sent ahead of it, whatever its jitter;
    // unreliable ones may overtake.
    at = std::max(at, last_reliable_at_us_);
    last_reliable_at_us_ = at;
  }
  peer_->deliver_at(at, std::vector<std::uint8_t>(bytes.begin(), bytes.end()), reliable);
}

void SimDevice::deliver_at(std::int64_t at_us, std::vector<std::uint8_t> bytes, bool reliable) {
  sim_.at(at_us, [this, bytes = std::move(bytes), reliable] {
    session_.received(bytes, reliable);
    // Woken after the session has the bytes, so that the program finds them when it resumes.
    sim_.wake(index_);
  });
}

void SimDevice::press_at(std::int64_t at_us, pc::KeyEvent key, bool repeat) {
  sim_.at(at_us, [this, key, repeat] {
    session_.type_local(key, repeat);
    sim_.wake(index_);
  });
}

void SimDevice::status(int state, double /*round_trip_ms*/) {
  states.push_back(state);
  state_times_us.push_back(sim_.now_us());
}

void SimDevice::fault(std::string_view reason) {
  faults.emplace_back(reason);
}

void SimDevice::event(int what, int value, double stamp_ms, double /*page_ms*/) {
  using machines::remote::RemoteEvent;
  switch (static_cast<RemoteEvent>(what)) {
    case RemoteEvent::key_sent:
      sent_stamps_ms.push_back(stamp_ms);
      break;
    case RemoteEvent::key_entered:
      entered.push_back({value, stamp_ms});
      break;
    case RemoteEvent::run_started:
    case RemoteEvent::tone:
      break;
  }
}

void SimDevice::hinted(const pc::ScreenKeys& keys, std::vector<std::string> grid) {
  screens.push_back(std::move(grid));
  if (on_hint) on_hint(keys);
}

void SimDevice::partez(std::int64_t v_ns) {
  partez_v_ms.push_back(static_cast<double>(v_ns) / 1e6);
  partez_at_us.push_back(sim_.now_us());
  if (on_partez) on_partez();
}

void SimDevice::run_once(const machines::remote::Start& start) {
  RemoteRun& run = session_.begin_run(start);
  delay_us = start.delay_us;
  {
    // The machine's parts refer to the run, so this scope destroys them before end_run().
    SimMachine machine(*this, run);
    program::run_program(machine);
    // No hint follows the last screen, so it is read here while the video memory still exists.
    screens.push_back(read_grid(machine.video().snapshot().canvas));
  }
  session_.end_run();
}

void SimDevice::body() {
  try {
    while (!session_.remote()) sim_.sleep(index_, 1000);
    for (;;) {
      while (!session_.start_due()) {
        session_.serve();
        // serve() may have made a start due; sleeping then would begin the run late.
        if (!session_.start_due()) sleep_ms(session_.turn_ms());
      }
      run_once(*session_.start_due());
      if (!session_.start_due()) return;
    }
  } catch (const pc::ShutdownRequested&) {
    // The simulation is over.
  }
}

}  // namespace zarn::testing
