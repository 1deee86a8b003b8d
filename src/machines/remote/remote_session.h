#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "machines/remote/clock_sync.h"
#include "machines/remote/peer_guard.h"
#include "machines/remote/remote_messages.h"
#include "machines/remote/remote_run.h"
#include "pc/key_event.h"

namespace zarn::machines::remote {

// What the session needs of the page: its clocks and its turns, the data channels, and the
// lines it shows and logs.
class SessionPage {
 public:
  virtual ~SessionPage() = default;
  // The page's own clock, which stands still while the page is hidden (the game's time).
  virtual double now_ms() = 0;
  // A clock that hiding does not stop: the two devices' session clock runs on it, so that
  // neither device's hidden page throws it off the other's.
  virtual double running_ms() { return now_ms(); }
  // How long the page has been hidden so far, in all: how far its own clock is behind the
  // running one.
  virtual double hidden_ms() { return 0; }
  // While the page is hidden, nobody plays on it: it says nothing to the other device.
  virtual bool hidden() { return false; }
  // Gives the page its turn for up to `ms`; a key, a click or a message may end it early.
  virtual void sleep_ms(double ms) = 0;
  virtual void send(std::span<const std::uint8_t> bytes, bool reliable) = 0;
  virtual void status(int state, double round_trip_ms) = 0;
  virtual void fault(std::string_view reason) = 0;
  virtual void event(int what, int value, double stamp_ms, double page_ms) = 0;
};

// The states of the link the page shows.
enum class LinkState : std::uint8_t {
  connecting = 0,  // and measuring the link
  connected = 1,
  waiting = 2,       // for the other player: the run stood stalled for over 250 ms
  lost = 3,          // nothing heard for over a second (5 s at a quiet screen); the room is kept
  partner_left = 4,  // alone again
  partner_fault = 5,
};

// What the page's log is told (zarn_web_remote_event).
enum class RemoteEvent : std::uint8_t {
  key_sent = 0,  // value the seat, stamp its stamp, page where the stamp fell on the page's clock
  key_entered = 1,  // value the seat, stamp the v it entered the program at
  run_started = 2,  // value the run's number, stamp its start
  tone = 3,         // value its Hz, stamp its v, page when it sounds on this page
};

// One device's side of a game between two: from the moment both channels are open to the
// moment the other is gone. It measures the link (player 1 learns the delay from 0.2 s of
// pings, both the clock offset, continuously), starts the runs (player 1's device, on both),
// carries their keys both ways and watches the other device. Alone again, the page goes on as
// before.
class RemoteSession final : public RunDevice {
 public:
  // Player 1's device learns the delay from this much of pings before it starts the first run;
  // the clock offset is estimated on from the pings after.
  static constexpr double kMeasureMs = 200;
  // Pings keep the clock offset fresh: twice a second while the game goes on, every 2 s once a
  // screen has waited kQuietAfterMs for a key with nothing typed (quiet). A connected link with
  // nothing on it costs the browsers nothing to speak of; each datagram costs them far more
  // than the program's work on it.
  static constexpr double kPingMs = 500;
  static constexpr double kQuietPingMs = 2000;
  static constexpr double kQuietAfterMs = 3000;
  // The link is lost after this long with nothing heard; quiet, a device hears the other only
  // every 2 s, and one datagram lost is no lost link.
  static constexpr double kLostMs = 1000;
  static constexpr double kQuietLostMs = 5000;

  explicit RemoteSession(SessionPage& page);

  // From the page's script.
  void linked(Seat seat);
  void received(std::span<const std::uint8_t> bytes, bool reliable);
  void unlinked();

  // Whether the two devices play together now.
  bool remote() const { return state_ == State::linked; }
  std::optional<Seat> seat() const;
  // A key typed on this device, for the remote run; false where there is none (the page types
  // it as before).
  bool type_local(pc::KeyEvent key, bool repeat);

  // Between runs and in a run of this device alone: the turn's work (pings, player 1's start of
  // a remote run, silences watched). `run_ending` once a remote run is to start.
  void serve();
  bool run_ending() const;
  // The longest turn the page may take now without missing what is due.
  double turn_ms() const;
  // Player 1's device: the next run starts on both. Ignored on player 2's.
  void request_run();
  // The run to start, once due: the caller ends the one it has first.
  std::optional<Start> start_due() const { return pending_start_; }
  RemoteRun& begin_run(const Start& start);
  void end_run();
  RemoteRun* run() { return run_.get(); }

  // RunDevice: the remote run's turns.
  std::int64_t session_us() override;
  double page_ms() override;
  std::int64_t hidden_us() override;
  void take_turn(std::int64_t us) override;
  void keys_settled() override;
  void peer_fault(std::string_view reason) override;
  void key_entered(Seat seat, std::int64_t v_us) override;
  void stalled_for(std::int64_t us) override;
  bool quiet() const override { return quiet_ && state_ == State::linked; }

  // The page plays a tone of the run at `v_ns`, heard at `page_ms`.
  void tone_started(double hz, std::int64_t v_ns, double page_ms);

 private:
  enum class State : std::uint8_t { unlinked, linked, alone };

  // The running clock, which the session's timings and the pings go by.
  double running_ms() const { return page_.running_ms(); }
  std::int64_t page_us();
  void send(const Message& message, bool reliable);
  void on_message(const Message& message, std::vector<StampedKey> new_keys);
  // The other device's keys of a run, new and checked, in the order of their stamps.
  void on_keys(std::vector<StampedKey> new_keys);
  void send_pings();
  void send_heartbeat();
  bool heartbeat_due(double now_ms);
  void send_reliable_keys();
  // Whether the game has waited for a key a while with nothing typed: pings are sparse then.
  void follow_quiet(double now_ms);
  // How long nothing has been heard that this device expected, and how long is a lost link.
  double silent_ms() const;
  double lost_after_ms() const;
  void watch_silence();
  void show(LinkState state);
  // The link ends: this device goes on alone.
  void go_alone(LinkState why);
  void fail(std::string_view reason);

  SessionPage& page_;
  State state_ = State::unlinked;
  Seat seat_ = Seat::player1;
  bool hello_heard_ = false;
  double linked_ms_ = 0;
  double last_heard_ms_ = 0;
  double last_ping_ms_ = -1e9;
  double last_heartbeat_ms_ = -1e9;
  double stalled_ms_ = 0;
  double heard_again_ms_ = -1e9;  // when the link last came back from a silence
  double busy_ms_ = 0;            // when the game last worked or took a key
  double woke_ms_ = -1e9;         // when the game last came out of a quiet spell
  bool quiet_ = false;
  std::uint32_t next_ping_ = 0;
  PeerGuard guard_{Seat::player1};
  ClockSync sync_;
  std::int64_t offset_us_ = 0;  // the offset player 2's session clock goes by
  std::uint32_t last_run_ = 0;
  std::optional<Start> pending_start_;
  std::vector<StampedKey> early_keys_;  // keys of the pending run
  std::unique_ptr<RemoteRun> run_;
  std::uint32_t run_number_ = 0;
  std::size_t reliable_sent_ = 0;      // local keys of the run sent on the reliable channel
  std::int64_t last_promise_us_ = 0;   // the highest watermark sent in the run
  std::int64_t heard_promise_us_ = 0;  // the other's watermark as last heard in the run
  std::optional<LinkState> shown_;
  double shown_round_trip_ms_ = -1;
};

}  // namespace zarn::machines::remote
