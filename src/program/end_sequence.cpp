#include "program/end_sequence.h"

#include <string_view>

#include "pc/control_codes.h"
#include "program/error_report.h"

namespace zarn::program {

using errors::EndCause;
using errors::ProgramEnd;

namespace {

// A break is reported with a code of its own, beyond every error number.
constexpr std::uint16_t kBreakCode = 0x100;
constexpr std::uint32_t kPromptPauseSteps = 200 * 1000;
constexpr pc::ScreenKeys kPromptKeys{pc::ScreenKeys::Entry::any_key, ""};

// Report text goes to the screen at the text cursor, or to standard output when redirected.
void write_output(Program& program, std::string_view text) {
  pc::Console& console = program.machine.console();
  const bool to_screen = console.stdout_is_console();
  for (const char c : text) {
    if (to_screen) {
      program.screen.write_console(static_cast<std::uint8_t>(c));
    } else {
      console.write_stdout(static_cast<std::uint8_t>(c));
    }
  }
}

void prompt(Program& program) {
  pc::Machine& machine = program.machine;
  write_output(program, pc::control::kNewLine);
  write_output(program, "Hit any key to return to system");
  machine.clock().spend(pc::Work::prompt_step, kPromptPauseSteps);
  machine.keyboard().discard_typed();
  machine.hint_screen_keys(kPromptKeys);
  machine.keyboard().wait();
  write_output(program, pc::control::kNewLine);
}

}  // namespace

int end_sequence(Program& program, const ProgramEnd& end) {
  std::uint16_t last_error = 0;
  int status = 0;
  switch (end.cause) {
    case EndCause::run_time_error:
      last_error = end.error;
      // A failure must not look like success to whoever started the program.
      status = end.error;
      break;
    case EndCause::break_key:
      last_error = kBreakCode;
      break;
    case EndCause::end_program:
    case EndCause::input_ended:
    case EndCause::window_closed:
      break;
  }

  program.tones.stop_tones();
  try {
    if (end.cause == EndCause::run_time_error) {
      write_output(program, error_report(end.error, end.location));
    } else if (end.cause == EndCause::break_key) {
      program.machine.keyboard().discard_typed();
      write_output(program, "*Break*");
    }
    const pc::Console& console = program.machine.console();
    if (last_error != 0 && console.stdin_is_console() && console.stdout_is_console()) {
      prompt(program);
    }
  } catch (const pc::ShutdownRequested&) {
    // The window was closed while the report waited for its key.
  }
  return status;
}

}  // namespace zarn::program
