/*
 * Runs the game and turns the exception that ends it into an exit status.
 */
#include "frame/run_program.h"

#include <new>

#include "frame/end_sequence.h"
#include "frame/program.h"
#include "frame/run_time_error.h"
#include "game/flow.h"

namespace zarn::frame {

int run_program(machine::Machine& machine) {
  // Built outside the try block, so it is still alive when a handler passes it to the end
  // sequence.
  Program program(machine);
  try {
    game::run_game(program);
  } catch (const ProgramEnd& end) {
    return end_sequence(program, end);
  } catch (const machine::ShutdownRequested&) {
    return end_sequence(program, ProgramEnd{EndCause::window_closed});
  } catch (const std::bad_alloc&) {
    // No room for a text while the game runs.
    return end_sequence(program, ProgramEnd{EndCause::run_time_error, errors::kOutOfStringSpace,
                                            location_of(CallSite::current())});
  }
}

}  // namespace zarn::frame
