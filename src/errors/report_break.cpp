/*
 * Turns a break into an exception that carries no error number.
 */
#include "errors/report_break.h"

#include "errors/program_end.h"

namespace zarn::errors {

void report_break() {
  throw ProgramEnd{EndCause::break_key};
}

}  // namespace zarn::errors
