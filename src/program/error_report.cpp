/*
 * Joins the message, module name and hexadecimal address of a run-time error into one string.
 */
#include "program/error_report.h"

#include <string_view>

#include "errors/message_catalogue.h"
#include "pc/control_codes.h"

namespace zarn::program {

using errors::CodeLocation;
using errors::ErrorNumber;
using errors::message_text;

namespace {

// Both trailing blanks are kept in the report, so three blanks stand before "at address".
constexpr std::string_view kModuleName = "ZARN20  ";

// Works from the top nibble down, so leading zeros stay: 0x1A2 becomes 01A2.
void append_hex4(std::string& out, std::uint16_t value) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  for (int shift = 12; shift >= 0; shift -= 4)
    out += kDigits[static_cast<std::size_t>((value >> shift) & 0xF)];
}

}  // namespace

std::string error_report(ErrorNumber number, CodeLocation location) {
  std::string report;
  report += pc::control::kNewLine;
  report += message_text(number);
  report += " in ";
  report += "module ";
  report += kModuleName;
  report += " at address ";
  append_hex4(report, location.unit);
  report += ':';
  append_hex4(report, location.offset);
  report += pc::control::kNewLine;
  return report;
}

}  // namespace zarn::program
