/*
 * Checks a TypeAheadBuffer with keys pushed ahead of the reads and with a reader blocked in
 * wait(), and that a request on the StopSignal it was built with ends the wait in both states.
 */
#include "machines/threaded/type_ahead_buffer.h"

#include <gtest/gtest.h>

#include "support/blocked_call.h"

namespace zarn::machines::threaded {
namespace {

TEST(TypeAheadBuffer, GivesEachEventOnceInTheOrderTyped) {
  StopSignal stop;
  TypeAheadBuffer buffer(stop);
  buffer.push(pc::KeyEvent::character('a'));
  buffer.push(pc::KeyEvent::break_key());
  buffer.push(pc::KeyEvent::character('b'));
  EXPECT_EQ(buffer.wait(), pc::KeyEvent::character('a'));
  EXPECT_EQ(buffer.poll(), pc::KeyEvent::break_key());
  EXPECT_EQ(buffer.wait(), pc::KeyEvent::character('b'));
  // With nothing left, poll() returns at once where wait() would block.
  EXPECT_EQ(buffer.poll(), std::nullopt);
}

TEST(TypeAheadBuffer, AWaitInProgressEndsOnTheStop) {
  StopSignal stop;
  TypeAheadBuffer buffer(stop);
  expect_blocked_call_ends_on_stop(
      stop, [&] { buffer.wait(); },
      [&] { buffer.push(pc::KeyEvent::character('x')); });  // lets the thread go, so the test ends
}

TEST(TypeAheadBuffer, KeysTypedBeforeTheStopDoNotHoldItUp) {
  StopSignal stop;
  TypeAheadBuffer buffer(stop);
  buffer.push(pc::KeyEvent::character('a'));
  stop.request();
  // The pushed key is still unread here: the stop takes precedence, so wait() throws instead of
  // returning it.
  EXPECT_THROW(buffer.wait(), pc::ShutdownRequested);
}

}  // namespace
}  // namespace zarn::machines::threaded
