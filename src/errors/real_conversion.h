#pragma once

#include <cstdint>
#include "errors/call_site.h"

namespace zarn::errors {

// A real rounded to the nearest whole number, halfway to even; "Overflow" when it does not fit.
std::int16_t to_int16(float value, const CallSite& where = CallSite::current());

}  // namespace zarn::errors
