/*
 * Checks convert_number against a table of lines and the outcome each must give: a
 * single-precision number, an error code, or trailing garbage when the line holds something that
 * does not belong to the number. The table goes from empty input through decimals, exponents and
 * rounding limits to hexadecimal and octal forms and type marks. One test compares the whole
 * table, and a second looks at the sign of zero, which an ordinary comparison cannot see.
 */
#include "keyboard/number_syntax.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace zarn::keyboard {

// Readable failures; internal linkage keeps it to this file while argument lookup still finds it.
static void PrintTo(const NumberConversion& conversion, std::ostream* out) {
  // The hexadecimal form shows a float exactly, so two neighbouring values that look the same in
  // decimal can be told apart. The stream is then set back to the default format for the readable
  // value.
  switch (conversion.outcome) {
    case NumberConversion::Outcome::number:
      *out << "number " << std::hexfloat << conversion.value << std::defaultfloat << " ("
           << conversion.value << ")";
      return;
    case NumberConversion::Outcome::trailing_garbage:
      *out << "trailing garbage";
      return;
    case NumberConversion::Outcome::error:
      *out << "error " << conversion.error;
      return;
  }
}

namespace {

using Outcome = NumberConversion::Outcome;

constexpr float kLargest = std::numeric_limits<float>::max();
// The smallest single above zero, about 1.4e-45. A value over half of it rounds up to it, as 8e-46
// does, while 1e-46 goes to 0.
constexpr float kSmallest = std::numeric_limits<float>::denorm_min();

NumberConversion number(float value) {
  return {.outcome = Outcome::number, .value = value};
}
// Expected when characters are left over, as at the comma in "1,5". Blanks inside a decimal are
// skipped, so "1 2" is 12, but inside an & form they end the number: "&H1 2" is garbage, and so is
// "&H2 %", although "2 %" is 2.
const NumberConversion kRedo{.outcome = Outcome::trailing_garbage};
// Expected for a decimal that does not round to a finite single, and for & forms past 32 bits:
// &37777777777 still fits and gives -1, while &40000000000 is 2 to the power 32 and fails.
const NumberConversion kOverflow{.outcome = Outcome::error, .error = errors::kOverflow};
// Expected when a type mark does not suit the number. % takes whole numbers from -32768 to 32767
// and & those from -2147483648 to 2147483647. With %, a point or an exponent is refused even if
// the value is whole, as in "2.%" and "1e2%".
const NumberConversion kTypeMismatch{.outcome = Outcome::error, .error = errors::kTypeMismatch};

// The line is a std::string so that it can be built from hundreds of digits or hold a NUL.
struct Case {
  std::string line;
  NumberConversion expected;
};

// Hexadecimal and octal values wrap by size: up to FFFF they count as signed 16-bit, so &H8000 is
// 32768 - 65536 = -32768, and larger ones as signed 32-bit, so &H10000 stays 65536 but &HFFFFFFFF
// is -1. A minus after the prefix negates the plain value instead, so &H-FFFF is -65535.
// &H7FFFFFFF is 2147483647, which a single cannot hold, and becomes 2147483648.
const Case kCases[] = {
    // No digits at all.
    {"", number(0)},
    {"  ", number(0)},
    {"+", number(0)},
    {"-", number(0)},
    {".", number(0)},
    {"- .", number(0)},
    // Plain decimals, the sign and blanks.
    {"2", number(2)},
    {" 2 ", number(2)},
    {"+2", number(2)},
    {"-2.5", number(-2.5F)},
    {"2.5", number(2.5F)},
    {".5", number(0.5F)},
    {"5.", number(5)},
    {"1 2", number(12)},
    {"- 5", number(-5)},
    {"1 . 5", number(1.5F)},
    {"007", number(7)},
    {"1.0000001", number(1.00000011920928955078125F)},
    // Exponents: E or D in either case, blanks inside, no digits meaning 0.
    {"2E0", number(2)},
    {"1 E 2", number(100)},
    {"1D2", number(100)},
    {"1d2", number(100)},
    {"1e2", number(100)},
    {"1E-2", number(0.01F)},
    {"+ . 5 E - 1", number(0.05F)},
    {"2E0 1", number(20)},
    {"1E", number(1)},
    {"1E+", number(1)},
    {"1E-", number(1)},
    {"E5", number(0)},
    {"0E99999", number(0)},
    // The edges of single precision.
    {"1E39", kOverflow},
    {"1e39", kOverflow},
    {"-1e39", kOverflow},
    {"1E99999", kOverflow},
    {"1E99999999999999999999999", kOverflow},
    {"1E309", kOverflow},
    {"3.4028235e38", number(kLargest)},
    {"-3.4028235e38", number(-kLargest)},
    {"3.4028236e38", kOverflow},
    {"340282356779733586079675669543819149312", number(kLargest)},
    // Half-way between the largest single and the next power of two goes to the even side.
    {"340282356779733661637539395458142568448", kOverflow},
    // Rounded to double first, this lands on that half-way point.
    {"340282356779733661637539395458142568447", kOverflow},
    {"1E-50", number(0)},
    {"-1e-50", number(0)},
    {"1E-99999", number(0)},
    {"1E-99999999999999999999999", number(0)},
    {"1e-40", number(1e-40F)},
    {"8e-46", number(kSmallest)},
    {"1e-46", number(0)},
    // Double precision first, then single: just above a single half-way point, but that extra
    // is lost in double precision and the tie goes to the even single.
    {"1.00000005960464477539062500001", number(1)},
    // Many digits.
    {"1" + std::string(399, '0'), kOverflow},
    {"1" + std::string(38, '0'), number(1e38F)},
    {std::string(399, '0') + "5", number(5)},
    {"." + std::string(399, '0') + "1", number(0)},
    {"." + std::string(399, '0') + "1E400", number(1)},
    {"1" + std::string(400, '0') + "E-400", number(1)},
    {std::string(400, '9') + "E-400", number(1)},
    // Hexadecimal and octal forms.
    {"&H2", number(2)},
    {"&H", number(0)},
    {"&", number(0)},
    {"&H-", number(0)},
    {"&H-0", number(0)},
    {"&HFFFF", number(-1)},
    {"&hffff", number(-1)},
    {"&H8000", number(-32768)},
    {"&H7FFF", number(32767)},
    {"&H10000", number(65536)},
    {"&HFFFFFFFF", number(-1)},
    {"&H80000000", number(-2147483648.0F)},
    {"&H7FFFFFFF", number(2147483648.0F)},
    {"&H0000000001", number(1)},
    {"&H1E2", number(482)},
    {"&h1f", number(31)},
    {"&H+F", number(15)},
    {"&H-1", number(-1)},
    {"&H-FFFF", number(-65535)},
    {"&-5", number(-5)},
    {"&O17", number(15)},
    {"&o17", number(15)},
    {"&17", number(15)},
    {"&37777777777", number(-1)},
    {"  &H2  ", number(2)},
    {"&H100000000", kOverflow},
    {"&40000000000", kOverflow},
    {"&HFFFFFFFFFFFFFFFFFFFF", kOverflow},
    {"&8", kRedo},
    {"&O8", kRedo},
    {"&HG", kRedo},
    {"& H1", kRedo},
    {"&H 1", kRedo},
    {"&H1 2", kRedo},
    // Type marks.
    {"2!", number(2)},
    {"2#", number(2)},
    {"2%", number(2)},
    {"2&", number(2)},
    {"2 %", number(2)},
    {"2.5!", number(2.5F)},
    {"1e2#", number(100)},
    {"32767%", number(32767)},
    {"-32768%", number(-32768)},
    {"32768%", kTypeMismatch},
    {"-32769%", kTypeMismatch},
    {"40000%", kTypeMismatch},
    {"1.5%", kTypeMismatch},
    {"2.%", kTypeMismatch},
    {"1e2%", kTypeMismatch},
    {"1E%", kTypeMismatch},
    {"%", number(0)},
    {"2147483647&", number(2147483648.0F)},
    {"-2147483648&", number(-2147483648.0F)},
    {"2147483648&", kTypeMismatch},
    {"1.5&", kTypeMismatch},
    {std::string(400, '9') + "%", kTypeMismatch},
    {std::string(400, '9') + "&", kTypeMismatch},
    {std::string(400, '9') + "#", kOverflow},
    {"&HFFFF%", number(-1)},
    {"&H8000%", number(-32768)},
    {"&H10000%", kTypeMismatch},
    {"&H-1%", number(-1)},
    {"&HFFFFFFFF&", number(-1)},
    {"&H1!", number(1)},
    {"&H1#", number(1)},
    {"&&", number(0)},
    {"&H2 %", kRedo},
    {"2%%", kRedo},
    {"2%x", kRedo},
    // An error raised by the conversion wins over what follows.
    {"1.5%x", kTypeMismatch},
    {"1e39x", kOverflow},
    {"&H100000000x", kOverflow},
    // Anything but blanks after the number.
    {"1,5", kRedo},
    {",5", kRedo},
    {"abc", kRedo},
    {"2x", kRedo},
    {"1.2.3", kRedo},
    {"--5", kRedo},
    {"+-5", kRedo},
    {"1-2", kRedo},
    {"1E+-2", kRedo},
    {"1E2.5", kRedo},
    {"1E2E3", kRedo},
    {"-&H1", kRedo},
    {"\t2", kRedo},
    {"2\t", kRedo},
    {"\x82", kRedo},
    {std::string("2\0", 2), kRedo},
};

TEST(NumberSyntaxTest, ConvertsEveryFormOfTheSyntax) {
  for (const Case& c : kCases) {
    // EXPECT lets the loop go on after a failure, so one run reports all the lines that differ;
    // the message names the line.
    EXPECT_EQ(convert_number(c.line), c.expected) << "line \"" << c.line << "\"";
  }
}

TEST(NumberSyntaxTest, ZeroCarriesNoSign) {
  // These reach zero in different ways: written digits, a value too small for a single, a
  // hexadecimal form, a type mark, or a sign with no digits.
  for (const char* line : {"-0", "-.0", "-0E5", "-1e-50", "&H-0", "-0%", "-"}) {
    const NumberConversion conversion = convert_number(line);
    // The value means something only for a number, so the test stops here on another outcome.
    ASSERT_EQ(conversion.outcome, Outcome::number) << line;
    // -0 and 0 compare equal as floats, so the sign bit has to be looked at directly.
    EXPECT_FALSE(std::signbit(conversion.value)) << line;
  }
}

}  // namespace
}  // namespace zarn::keyboard
