#include "errors/real_conversion.h"

#include <cmath>

#include "errors/run_time_error.h"

namespace zarn::errors {

std::int16_t to_int16(float value, const CallSite& where) {
  // nearbyint rounds in the default mode, to nearest with ties to even.
  const double rounded = std::nearbyint(static_cast<double>(value));
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) raise_error(errors::kOverflow, where);
  return static_cast<std::int16_t>(rounded);
}

}  // namespace zarn::errors
