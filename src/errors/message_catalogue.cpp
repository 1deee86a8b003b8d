/*
 * Finds an error's text by walking a small constant table. The returned views point at string
 * literals, so they stay valid for the whole run.
 */
#include "errors/message_catalogue.h"

#include <array>
#include <utility>

namespace zarn::errors {

std::string_view message_text(ErrorNumber number) {
  static constexpr std::array<std::pair<ErrorNumber, std::string_view>, 6> kCatalogue = {{
      {errors::kIllegalFunctionCall, "Illegal function call"},
      {errors::kOverflow, "Overflow"},
      {errors::kOutOfMemory, "Out of memory"},
      {errors::kTypeMismatch, "Type mismatch"},
      {errors::kOutOfStringSpace, "Out of string space"},
      {errors::kInputPastEndOfFile, "Input past end of file"},
  }};
  for (const auto& [catalogued, text] : kCatalogue) {
    if (catalogued == number) return text;
  }
  // Reached by numbers outside the table, such as 0.
  return "Unprintable error";
}

}  // namespace zarn::errors
