#pragma once

#include <source_location>

#include "frame/program_end.h"

namespace zarn::frame {

// A stable location for a call site: the source file's name hashed to 16 bits, and the line.
CodeLocation location_of(const std::source_location& where);

// Abandons the operation in progress; the frame writes the report and ends the program.
[[noreturn]] void raise_error(ErrorNumber number,
                              const std::source_location& where = std::source_location::current());

}  // namespace zarn::frame
