// Asks a window to close the way a window manager does: a WM_DELETE_WINDOW client message.
// Destroying the window instead (as xdotool windowclose does) kills the client with BadWindow.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>

#include "x11_tool.h"

namespace {

bool takes_delete_window(Display* display, Window window, Atom delete_window) {
  Atom* protocols = nullptr;
  int count = 0;
  if (XGetWMProtocols(display, window, &protocols, &count) == 0) return false;
  bool found = false;
  for (int i = 0; i < count; ++i) found = found || protocols[i] == delete_window;
  XFree(protocols);
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s WINDOW_ID\n", argv[0]);
    return 2;
  }
  const Window window = zarn::e2e::window_argument(argv[0], argv[1]);
  if (window == 0) return 2;
  Display* display = zarn::e2e::open_display(argv[0]);
  if (display == nullptr) return 1;
  // An unknown window makes Xlib's default error handler report BadWindow and exit with 1.
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom delete_window = XInternAtom(display, "WM_DELETE_WINDOW", False);
  if (!takes_delete_window(display, window, delete_window)) {
    std::fprintf(stderr, "%s: window 0x%lx does not take WM_DELETE_WINDOW\n", argv[0], window);
    XCloseDisplay(display);
    return 1;
  }

  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = protocols;
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(delete_window);
  event.xclient.data.l[1] = CurrentTime;
  const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
  if (sent == 0) {
    std::fprintf(stderr, "%s: cannot send the message\n", argv[0]);
    return 1;
  }
  return 0;
}
