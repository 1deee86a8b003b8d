#pragma once

namespace zarn::errors {

// The interrupt key during line entry: "*Break*" at the text cursor, the prompt, the end.
[[noreturn]] void report_break();

}  // namespace zarn::errors
