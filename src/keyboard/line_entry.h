#pragma once

#include <string>
#include <string_view>

#include "errors/call_site.h"
#include "keyboard/line_editor.h"
#include "screen/screen.h"

namespace zarn::keyboard {

// The reads of a whole typed line: as it is, or as a number asked for until it is one.
class LineEntry {
 public:
  LineEntry(screen::Screen& screen, LineEditor& editor) : screen_(screen), editor_(editor) {}

  // An end of redirected input is reported at the caller's site, as its other errors are.
  std::string read_line(std::string_view prompt,
                        const errors::CallSite& where = errors::CallSite::current());
  float read_number(std::string_view prompt,
                    const errors::CallSite& where = errors::CallSite::current());

 private:
  void write_prompt(std::string_view prompt);

  screen::Screen& screen_;
  LineEditor& editor_;
};

}  // namespace zarn::keyboard
