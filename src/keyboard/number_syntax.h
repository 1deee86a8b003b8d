#pragma once

#include <cstdint>
#include <string_view>

#include "errors/program_end.h"

namespace zarn::keyboard {

// What a typed line says as a single-precision number.
struct NumberConversion {
  enum class Outcome : std::uint8_t {
    number,            // a number, then nothing but blanks
    trailing_garbage,  // a number followed by anything else: the line is asked for again
    error,             // the conversion raised Overflow or Type mismatch
  };
  Outcome outcome = Outcome::number;
  float value = 0.0F;             // when the outcome is a number; zero carries no sign
  errors::ErrorNumber error = 0;  // when the outcome is an error: Overflow or Type mismatch

  friend bool operator==(const NumberConversion&, const NumberConversion&) = default;
};

// Converts a finished line of code page 437 bytes by the number entry's syntax.
//
// Choices where the syntax leaves room:
// - An error raised while converting wins over what follows the number ("1e39x" is Overflow).
// - Hexadecimal or octal digits worth more than 32 bits are Overflow.
// - The decimal form ignores blanks anywhere inside, so its type mark may stand after blanks
//   ("2 %" is 2); the mark of a hexadecimal or octal form must follow its last digit directly.
// - An exponent may follow a mantissa without digits; the form is still 0 ("E5" is 0).
// - An exponent letter without digits still counts as an exponent for the type marks "%" and
//   "&" ("1E%" is Type mismatch).
NumberConversion convert_number(std::string_view line);

}  // namespace zarn::keyboard
