/*
 * Checks how a KeyReader turns keyboard events, or the bytes of redirected input, into strings.
 * The fixture's reader works on the keyboard and console of one headless machine, so a test queues
 * input on the machine and takes it back through poll_key, which gives an empty string when there
 * is no key, or wait_key. Further tests go through the extended codes that are recognised and
 * check that idle work is charged to the clock only while a poll would find nothing.
 */
#include "keyboard/key_reading.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "errors/program_end.h"
#include "machines/headless/headless_machine.h"
#include "pc/pc_key_codes.h"
#include "pc/work_costs.h"
#include "support/test_names.h"

namespace zarn::testing {
namespace {

using pc::KeyEvent;
using namespace std::string_literals;

class KeyReadingTest : public ::testing::Test {
 protected:
  void type(std::initializer_list<KeyEvent> events) {
    for (const KeyEvent& event : events) machine.keyboard().type(event);
  }

  // Has to be declared before the reader, which is built from its keyboard and console.
  machines::headless::HeadlessMachine machine;
  keyboard::KeyReader keys{machine.keyboard(), machine.console()};
};

TEST_F(KeyReadingTest, PollReturnsKeysOldestFirstThenNothing) {
  EXPECT_EQ(keys.poll_key(), "");
  machine.type_text("ab0");
  EXPECT_EQ(keys.poll_key(), "a");
  EXPECT_EQ(keys.poll_key(), "b");
  EXPECT_EQ(keys.poll_key(), "0");
  EXPECT_EQ(keys.poll_key(), "");
}

TEST_F(KeyReadingTest, ExtendedKeysGiveTwoCharactersToPollAndNulToWait) {
  type({KeyEvent::extended(59), KeyEvent::extended(72), KeyEvent::extended(59),
        KeyEvent::character('x')});
  // The s suffix keeps both characters; as a plain C string this would end at the leading NUL and
  // compare as empty. 0x3B is the 59 typed above.
  EXPECT_EQ(keys.poll_key(), "\0\x3B"s);
  EXPECT_EQ(keys.poll_key(), "\0\x48"s);
  // The wait gives the NUL alone and drops the code 59, so the next wait already reads the x.
  EXPECT_EQ(keys.wait_key(), "\0"s);
  EXPECT_EQ(keys.wait_key(), "x") << "the extended code is not returned later";
}

TEST_F(KeyReadingTest, BreakKeyIsPassedOverByPollAndNulForWait) {
  type({KeyEvent::break_key()});
  EXPECT_EQ(keys.poll_key(), "");
  type({KeyEvent::break_key(), KeyEvent::character('k')});
  // The poll that drops the break key goes on to the key behind it instead of reporting that there
  // is none.
  EXPECT_EQ(keys.poll_key(), "k");
  type({KeyEvent::break_key()});
  EXPECT_EQ(keys.wait_key(), "\0"s);
}

TEST_F(KeyReadingTest, CtrlCIsAnOrdinaryKey) {
  // Code 3 is the character Ctrl-C types; the break key is an event of its own and is treated
  // differently above.
  type({KeyEvent::character(3), KeyEvent::character(3)});
  EXPECT_EQ(keys.poll_key(), "\x03");
  EXPECT_EQ(keys.wait_key(), "\x03");
}

TEST_F(KeyReadingTest, UnrecognisedExtendedKeysAreDiscardedByBothReads) {
  // 1 is Alt-Esc, 28 Alt-Enter, 76 the keypad's centre, 141 Ctrl-Up: none is delivered.
  type({KeyEvent::extended(1), KeyEvent::extended(28), KeyEvent::extended(76),
        KeyEvent::extended(141)});
  // One poll goes past all four events before it reports that no key is there.
  EXPECT_EQ(keys.poll_key(), "");
  type({KeyEvent::extended(76), KeyEvent::extended(28), KeyEvent::character('O')});
  EXPECT_EQ(keys.wait_key(), "O");
}

TEST(RecognisedExtendedTest, CodesOfThePcKeyboard) {
  std::string recognised;
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and never end the loop.
  for (int code = 0; code < 256; ++code) {
    if (pc::is_recognised_extended(static_cast<std::uint8_t>(code))) {
      recognised += std::to_string(code) + " ";
    }
  }
  EXPECT_EQ(recognised,
            "3 15 16 17 18 19 20 21 22 23 24 25 30 31 32 33 34 35 36 37 38 44 45 46 47 48 49 50 "
            "59 60 61 62 63 64 65 66 67 68 71 72 73 75 77 79 80 81 82 83 84 85 86 87 88 89 90 91 "
            "92 93 94 95 96 97 98 99 100 101 102 103 104 105 106 107 108 109 110 111 112 113 114 "
            "115 116 117 118 119 120 121 122 123 124 125 126 127 128 129 130 131 132 133 134 135 "
            "136 137 138 139 140 ");
}

TEST_F(KeyReadingTest, RedirectedInputGivesItsBytesAndItsEndEndsTheProgram) {
  // Three bytes, the last of them a NUL that the s suffix preserves, so three reads succeed and
  // the fourth meets the end of the input.
  machine.console().redirect_stdin("12\0"s);
  machine.type_text("k");  // the keyboard is not looked at
  EXPECT_EQ(keys.wait_key(), "1");
  EXPECT_EQ(keys.poll_key(), "2");
  EXPECT_EQ(keys.poll_key(), "\0"s) << "whatever its value";
  try {
    keys.wait_key();
    ADD_FAILURE() << "the input has ended";
  } catch (const errors::ProgramEnd& end) {
    EXPECT_EQ(end.cause, errors::EndCause::input_ended);
  }
  // The k typed at the start is still queued: not even the end of the redirected input made the
  // reader turn to the keyboard.
  EXPECT_EQ(machine.keyboard().waiting(), 1u);
}

struct IdleCase {
  bool redirected;
  bool key_typed;
  std::uint32_t spent;
};

void PrintTo(const IdleCase& c, std::ostream* out) {
  *out << (c.redirected ? "redirected input, " : "the keyboard, ")
       << (c.key_typed ? "a key typed" : "no key typed");
}

// The parameter comes in through WithParamInterface because KeyReadingTest already derives from
// ::testing::Test, and TestWithParam would bring in that base a second time.
class IdleWorkTest : public KeyReadingTest, public ::testing::WithParamInterface<IdleCase> {};

// Redirected input has a byte for every poll, so no pass of a polling loop is idle.
TEST_P(IdleWorkTest, WorkEndsWhereAPollWouldFindAKey) {
  const IdleCase c = GetParam();
  if (c.redirected) machine.console().redirect_stdin("x");
  if (c.key_typed) machine.type_text(" ");
  // The 100 is the most passes that may be spent; the result is how many were, all 100 with no key
  // to find and 0 when one is there from the start.
  EXPECT_EQ(keys.spend_until_key(machine.clock(), pc::Work::poll_pass, 100), c.spent);
  // Holds only while typing and redirecting cost no time themselves, as the clock is read from its
  // start.
  EXPECT_EQ(machine.clock().now(), pc::cost_of(pc::Work::poll_pass, c.spent));
}

INSTANTIATE_TEST_SUITE_P(Cases, IdleWorkTest,
                         ::testing::Values(IdleCase{false, false, 100}, IdleCase{false, true, 0},
                                           IdleCase{true, false, 0}, IdleCase{true, true, 0}),
                         PrintedName());

}  // namespace
}  // namespace zarn::testing
