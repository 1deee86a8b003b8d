#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "machines/remote/play/simulation.h"
#include "machines/remote/remote_session.h"
#include "pc/key_event.h"
#include "pc/screen_keys.h"

namespace zarn::testing {

// One way of a simulated link: each message takes `delay_us` and up to `jitter_us` either way;
// an unreliable one is lost one time in 1 / loss, a reliable one lost is sent again a round trip
// later, and reliable ones arrive in order.
struct LinkPath {
  std::int64_t delay_us = 40'000;
  std::int64_t jitter_us = 10'000;
  double loss = 0.02;
  // Messages sent in [held_from_us, held_until_us) wait until held_until_us: a late link.
  std::int64_t held_from_us = 0;
  std::int64_t held_until_us = 0;
};

// A device's page clock: where it stands at simulated time 0, and its rate.
struct PageClock {
  double at_zero_ms = 0;
  double rate = 1.0;
};

// A page of one device with the program on it, on a simulated link to another: the session,
// the program's run on the remote machine, and what a test reads back (the screens, the keys,
// the link's states and faults).
class SimDevice final : public machines::remote::SessionPage {
 public:
  SimDevice(Simulation& sim, std::size_t index, PageClock clock, std::uint32_t seed);

  void connect(SimDevice& peer, const LinkPath& path) {
    peer_ = &peer;
    path_ = path;
  }
  // The messages this device sends in [from_us, until_us) leave at until_us.
  void hold_messages(std::int64_t from_us, std::int64_t until_us) {
    path_.held_from_us = from_us;
    path_.held_until_us = until_us;
  }
  // The page is hidden over [from_us, until_us) of simulated time: its own clock stands still,
  // and a sleep that meets the hiding lasts until the page shows (or a message wakes it).
  void hide(std::int64_t from_us, std::int64_t until_us) {
    hidden_.emplace_back(from_us, until_us);
  }
  // When the page shows again if it is hidden at `at_us`; otherwise `at_us`.
  std::int64_t shown_from(std::int64_t at_us) const;
  // The device's thread: the runs the session starts, until no other is due.
  void body();
  // A key typed on this device at `at_us` of simulated time.
  void press_at(std::int64_t at_us, pc::KeyEvent key, bool repeat = false);
  // Bytes the other device seems to send, as a changed page might.
  void deliver_at(std::int64_t at_us, std::vector<std::uint8_t> bytes, bool reliable);

  machines::remote::RemoteSession& session() { return session_; }

  // What the player on this device does: on each screen the program hints, and on "Partez !".
  std::function<void(const pc::ScreenKeys&)> on_hint;
  std::function<void()> on_partez;

  // Read back: the text grid as each screen was left (the next one's hint came) and at the end.
  std::vector<std::vector<std::string>> screens;
  struct Entered {
    int seat;
    double v_ms;
    friend bool operator==(const Entered&, const Entered&) = default;
  };
  std::vector<Entered> entered;
  // The local keys sent: their stamps (session ms) and seats.
  std::vector<double> sent_stamps_ms;
  std::vector<int> states;
  std::vector<std::int64_t> state_times_us;  // when each of `states` was shown
  std::vector<std::int64_t> pings_at_us;
  std::vector<std::string> faults;
  // The v of each "Partez !" (session ms) and the simulated time it was printed at.
  std::vector<double> partez_v_ms;
  std::vector<std::int64_t> partez_at_us;
  std::int64_t delay_us = 0;
  // The bytes sent, each message's count with its simulated time.
  std::vector<std::pair<std::int64_t, std::size_t>> bytes_sent;

  // SessionPage.
  double now_ms() override;
  double running_ms() override;
  double hidden_ms() override;
  bool hidden() override;
  void sleep_ms(double ms) override;
  void send(std::span<const std::uint8_t> bytes, bool reliable) override;
  void status(int state, double round_trip_ms) override;
  void fault(std::string_view reason) override;
  void event(int what, int value, double stamp_ms, double page_ms) override;

  // From the machine.
  void hinted(const pc::ScreenKeys& keys, std::vector<std::string> grid);
  void partez(std::int64_t v_ns);

 private:
  void run_once(const machines::remote::Start& start);
  // The time the page has been hidden by `at_us`.
  std::int64_t hidden_by(std::int64_t at_us) const;

  Simulation& sim_;
  std::size_t index_;
  PageClock clock_;
  std::mt19937 random_;
  SimDevice* peer_ = nullptr;
  LinkPath path_;
  std::int64_t last_reliable_at_us_ = 0;
  std::vector<std::pair<std::int64_t, std::int64_t>> hidden_;
  machines::remote::RemoteSession session_{*this};
};

}  // namespace zarn::testing
