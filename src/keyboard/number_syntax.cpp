#include "keyboard/number_syntax.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace zarn::keyboard {
namespace {

using Outcome = NumberConversion::Outcome;

constexpr char kBlank = ' ';
constexpr char kNoTypeMark = '\0';

// Typed exponents are held within this bound: anything beyond is far outside double range.
constexpr std::int64_t kExponentLimit = 1'000'000'000;
// A decimal value below 10^kVanishingDecade is 0 even in double precision.
constexpr std::int64_t kVanishingDecade = -400;
// Half-way between the largest single and 2^128: a double at or beyond rounds to infinity.
constexpr double kSingleOverflow = 0x1.ffffffp+127;

// The line read one byte at a time.
class Scanner {
 public:
  explicit Scanner(std::string_view line) : line_(line) {}

  // The next byte, NUL past the end; no part of the syntax takes a NUL.
  char peek() const { return pos_ < line_.size() ? line_[pos_] : '\0'; }
  void advance() { ++pos_; }

  // Takes the letter if it comes next, in either case.
  bool take_letter(char upper) {
    const char c = peek();
    if (c != upper && c != static_cast<char>(upper - 'A' + 'a')) return false;
    advance();
    return true;
  }

  void skip_blanks() {
    while (pos_ < line_.size() && line_[pos_] == kBlank) advance();
  }
  bool only_blanks_left() const {
    return line_.find_first_not_of(kBlank, pos_) == std::string_view::npos;
  }

 private:
  std::string_view line_;
  std::size_t pos_ = 0;
};

NumberConversion number(float value) {
  return {.outcome = Outcome::number, .value = value == 0.0F ? 0.0F : value};
}

NumberConversion failure(errors::ErrorNumber error) {
  return {.outcome = Outcome::error, .error = error};
}

bool is_decimal_digit(char c) {
  return c >= '0' && c <= '9';
}

// The value of a digit of the given base, or nothing.
std::optional<unsigned> digit_value(char c, unsigned base) {
  unsigned value = base;
  if (is_decimal_digit(c)) {
    value = static_cast<unsigned>(c - '0');
  } else if (c >= 'A' && c <= 'F') {
    value = static_cast<unsigned>(c - 'A' + 10);
  } else if (c >= 'a' && c <= 'f') {
    value = static_cast<unsigned>(c - 'a' + 10);
  }
  if (value >= base) return std::nullopt;
  return value;
}

void take_sign(Scanner& scanner, bool& negative) {
  const char c = scanner.peek();
  if (c != '+' && c != '-') return;
  negative = c == '-';
  scanner.advance();
}

// Takes a type mark if one comes next.
char take_type_mark(Scanner& scanner) {
  const char c = scanner.peek();
  if (c != '!' && c != '#' && c != '%' && c != '&') return kNoTypeMark;
  scanner.advance();
  return c;
}

// A whole number under its type mark: "%" holds 16 bits, "&" 32, the others any value.
NumberConversion marked_whole(char mark, std::int64_t whole) {
  if (mark == '%' && !std::in_range<std::int16_t>(whole)) return failure(errors::kTypeMismatch);
  if (mark == '&' && !std::in_range<std::int32_t>(whole)) return failure(errors::kTypeMismatch);
  return number(static_cast<float>(whole));
}

// "&H", "&O" or "&" with the scanner on the "&". Digits worth up to 16 bits read as a signed 16-bit
// number, more as a signed 32-bit one.
NumberConversion convert_radix_form(Scanner& scanner) {
  scanner.advance();
  unsigned base = 8;
  if (scanner.take_letter('H')) {
    base = 16;
  } else {
    scanner.take_letter('O');
  }
  bool negative = false;
  take_sign(scanner, negative);

  std::uint64_t digits = 0;
  while (const auto digit = digit_value(scanner.peek(), base)) {
    digits = digits * base + *digit;
    if (digits > std::numeric_limits<std::uint32_t>::max()) return failure(errors::kOverflow);
    scanner.advance();
  }
  const auto magnitude = static_cast<std::uint32_t>(digits);
  const std::uint32_t bits = negative ? 0U - magnitude : magnitude;  // (2^32 - u) mod 2^32
  // Conversions to a signed type are modular in C++20 (the web's library has no bit_cast).
  const std::int32_t whole = bits <= 0xFFFFU
                                 ? static_cast<std::int16_t>(static_cast<std::uint16_t>(bits))
                                 : static_cast<std::int32_t>(bits);
  return marked_whole(take_type_mark(scanner), whole);
}

struct DecimalForm {
  bool negative = false;
  bool has_point = false;
  bool has_exponent = false;
  std::string digits;                // the significant digits: no leading zeros
  std::int64_t fraction_digits = 0;  // digits typed after the point, zeros included
  std::int64_t exponent = 0;         // as typed, within kExponentLimit
};

// Sign, digits with at most one point, exponent; blanks anywhere in between are passed over.
DecimalForm scan_decimal_form(Scanner& scanner) {
  DecimalForm form;
  take_sign(scanner, form.negative);
  for (scanner.skip_blanks();; scanner.skip_blanks()) {
    const char c = scanner.peek();
    if (c == '.' && !form.has_point) {
      form.has_point = true;
    } else if (is_decimal_digit(c)) {
      if (form.has_point) ++form.fraction_digits;
      if (c != '0' || !form.digits.empty()) form.digits.push_back(c);
    } else {
      break;
    }
    scanner.advance();
  }
  if (!scanner.take_letter('E') && !scanner.take_letter('D')) return form;

  form.has_exponent = true;
  scanner.skip_blanks();
  bool negative_exponent = false;
  take_sign(scanner, negative_exponent);
  for (scanner.skip_blanks(); is_decimal_digit(scanner.peek()); scanner.skip_blanks()) {
    form.exponent = std::min(form.exponent * 10 + (scanner.peek() - '0'), kExponentLimit);
    scanner.advance();
  }
  if (negative_exponent) form.exponent = -form.exponent;
  return form;
}

// The form as a whole number, or nothing when it has a point or an exponent or more digits than
// a 32-bit number holds.
std::optional<std::int64_t> whole_value(const DecimalForm& form) {
  if (form.has_point || form.has_exponent) return std::nullopt;
  constexpr auto kMostDigits =
      static_cast<std::size_t>(std::numeric_limits<std::int32_t>::digits10 + 1);
  if (form.digits.size() > kMostDigits) return std::nullopt;
  std::int64_t whole = 0;
  for (const char c : form.digits) whole = whole * 10 + (c - '0');
  return form.negative ? -whole : whole;
}

// The form rounded to double and then to single precision, or nothing when it is too large.
std::optional<float> single_value(const DecimalForm& form) {
  if (form.digits.empty()) return 0.0F;
  const auto count = static_cast<std::int64_t>(form.digits.size());
  // value = digits * 10^scale, so 10^(count - 1 + scale) <= value < 10^(count + scale).
  const std::int64_t scale = form.exponent - form.fraction_digits;
  if (count - 1 + scale > std::numeric_limits<double>::max_exponent10) return std::nullopt;
  if (count + scale < kVanishingDecade) return 0.0F;

  // No decimal point in the text, so the conversion does not depend on the locale.
  const std::string text = form.digits + 'e' + std::to_string(scale);
  const double magnitude = std::strtod(text.c_str(), nullptr);
  if (magnitude >= kSingleOverflow) return std::nullopt;
  const auto single = static_cast<float>(magnitude);
  return form.negative ? -single : single;
}

NumberConversion convert_decimal_form(Scanner& scanner) {
  const DecimalForm form = scan_decimal_form(scanner);
  const char mark = take_type_mark(scanner);
  if (mark == '%' || mark == '&') {
    const auto whole = whole_value(form);
    if (!whole) return failure(errors::kTypeMismatch);
    return marked_whole(mark, *whole);
  }
  const auto value = single_value(form);
  if (!value) return failure(errors::kOverflow);
  return number(*value);
}

}  // namespace

NumberConversion convert_number(std::string_view line) {
  Scanner scanner(line);
  scanner.skip_blanks();
  const NumberConversion result =
      scanner.peek() == '&' ? convert_radix_form(scanner) : convert_decimal_form(scanner);
  if (result.outcome == Outcome::number && !scanner.only_blanks_left()) {
    return {.outcome = Outcome::trailing_garbage};
  }
  return result;
}

}  // namespace zarn::keyboard
