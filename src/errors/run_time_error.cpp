#include "errors/run_time_error.h"

#include <cstdint>
#include <string_view>

namespace zarn::errors {

CodeLocation location_of(const CallSite& where) {
  std::string_view file = where.file_name();
  if (const auto slash = file.find_last_of('/'); slash != std::string_view::npos) {
    file.remove_prefix(slash + 1);
  }
  // FNV-1a over the file's own name, so the value does not depend on where the tree is built.
  std::uint32_t hash = 2166136261u;
  for (const char c : file) {
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 16777619u;
  }
  const auto unit = static_cast<std::uint16_t>((hash >> 16) ^ (hash & 0xFFFFu));
  return {unit, static_cast<std::uint16_t>(where.line())};
}

void raise_error(ErrorNumber number, const CallSite& where) {
  throw ProgramEnd{EndCause::run_time_error, number, location_of(where)};
}

}  // namespace zarn::errors
