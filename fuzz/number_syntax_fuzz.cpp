// Arbitrary lines through the number conversion: nothing may crash or read out of bounds, and
// every answer keeps the invariants of the syntax.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "errors/program_end.h"
#include "keyboard/number_syntax.h"

namespace {

using zarn::keyboard::convert_number;
using zarn::keyboard::NumberConversion;
using Outcome = NumberConversion::Outcome;

void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  const NumberConversion conversion = convert_number(line);
  switch (conversion.outcome) {
    case Outcome::number:
      require(std::isfinite(conversion.value));
      require(conversion.value != 0.0F || !std::signbit(conversion.value));
      require(conversion.error == 0);
      break;
    case Outcome::trailing_garbage:
      require(conversion.value == 0.0F && conversion.error == 0);
      break;
    case Outcome::error:
      require(conversion.error == zarn::errors::kOverflow ||
              conversion.error == zarn::errors::kTypeMismatch);
      break;
  }
  // Blanks before or after the number never change the answer.
  require(convert_number(" " + line) == conversion);
  require(convert_number(line + " ") == conversion);
  return 0;
}
