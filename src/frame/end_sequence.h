#pragma once

#include "frame/program.h"
#include "frame/program_end.h"

namespace zarn::frame {

// Every way out ends here: the report of an error or a break, the speaker silenced, the prompt
// when both standard streams are the console; returns the exit status.
int end_sequence(Program& program, const ProgramEnd& end);

}  // namespace zarn::frame
