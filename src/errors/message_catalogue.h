#pragma once

#include <string_view>

#include "errors/program_end.h"

namespace zarn::errors {

// The message of an error number; "Unprintable error" for one without its own text.
std::string_view message_text(ErrorNumber number);

}  // namespace zarn::errors
