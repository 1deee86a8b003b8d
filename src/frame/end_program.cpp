/*
 * Leaves the game by exception, with no error number or location.
 */
#include "frame/end_program.h"

#include "frame/program_end.h"

namespace zarn::frame {

void end_program() {
  throw ProgramEnd{EndCause::end_program};
}

}  // namespace zarn::frame
