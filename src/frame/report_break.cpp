/*
 * Signals a break by exception, leaving the error number at 0.
 */
#include "frame/report_break.h"

#include "frame/program_end.h"

namespace zarn::frame {

void report_break() {
  throw ProgramEnd{EndCause::break_key};
}

}  // namespace zarn::frame
