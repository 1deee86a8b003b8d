#include "machines/remote/remote_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zarn::machines::remote {
namespace {

// A page whose clock moves only when slept on, and which keeps what the session sends.
class RecordingPage final : public SessionPage {
 public:
  double now_ms() override { return now; }
  void sleep_ms(double ms) override { now += ms; }
  void send(std::span<const std::uint8_t> bytes, bool reliable) override {
    sent.push_back({decode(bytes), reliable});
  }
  void status(int state, double /*round_trip_ms*/) override { states.push_back(state); }
  void fault(std::string_view reason) override { faults.emplace_back(reason); }
  void event(int /*what*/, int /*value*/, double /*stamp_ms*/, double /*page_ms*/) override {}

  double now = 1000;
  struct Sent {
    std::optional<Message> message;
    bool reliable;
  };
  std::vector<Sent> sent;
  std::vector<int> states;
  std::vector<std::string> faults;
};

void hear(RemoteSession& session, const Message& message, bool reliable) {
  session.received(encode(message), reliable);
}

TEST(RemoteSession, SaysHelloFirstAndTakesThePartnersOnce) {
  RecordingPage page;
  RemoteSession session(page);
  session.linked(Seat::player1);
  ASSERT_FALSE(page.sent.empty());
  const Message hello = Hello{kProtocolVersion, Seat::player1};
  EXPECT_EQ(page.sent[0].message, hello);
  EXPECT_TRUE(page.sent[0].reliable);
  // A ping that overtook the hello on the unreliable channel is no fault; a reliable message
  // before the hello is.
  hear(session, Ping{1, 5}, false);
  EXPECT_TRUE(page.faults.empty());
  hear(session, Hello{kProtocolVersion, Seat::player2}, true);
  hear(session, Hello{kProtocolVersion, Seat::player2}, true);
  ASSERT_EQ(page.faults.size(), 1u);
  EXPECT_EQ(page.faults[0], "a second hello");
  EXPECT_FALSE(session.remote());
  EXPECT_EQ(page.states.back(), static_cast<int>(LinkState::partner_fault));
}

TEST(RemoteSession, APartnerBackAfterLeavingIsGreetedAnew) {
  RecordingPage page;
  RemoteSession session(page);
  session.linked(Seat::player2);
  hear(session, Hello{kProtocolVersion, Seat::player1}, true);
  hear(session, Start{3, 900'000, 30'000}, true);
  ASSERT_TRUE(session.start_due());
  session.unlinked();
  EXPECT_EQ(page.states.back(), static_cast<int>(LinkState::partner_left));
  // The partner's page reloaded: its hello and its runs count from the start again.
  session.linked(Seat::player2);
  EXPECT_FALSE(session.start_due());
  hear(session, Hello{kProtocolVersion, Seat::player1}, true);
  hear(session, Start{1, 2'000'000, 30'000}, true);
  EXPECT_TRUE(page.faults.empty());
  ASSERT_TRUE(session.start_due());
  EXPECT_EQ(session.start_due()->run, 1u);
}

TEST(RemoteSession, PlayerOneStartsTheFirstRunOnceTheLinkIsMeasured) {
  RecordingPage page;
  RemoteSession session(page);
  session.linked(Seat::player1);
  hear(session, Hello{kProtocolVersion, Seat::player2}, true);
  for (int i = 0; i < 100 && !session.start_due(); ++i) {
    session.serve();
    // The partner answers each ping at once, its clock 5 s ahead, 10 ms each way.
    for (const auto& sent : page.sent) {
      if (const auto* ping = std::get_if<Ping>(&*sent.message)) {
        hear(session, Pong{ping->sequence, ping->sent_us, ping->sent_us + 5'010'000}, false);
      }
    }
    page.sent.clear();
    page.now += 20;
  }
  ASSERT_TRUE(session.start_due());
  EXPECT_GE(page.now, 1000.0 + RemoteSession::kMeasureMs) << "started before the measuring ended";
  const Start start = *session.start_due();
  EXPECT_EQ(start.run, 1u);
  EXPECT_GE(start.delay_us, ClockSync::kLeastDelayUs);
  EXPECT_LE(start.delay_us, ClockSync::kMostDelayUs);
  EXPECT_GT(start.start_us, session.session_us());
}

}  // namespace
}  // namespace zarn::machines::remote
