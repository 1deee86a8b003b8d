// What this device takes from the other, message after message, and the faults that end a link.
#include "machines/remote/peer_guard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string_view>
#include <variant>
#include <vector>

#include "machines/remote/clock_sync.h"
#include "support/test_names.h"

namespace zarn::machines::remote {
namespace {

// The guard and its messages count in microseconds, while key() and keys() take milliseconds and
// multiply by this.
constexpr std::int64_t kMs = 1000;
// This device's session clock as the messages arrive, unless said.
constexpr std::int64_t kNow = 10'000 * kMs;
constexpr std::uint32_t kRun = 1;

// One message as it arrives. It holds encoded bytes rather than a Message so that a case can also
// send bytes that decode to nothing, as {9, 9, 9} does.
struct Step {
  std::vector<std::uint8_t> bytes;
  bool reliable;
  std::int64_t now_us;
};

// `reliable` tells the guard the channel: true is the ordered one. The same message can be a fault
// there and merely dropped on the other, as keys before the hello are.
Step ordered(const Message& message, std::int64_t now_us = kNow) {
  return {encode(message), true, now_us};
}
Step taps(const Message& message, std::int64_t now_us = kNow) {
  return {encode(message), false, now_us};
}

// The other device's key stamped at `stamp_ms` of the session.
StampedKey key(std::int64_t stamp_ms, char c = '0') {
  return {stamp_ms * kMs, pc::KeyEvent::character(static_cast<std::uint8_t>(c))};
}
// `total` counts the run's keys up to the end of `last`, so a total of 3 with one key carries key
// 3 and says that two came before it. With `last` empty the message is a heartbeat, which still
// brings a watermark.
Keys keys(std::uint32_t total, std::int64_t watermark_ms, std::vector<StampedKey> last,
          std::uint32_t run = kRun) {
  return {run, total, watermark_ms * kMs, std::move(last)};
}

// What a message comes to.
struct Dropped {
  friend bool operator==(const Dropped&, const Dropped&) = default;
};
struct Taken {
  std::vector<StampedKey> new_keys;
  friend bool operator==(const Taken&, const Taken&) = default;
};
struct Outcome {
  // Equality needs the same alternative as well as the same content, so taken() without keys never
  // passes for kDropped.
  std::variant<Dropped, Taken, Violation> is;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

// Reduces the guard's answer to what the cases compare. An Accepted without a message is one the
// guard let go by, such as a ping ahead of the hello.
Outcome outcome_of(const std::variant<Accepted, Violation>& received) {
  if (const auto* fault = std::get_if<Violation>(&received)) return {*fault};
  const auto& accepted = std::get<Accepted>(received);
  if (!accepted.message) return {Dropped{}};
  return {Taken{accepted.new_keys}};
}

bool is_fault(const Outcome& outcome) {
  return std::holds_alternative<Violation>(outcome.is);
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Outcome.
// Two outcomes that differ only in a key's character print alike, as keys are shown by their
// stamps.
void PrintTo(const Outcome& outcome, std::ostream* out) {
  if (const auto* fault = std::get_if<Violation>(&outcome.is)) {
    *out << "fault \"" << fault->reason << '"';
  } else if (const auto* taken = std::get_if<Taken>(&outcome.is)) {
    *out << "taken, new keys stamped";
    for (const StampedKey& key : taken->new_keys) *out << ' ' << key.stamp_us;
  } else {
    *out << "dropped";
  }
}

Outcome fault(std::string_view reason) {
  return {Violation{reason}};
}
Outcome taken(std::vector<StampedKey> new_keys = {}) {
  return {Taken{std::move(new_keys)}};
}
// kCases copies this while it is itself built at start-up. Objects in one source file are
// initialised from top to bottom, so this has to stand above the table.
const Outcome kDropped{Dropped{}};

// How far the link has come before a case's steps.
enum class Before {
  nothing,   // player 2's device, before any message
  hello,     // player 2's device, after player 1's hello
  run,       // player 2's device, after player 1's hello and the start of run 1
  host_run,  // player 1's device, after player 2's hello, having started run 1
};

struct GuardCase {
  const char* what;
  Before before;
  std::vector<Step> steps;  // each taken but the last
  Outcome last;
};

void PrintTo(const GuardCase& c, std::ostream* out) {
  *out << c.what;
}

// Seats the guard on the case's device and lets it hear the other seat's hello. These messages
// arrive at time 0, ten seconds before kNow, so they fall outside the second that the rate cases
// fill.
PeerGuard guard_after(Before before) {
  const bool host = before == Before::host_run;
  PeerGuard guard(host ? Seat::player1 : Seat::player2);
  if (before == Before::nothing) return guard;
  const Hello hello{kProtocolVersion, host ? Seat::player2 : Seat::player1};
  // EXPECT rather than ASSERT, since GoogleTest's ASSERT macros return without a value and this
  // function returns a guard.
  EXPECT_EQ(outcome_of(guard.receive(encode(hello), true, 0)), taken());
  // Player 1's device starts runs itself, and a Start from player 2 is a fault, so the guard is
  // told of the run directly.
  if (host) guard.run_started(kRun);
  if (before == Before::run) {
    EXPECT_EQ(outcome_of(guard.receive(encode(Start{kRun, 9'000 * kMs, 40 * kMs}), true, 0)),
              taken());
  }
  return guard;
}

class PeerGuardTest : public ::testing::TestWithParam<GuardCase> {};

TEST_P(PeerGuardTest, TakesEachStepAndTheLastAsSaid) {
  const GuardCase& c = GetParam();
  PeerGuard guard = guard_after(c.before);
  // The last step is left for the comparison below. A case must hold at least one step, as back()
  // on an empty vector is undefined.
  for (std::size_t i = 0; i + 1 < c.steps.size(); ++i) {
    const Step& step = c.steps[i];
    const Outcome outcome = outcome_of(guard.receive(step.bytes, step.reliable, step.now_us));
    // A dropped step passes too. A fault ends the test here because it is final: the steps after
    // it would only repeat it.
    ASSERT_FALSE(is_fault(outcome)) << "step " << i << ": " << ::testing::PrintToString(outcome);
  }
  const Step& last = c.steps.back();
  EXPECT_EQ(outcome_of(guard.receive(last.bytes, last.reliable, last.now_us)), c.last);
}

// `count` messages of one new key each, `apart_ms` apart from 9 s on.
std::vector<Step> keys_apart(std::uint32_t count, std::int64_t apart_ms) {
  std::vector<Step> steps;
  for (std::uint32_t i = 0; i < count; ++i) {
    // The messages all arrive at kNow, so the key limit is met by the stamps alone. 41 keys 25 ms
    // apart run from 9 000 to 10 000 ms, a full second, and pass; 24 ms apart they end at 9 960
    // ms, and the 41st is a fault.
    const std::int64_t stamp_ms = 9'000 + apart_ms * i;
    steps.push_back(ordered(keys(i + 1, stamp_ms, {key(stamp_ms)})));
  }
  return steps;
}

// As a device sends them: each key once on the ordered channel, then again on the other with the
// keys before it that the heartbeat repeats; the last key on the ordered channel only, last.
std::vector<Step> keys_on_both_channels(std::uint32_t count, std::int64_t apart_ms) {
  std::vector<Step> steps;
  std::vector<StampedKey> sent;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::int64_t stamp_ms = 9'000 + apart_ms * i;
    sent.push_back(key(stamp_ms));
    steps.push_back(ordered(keys(i + 1, stamp_ms, {sent.back()})));
    // The last step must be the one that brings the last key. A second copy after it would bring
    // nothing new, and the case would have no key to compare.
    if (i + 1 == count) break;
    // Early messages have fewer keys behind them than the heartbeat repeats; without the minimum
    // the range would begin before the vector does.
    const auto repeated = std::min<std::size_t>(sent.size(), kRepeatedKeys);
    const std::vector<StampedKey> last(sent.end() - static_cast<std::ptrdiff_t>(repeated),
                                       sent.end());
    // Repeats count as messages but must not count as keys again: 30 keys make 59 messages and 41
    // make 81, both well under the limit of 400.
    steps.push_back(taps(keys(i + 1, stamp_ms, last)));
  }
  return steps;
}

// `count` heartbeats arriving `apart_us` apart.
std::vector<Step> heartbeats_apart(std::uint32_t count, std::int64_t apart_us) {
  std::vector<Step> steps;
  for (std::uint32_t i = 0; i < count; ++i) {
    // Only the arrival time changes, so the message limit alone can be met. At 2 500 us the 401st
    // arrives exactly a second after the first and is taken; at 2 490 us it comes after 996 000 us
    // and is one too many.
    steps.push_back(taps(keys(0, 9'000, {}), kNow + apart_us * i));
  }
  return steps;
}

// Several limits are tried from both sides: with the clock at 10 000 ms a watermark of 11 000 is
// taken and 11 001 is a fault; after a promise of 9 500 ms a key stamped 9 500 is taken and one at
// 9 499 is back-dated. Other cases differ only in the channel. Messages on the taps channel may be
// lost or overtake others, so a gap or an old copy is let by there, while on the ordered channel
// the same is a fault.
const GuardCase kCases[] = {
    // The hello.
    {"hello_taken", Before::nothing, {ordered(Hello{kProtocolVersion, Seat::player1})}, taken()},
    {"ping_overtaking_the_hello_is_dropped", Before::nothing, {taps(Ping{1, 5})}, kDropped},
    {"keys_overtaking_the_hello_are_dropped",
     Before::nothing,
     {taps(keys(0, 9'000, {}))},
     kDropped},
    {"keys_before_the_hello_on_the_ordered_channel",
     Before::nothing,
     {ordered(keys(0, 9'000, {}))},
     fault("a message before the hello")},
    {"hello_on_the_taps_channel",
     Before::nothing,
     {taps(Hello{kProtocolVersion, Seat::player1})},
     fault("a message on the wrong channel")},
    {"second_hello",
     Before::hello,
     {ordered(Hello{kProtocolVersion, Seat::player1})},
     fault("a second hello")},
    {"hello_of_another_version",
     Before::nothing,
     {ordered(Hello{2, Seat::player1})},
     fault("another version of the game")},
    {"hello_of_the_same_seat",
     Before::nothing,
     {ordered(Hello{kProtocolVersion, Seat::player2})},
     fault("the same seat as this device")},
    // Runs.
    {"start_taken", Before::hello, {ordered(Start{1, 9'000 * kMs, 40 * kMs})}, taken()},
    {"start_at_the_least_delay",
     Before::hello,
     {ordered(Start{1, 0, ClockSync::kLeastDelayUs})},
     taken()},
    {"start_at_the_most_delay",
     Before::hello,
     {ordered(Start{1, 0, ClockSync::kMostDelayUs})},
     taken()},
    {"start_below_the_least_delay",
     Before::hello,
     {ordered(Start{1, 0, ClockSync::kLeastDelayUs - 1})},
     fault("a delay out of range")},
    {"start_beyond_the_most_delay",
     Before::hello,
     {ordered(Start{1, 0, ClockSync::kMostDelayUs + 1})},
     fault("a delay out of range")},
    {"start_on_the_taps_channel",
     Before::hello,
     {taps(Start{1, 0, 40 * kMs})},
     fault("a message on the wrong channel")},
    {"start_from_player_2",
     Before::host_run,
     {ordered(Start{2, 0, 40 * kMs})},
     fault("a start from player 2")},
    {"start_of_the_same_run_again",
     Before::run,
     {ordered(Start{kRun, 0, 40 * kMs})},
     fault("a run not after the last")},
    {"start_of_an_earlier_run",
     Before::run,
     {ordered(Start{5, 0, 40 * kMs}), ordered(Start{4, 0, 40 * kMs})},
     fault("a run not after the last")},
    {"keys_of_a_new_run_count_from_the_first",
     Before::run,
     {ordered(keys(2, 9'100, {key(9'050), key(9'100)})), ordered(Start{2, 9'500 * kMs, 40 * kMs}),
      ordered(keys(1, 9'600, {key(9'550)}, 2))},
     taken({key(9'550)})},
    {"keys_of_a_run_over_are_dropped",
     Before::run,
     {ordered(Start{2, 9'500 * kMs, 40 * kMs}), ordered(keys(1, 9'400, {key(9'400)}, 1))},
     kDropped},
    {"keys_of_a_run_not_started_overtaking_its_start",
     Before::run,
     {taps(keys(1, 9'400, {key(9'400)}, 2))},
     kDropped},
    {"keys_of_a_run_not_started_on_the_ordered_channel",
     Before::run,
     {ordered(keys(1, 9'400, {key(9'400)}, 2))},
     fault("keys of a run not started")},
    {"keys_of_a_run_player_1_did_not_start",
     Before::host_run,
     {taps(keys(1, 9'400, {key(9'400)}, 2))},
     fault("keys of a run not started")},
    {"bye_taken", Before::run, {ordered(Bye{Bye::Reason::left})}, taken()},
    {"bye_on_the_taps_channel",
     Before::run,
     {taps(Bye{Bye::Reason::left})},
     fault("a message on the wrong channel")},
    {"bytes_of_no_layout",
     Before::run,
     {{{9, 9, 9}, false, kNow}},
     fault("a message of no known layout")},
    // Keys, each taken once.
    {"first_key_on_the_ordered_channel",
     Before::run,
     {ordered(keys(1, 9'100, {key(9'050)}))},
     taken({key(9'050)})},
    {"first_key_on_the_taps_channel",
     Before::run,
     {taps(keys(1, 9'100, {key(9'050)}))},
     taken({key(9'050)})},
    {"player_2s_keys_on_player_1s_device",
     Before::host_run,
     {taps(keys(2, 9'100, {key(9'050), key(9'060)}))},
     taken({key(9'050), key(9'060)})},
    {"heartbeat_takes_nothing", Before::run, {taps(keys(0, 9'100, {}))}, taken()},
    {"the_ordered_copy_after_the_taps_copy",
     Before::run,
     {taps(keys(1, 9'100, {key(9'050)})), ordered(keys(1, 9'100, {key(9'050)}))},
     taken()},
    {"repeats_and_a_new_key",
     Before::run,
     {ordered(keys(1, 9'050, {key(9'050)})), taps(keys(2, 9'200, {key(9'050), key(9'150)}))},
     taken({key(9'150)})},
    {"old_copy_on_the_taps_channel_is_stale",
     Before::run,
     {ordered(keys(1, 9'050, {key(9'050)})), ordered(keys(2, 9'200, {key(9'050), key(9'150)})),
      taps(keys(1, 9'050, {key(9'050)}))},
     taken()},
    {"old_message_replayed_on_the_ordered_channel",
     Before::run,
     {ordered(keys(1, 9'050, {key(9'050)})), ordered(keys(2, 9'200, {key(9'050), key(9'150)})),
      ordered(keys(1, 9'050, {key(9'050)}))},
     fault("keys taken back")},
    {"watermark_taken_back_on_the_ordered_channel",
     Before::run,
     {ordered(keys(0, 9'200, {})), ordered(keys(0, 9'100, {}))},
     fault("a watermark taken back")},
    {"a_gap_waits_for_the_ordered_channel",
     Before::run,
     {ordered(keys(1, 9'050, {key(9'050)})), taps(keys(3, 9'300, {key(9'250)}))},
     taken()},
    {"a_gap_filled",
     Before::run,
     {ordered(keys(1, 9'050, {key(9'050)})), taps(keys(3, 9'300, {key(9'250)})),
      ordered(keys(3, 9'300, {key(9'050), key(9'150), key(9'250)}))},
     taken({key(9'150), key(9'250)})},
    {"a_gap_on_the_ordered_channel",
     Before::run,
     {ordered(keys(1, 9'050, {key(9'050)})), ordered(keys(3, 9'300, {key(9'250)}))},
     fault("keys missing")},
    {"a_copy_that_changed",
     Before::run,
     {ordered(keys(1, 9'050, {key(9'050, '0')})), taps(keys(1, 9'050, {key(9'050, 'x')}))},
     fault("a key changed between copies")},
    // Keys' times.
    {"key_at_the_watermark_promised",
     Before::run,
     {taps(keys(0, 9'500, {})), taps(keys(1, 9'500, {key(9'500)}))},
     taken({key(9'500)})},
    {"key_back_dated_before_the_watermark_promised",
     Before::run,
     {ordered(keys(0, 9'500, {})), ordered(keys(1, 9'500, {key(9'499)}))},
     fault("a back-dated key")},
    {"key_back_dated_behind_a_key_taken",
     Before::run,
     {ordered(keys(1, 9'400, {key(9'400)})), ordered(keys(2, 9'400, {key(9'400), key(9'300)}))},
     fault("a message of no known layout")},
    {"key_back_dated_in_a_message_of_its_own",
     Before::run,
     {ordered(keys(1, 9'400, {key(9'400)})), taps(keys(2, 9'400, {key(9'300)}))},
     fault("a back-dated key")},
    {"key_after_its_own_watermark",
     Before::run,
     {ordered(keys(1, 9'100, {key(9'101)}))},
     fault("a key after its watermark")},
    {"watermark_a_second_ahead", Before::run, {taps(keys(0, 11'000, {}))}, taken()},
    {"watermark_more_than_a_second_ahead",
     Before::run,
     {taps(keys(0, 11'001, {}))},
     fault("a watermark too far ahead")},
};

INSTANTIATE_TEST_SUITE_P(Streams, PeerGuardTest, ::testing::ValuesIn(kCases),
                         zarn::testing::PrintedName());

// The most a stream may hold, and one more: the last step of each is the 41st key or the 401st
// message.
const GuardCase kRateCases[] = {
    {"forty_keys_a_second", Before::run, keys_apart(41, 25), taken({key(10'000)})},
    {"a_burst_of_keys", Before::run, keys_apart(41, 24), fault("more than 40 keys a second")},
    // A burst that no second holds more than 40 of, each key on both channels, repeats and all.
    {"thirty_keys_in_150_ms_on_both_channels", Before::run, keys_on_both_channels(30, 5),
     taken({key(9'145)})},
    {"forty_one_keys_on_both_channels", Before::run, keys_on_both_channels(41, 24),
     fault("more than 40 keys a second")},
    {"four_hundred_messages_a_second", Before::run, heartbeats_apart(401, 2'500), taken()},
    {"a_burst_of_messages", Before::run, heartbeats_apart(401, 2'490),
     fault("more than 400 messages a second")},
};

INSTANTIATE_TEST_SUITE_P(Rates, PeerGuardTest, ::testing::ValuesIn(kRateCases),
                         zarn::testing::PrintedName());

// A watermark promises that no key stamped before it is still to come, which can be relied on only
// when the keys counted with it are in hand. The test follows it through a gap and its filling.
TEST(PeerGuardWatermarkTest, HoldsOnlyOnceEveryKeyBeforeItIsTaken) {
  PeerGuard guard = guard_after(Before::run);
  const auto take = [&guard](const Step& step) {
    return outcome_of(guard.receive(step.bytes, step.reliable, step.now_us));
  };
  EXPECT_EQ(take(ordered(keys(1, 9'100, {key(9'050)}))), taken({key(9'050)}));
  EXPECT_EQ(guard.watermark_us(), 9'100 * kMs);
  // Key 2 is lost on the taps channel; key 3's promise cannot hold before it is found.
  EXPECT_EQ(take(taps(keys(3, 9'400, {key(9'300)}))), taken());
  EXPECT_EQ(guard.watermark_us(), 9'100 * kMs);
  EXPECT_EQ(take(ordered(keys(2, 9'200, {key(9'050), key(9'150)}))), taken({key(9'150)}));
  // Two keys are in hand, so the promise made with a total of 2 holds; the 9 400 ms promised with
  // a total of 3 does not yet.
  EXPECT_EQ(guard.watermark_us(), 9'200 * kMs);
  // Key 3 is new here although a copy came before, since the gap kept that copy from being taken.
  // This message's own watermark is only 9 300 ms.
  EXPECT_EQ(take(ordered(keys(3, 9'300, {key(9'050), key(9'150), key(9'300)}))),
            taken({key(9'300)}));
  // The promise that came first on the taps channel holds now.
  EXPECT_EQ(guard.watermark_us(), 9'400 * kMs);
}

TEST(PeerGuardFaultTest, TheFirstFaultIsFinal) {
  PeerGuard guard = guard_after(Before::run);
  const Outcome first = fault("a key after its watermark");
  EXPECT_EQ(outcome_of(guard.receive(encode(keys(1, 9'100, {key(9'200)})), true, kNow)), first);
  // On a fresh guard this would be taken, as the key at 9 200 ms lies before the watermark of 9
  // 300. The guard still answers with its first fault.
  EXPECT_EQ(outcome_of(guard.receive(encode(keys(1, 9'300, {key(9'200)})), true, kNow)), first);
  ASSERT_TRUE(guard.violation().has_value());
  EXPECT_EQ(*guard.violation(), std::get<Violation>(first.is));
}

}  // namespace
}  // namespace zarn::machines::remote
