#pragma once

#include <gtest/gtest.h>

#include <string>

#include "errors/program_end.h"
#include "pc/video_memory.h"
#include "screen/screen.h"
#include "support/text_grid.h"

namespace zarn::testing {

// A screen in the four-colour mode over its own display memory.
class ScreenTest : public ::testing::Test {
 protected:
  ScreenTest() { screen.set_display_mode(); }

  pc::Canvas canvas() const { return video.snapshot().canvas; }
  std::string row(int number) const { return read_row_trimmed(canvas(), number); }
  screen::TextCursor cursor() const { return screen.cursor(); }

  pc::VideoMemory video;
  screen::Screen screen{video, true};
};

// The error number a call raises; 0 when it returns.
template <class Call>
int raised_error(Call&& call) {
  try {
    call();
  } catch (const errors::ProgramEnd& end) {
    return end.cause == errors::EndCause::run_time_error ? end.error : -1;
  }
  return 0;
}

}  // namespace zarn::testing
