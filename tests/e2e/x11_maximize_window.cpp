// Maximises a window, or makes it an ordinary one again, as a desktop's maximise button does:
// a _NET_WM_STATE client message to the root window, which the window manager acts on.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>

#include "x11_tool.h"

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[2], "on") != 0 && std::strcmp(argv[2], "off") != 0)) {
    std::fprintf(stderr, "usage: %s WINDOW_ID on|off\n", argv[0]);
    return 2;
  }
  const Window window = zarn::e2e::window_argument(argv[0], argv[1]);
  if (window == 0) return 2;
  Display* display = zarn::e2e::open_display(argv[0]);
  if (display == nullptr) return 1;
  constexpr long kRemove = 0;
  constexpr long kAdd = 1;
  constexpr long kFromAnApplication = 1;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = std::strcmp(argv[2], "on") == 0 ? kAdd : kRemove;
  event.xclient.data.l[1] =
      static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
  event.xclient.data.l[2] =
      static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
  event.xclient.data.l[3] = kFromAnApplication;
  const Status sent = XSendEvent(display, DefaultRootWindow(display), False,
                                 SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
  if (sent == 0) {
    std::fprintf(stderr, "%s: cannot send the message\n", argv[0]);
    return 1;
  }
  return 0;
}
