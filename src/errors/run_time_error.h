#pragma once

#include "errors/call_site.h"

#include "errors/program_end.h"

namespace zarn::errors {

// A stable location for a call site: the source file's name hashed to 16 bits, and the line.
CodeLocation location_of(const CallSite& where);

// Abandons the operation in progress; the top level writes the report and ends the program.
[[noreturn]] void raise_error(ErrorNumber number, const CallSite& where = CallSite::current());

}  // namespace zarn::errors
