#pragma once

#include "frame/call_site.h"

#include "frame/program_end.h"

namespace zarn::frame {

// A stable location for a call site: the source file's name hashed to 16 bits, and the line.
CodeLocation location_of(const CallSite& where);

// Abandons the operation in progress; the frame writes the report and ends the program.
[[noreturn]] void raise_error(ErrorNumber number, const CallSite& where = CallSite::current());

}  // namespace zarn::frame
