#pragma once

#include <cstdint>
#include <source_location>

namespace zarn::frame {

// A real rounded to the nearest whole number, halfway to even; "Overflow" when it does not fit.
std::int16_t to_int16(float value,
                      const std::source_location& where = std::source_location::current());

}  // namespace zarn::frame
