/*
 * Reads a window's frame and place from the X server. ask_frame_extents() makes sure that the
 * window manager lists the request among its hints, sends it, then polls the property that carries
 * the answer. frame_extents() reads that same property once, without a request, and
 * window_origin() translates the window's corner to the root window. Where no answer comes, the
 * extents stay at their defaults and the position is empty.
 */
#include "machines/sdl/window_frame_x11.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "machines/sdl/x11_window.h"

namespace zarn::machines::sdl {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// A window manager answers in a round trip or two; one that is held up costs the start no more.
constexpr std::chrono::milliseconds kFrameAnswerTimeout{200};
constexpr std::chrono::milliseconds kFrameAnswerPoll{2};

// The 32-bit items of a window's property, as Xlib hands them (in longs).
template <typename Use>
bool read_property(Display* display, ::Window window, const char* name, Atom type, long most_items,
                   const Use& use) {
  // True looks the name up without creating it: a name no client has interned cannot be a property
  // of any window.
  const Atom property = XInternAtom(display, name, True);
  if (property == None) return false;
  Atom found_type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, most_items, False, type, &found_type,
                         &format, &count, &left, &data) != Success) {
    return false;
  }
  // A property that is missing or of another type still gives Success, so the type and format
  // decide whether the items can be used.
  const bool read = data != nullptr && found_type == type && format == 32;
  if (read) use(reinterpret_cast<const long*>(data), count);
  // The items are freed here, so `use` must copy what it keeps.
  if (data != nullptr) XFree(data);
  return read;
}

bool read_extents(const X11Window& x, window::FrameExtents& extents) {
  bool whole = false;
  read_property(x.display, x.window, "_NET_FRAME_EXTENTS", XA_CARDINAL, 4,
                [&](const long* items, unsigned long count) {
                  // A short property leaves the caller's extents as they were and `whole` false.
                  if (count < 4) return;
                  const auto width = [](long item) {
                    // Clamped before narrowing to int: -1 becomes 0, and anything above
                    // kWidestFrame becomes kWidestFrame.
                    return static_cast<int>(std::clamp(item, 0L, long{window::kWidestFrame}));
                  };
                  extents = {width(items[0]), width(items[1]), width(items[2]), width(items[3])};
                  whole = true;
                });
  return whole;
}

// The request's atom may exist because another client made it, so the list on the root window
// decides; without this check a window manager that does not know the request would cost the whole
// timeout.
bool window_manager_answers(Display* display, Atom request) {
  bool listed = false;
  // Far more than the hints any window manager supports.
  constexpr long kMostHints = 1024;
  read_property(display, DefaultRootWindow(display), "_NET_SUPPORTED", XA_ATOM, kMostHints,
                [&](const long* items, unsigned long count) {
                  listed =
                      std::find(items, items + count, static_cast<long>(request)) != items + count;
                });
  return listed;
}
#endif

}  // namespace

window::FrameExtents ask_frame_extents(SDL_Window* window) {
  window::FrameExtents extents;
#if defined(SDL_VIDEO_DRIVER_X11)
  const auto x = x11_window(window);
  if (!x) return extents;
  const Atom request = XInternAtom(x->display, "_NET_REQUEST_FRAME_EXTENTS", True);
  if (request == None || !window_manager_answers(x->display, request)) return extents;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = x->window;
  event.xclient.message_type = request;
  event.xclient.format = 32;
  XSendEvent(x->display, DefaultRootWindow(x->display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(x->display);
  const auto deadline = std::chrono::steady_clock::now() + kFrameAnswerTimeout;
  // Reads before looking at the clock, so an answer already there costs no sleep; at 2 ms a poll,
  // 200 ms allow about 100 tries.
  while (!read_extents(*x, extents) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(kFrameAnswerPoll);
  }
#else
  (void)window;
#endif
  return extents;
}

window::FrameExtents frame_extents(SDL_Window* window) {
  window::FrameExtents extents;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (const auto x = x11_window(window)) read_extents(*x, extents);
#else
  (void)window;
#endif
  return extents;
}

std::optional<window::WindowPosition> window_origin(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  const auto x = x11_window(window);
  if (!x) return std::nullopt;
  window::WindowPosition origin;
  ::Window child = 0;
  if (XTranslateCoordinates(x->display, x->window, DefaultRootWindow(x->display), 0, 0, &origin.x,
                            &origin.y, &child) == 0) {
    return std::nullopt;
  }
  return origin;
#else
  (void)window;
  return std::nullopt;
#endif
}

}  // namespace zarn::machines::sdl
