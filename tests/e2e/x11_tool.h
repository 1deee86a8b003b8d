#pragma once

// What the small X11 tools of the end-to-end tests share: a window named by its id on the
// command line, and the display.
#include <X11/Xlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace zarn::e2e {

// The window an argument names, in decimal or in hex with 0x; 0 (said on standard error) where
// it names none.
inline Window window_argument(const char* program, const char* text) {
  char* end = nullptr;
  errno = 0;
  const Window window = std::strtoul(text, &end, 0);
  if (errno != 0 || end == text || *end != '\0' || window == 0) {
    std::fprintf(stderr, "%s: not a window id: %s\n", program, text);
    return 0;
  }
  return window;
}

// The display of $DISPLAY; nullptr (said on standard error) where it cannot be opened.
inline Display* open_display(const char* program) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) std::fprintf(stderr, "%s: cannot open the display\n", program);
  return display;
}

}  // namespace zarn::e2e
