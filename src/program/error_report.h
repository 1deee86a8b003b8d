#pragma once

#include <string>

#include "errors/program_end.h"

namespace zarn::program {

// The report of a run-time error, new lines included, as it is written.
std::string error_report(errors::ErrorNumber number, errors::CodeLocation location);

}  // namespace zarn::program
