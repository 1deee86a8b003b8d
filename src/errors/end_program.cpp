/*
 * Ends the run by throwing, so the stack unwinds on the way.
 */
#include "errors/end_program.h"

#include "errors/program_end.h"

namespace zarn::errors {

void end_program() {
  throw ProgramEnd{EndCause::end_program};
}

}  // namespace zarn::errors
