#include "machine/type_ahead_buffer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace zarn::machine {
namespace {

TEST(TypeAheadBuffer, GivesEachEventOnceInTheOrderTyped) {
  StopSignal stop;
  TypeAheadBuffer buffer(stop);
  buffer.push(KeyEvent::character('a'));
  buffer.push(KeyEvent::break_key());
  buffer.push(KeyEvent::character('b'));
  EXPECT_EQ(buffer.wait(), KeyEvent::character('a'));
  EXPECT_EQ(buffer.poll(), KeyEvent::break_key());
  EXPECT_EQ(buffer.wait(), KeyEvent::character('b'));
  EXPECT_EQ(buffer.poll(), std::nullopt);
}

TEST(TypeAheadBuffer, AWaitInProgressEndsOnTheStop) {
  StopSignal stop;
  TypeAheadBuffer buffer(stop);
  std::promise<void> waiting;
  auto waited = std::async(std::launch::async, [&] {
    waiting.set_value();
    try {
      buffer.wait();
      return false;
    } catch (const ShutdownRequested&) {
      return true;
    }
  });
  waiting.get_future().wait();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  stop.request();
  const bool ended = waited.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  if (!ended) buffer.push(KeyEvent::character('x'));  // lets the thread go, so the test ends
  ASSERT_TRUE(ended) << "the wait did not end on the stop";
  EXPECT_TRUE(waited.get()) << "the wait gave a key instead of ShutdownRequested";
}

TEST(TypeAheadBuffer, KeysTypedBeforeTheStopDoNotHoldItUp) {
  StopSignal stop;
  TypeAheadBuffer buffer(stop);
  buffer.push(KeyEvent::character('a'));
  stop.request();
  EXPECT_THROW(buffer.wait(), ShutdownRequested);
}

}  // namespace
}  // namespace zarn::machine
