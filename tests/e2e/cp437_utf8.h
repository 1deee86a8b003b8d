#pragma once

#include <string>
#include <string_view>

namespace zarn::e2e {

// The UTF-8 form of a code page 437 character as the screen shows it: codes 1 to 31 are the
// pictures (smiley, hearts, arrows ...) the glyphs show, not control characters. Code 0x7F is
// what the text grid reader returns for a cell it cannot read, and shows as U+FFFD.
std::string utf8_of_cp437(std::string_view text);

}  // namespace zarn::e2e
