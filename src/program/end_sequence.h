#pragma once

#include "errors/program_end.h"
#include "program/program.h"

namespace zarn::program {

// Every way out ends here: the report of an error or a break, the speaker silenced, the prompt
// when both standard streams are the console; returns the exit status.
int end_sequence(Program& program, const errors::ProgramEnd& end);

}  // namespace zarn::program
