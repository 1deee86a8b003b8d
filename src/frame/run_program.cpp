#include "frame/run_program.h"

#include <string_view>

#include "frame/error_report.h"
#include "frame/program.h"
#include "game/flow.h"

namespace zarn::frame {

namespace {

void write_output(Program& program, std::string_view text) {
  machine::Console& console = program.machine.console();
  for (const char c : text) {
    if (console.stdout_is_console()) {
      program.screen.write_console(static_cast<std::uint8_t>(c));
    } else {
      console.write_stdout(static_cast<std::uint8_t>(c));
    }
  }
}

int end_sequence(Program& program, const ProgramEnd& end) {
  if (end.cause == EndCause::run_time_error) {
    write_output(program, error_report(end.error, end.location));
    return end.error;
  }
  return 0;
}

}  // namespace

int run_program(machine::Machine& machine) {
  Program program(machine);
  try {
    game::run_game(program);
  } catch (const ProgramEnd& end) {
    return end_sequence(program, end);
  } catch (const machine::ShutdownRequested&) {
    return end_sequence(program, ProgramEnd{EndCause::window_closed});
  }
}

}  // namespace zarn::frame
