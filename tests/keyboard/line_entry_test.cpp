/*
 * Feeds a line read or a number read with redirected input that stops without a line end, and
 * expects the run-time error for input past the end. A case builds its own headless machine and
 * program, redirects the input and then makes one read on behalf of a known call site. The read
 * has to leave by a ProgramEnd exception, which carries the cause, the error and the site. The
 * screen is looked at last, since the text read before the end must still show.
 */
#include "keyboard/line_entry.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "errors/program_end.h"
#include "errors/run_time_error.h"
#include "machines/headless/headless_machine.h"
#include "program/program.h"
#include "support/test_names.h"
#include "support/text_grid.h"

namespace zarn::testing {
namespace {

using errors::CallSite;

// How the end of redirected input is met: with a byte looked for while none is due, or by a read
// that waits.
enum class EndMet { looking_for_a_waiting_byte, by_a_waiting_read };

struct EndOfInputCase {
  const char* name;
  const char* input;
  EndMet end_met;
  bool number;  // read_number, else read_line
};

void PrintTo(const EndOfInputCase& c, std::ostream* out) {
  *out << c.name;
}

class LineEntryEndOfInputTest : public ::testing::TestWithParam<EndOfInputCase> {};

TEST_P(LineEntryEndOfInputTest, IsReportedAtTheCallerAfterWhatWasTyped) {
  const EndOfInputCase& c = GetParam();
  machines::headless::HeadlessMachine machine;
  program::Program program{machine};
  program.screen.set_display_mode();
  machine.console().redirect_stdin(c.input);
  // Set before the read starts, so that the end is met inside the wait and not by a look for a
  // ready byte.
  if (c.end_met == EndMet::by_a_waiting_read) machine.console().deliver_stdin_only_by_waiting();

  // Handed to the read explicitly, so the location expected below is this line and not one inside
  // the line entry code.
  const CallSite caller = CallSite::current();
  try {
    if (c.number) {
      program.line_entry.read_number("", caller);
    } else {
      program.line_entry.read_line("", caller);
    }
    ADD_FAILURE() << "the read returned";
  } catch (const errors::ProgramEnd& end) {
    EXPECT_EQ(end.cause, errors::EndCause::run_time_error);
    EXPECT_EQ(end.error, errors::kInputPastEndOfFile);
    EXPECT_EQ(end.location, errors::location_of(caller)) << "the caller's site";
  }
  EXPECT_NE(read_row_trimmed(machine.video().snapshot().canvas, 1).find(c.input), std::string::npos)
      << "what was read shows";
}

INSTANTIATE_TEST_SUITE_P(
    Reads, LineEntryEndOfInputTest,
    ::testing::Values(
        EndOfInputCase{"line_waiting_byte", "Ann", EndMet::looking_for_a_waiting_byte, false},
        EndOfInputCase{"line_waiting_read", "Ann", EndMet::by_a_waiting_read, false},
        EndOfInputCase{"empty_line_waiting_read", "", EndMet::by_a_waiting_read, false},
        EndOfInputCase{"number_waiting_byte", "12", EndMet::looking_for_a_waiting_byte, true},
        EndOfInputCase{"number_waiting_read", "12", EndMet::by_a_waiting_read, true}),
    PrintedName());

}  // namespace
}  // namespace zarn::testing
