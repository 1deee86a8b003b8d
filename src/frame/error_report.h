#pragma once

#include <string>

#include "frame/program_end.h"

namespace zarn::frame {

// The report of a run-time error, new lines included, as it is written.
std::string error_report(ErrorNumber number, CodeLocation location);

}  // namespace zarn::frame
