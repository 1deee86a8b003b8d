#pragma once

#include <string>
#include <string_view>

namespace zarn::base {

// A text from outside (an argument, a path) as a line on the terminal names it: in single
// quotes, and where it holds a byte that would act on the terminal (a control character, an
// escape sequence's ESC, a line or direction mark) or that is no UTF-8, that byte outside them
// as the shell's $'...' writes it, so that the line stays one line, shows what was typed and can
// be pasted back into a shell: 'a'$'\n''b'. Printable UTF-8 stays as it is; a text with a quote
// and nothing else to escape is put in double quotes instead.
std::string shell_quoted(std::string_view text);

}  // namespace zarn::base
