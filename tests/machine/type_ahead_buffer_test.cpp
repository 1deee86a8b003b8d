/*
 * Checks the keyboard buffer: push adds events, wait and poll take them from the front in the same
 * order, and poll gives nullopt when it is empty. A stop makes wait throw ShutdownRequested.
 */
#include "machine/type_ahead_buffer.h"

#include <gtest/gtest.h>

#include "blocked_call.h"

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
  expect_blocked_call_ends_on_stop(
      stop, [&] { buffer.wait(); },
      [&] { buffer.push(KeyEvent::character('x')); });  // lets the thread go, so the test ends
}

// The stop wins over a key already in the buffer. Otherwise a program reading typed-ahead keys
// would go on until they ran out.
TEST(TypeAheadBuffer, KeysTypedBeforeTheStopDoNotHoldItUp) {
  StopSignal stop;
  TypeAheadBuffer buffer(stop);
  buffer.push(KeyEvent::character('a'));
  stop.request();
  EXPECT_THROW(buffer.wait(), ShutdownRequested);
}

}  // namespace
}  // namespace zarn::machine
