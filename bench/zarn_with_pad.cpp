// The game with a pad plugged in, for the benchmark of the real binary (bench/measure_binary.sh):
// a virtual joystick of SDL's, there before the game starts, which the game takes as its first
// player's pad. With ZARN_PAD_PRESSES="AFTER_MS COUNT GAP_MS" a thread presses its buttons as a
// player would: after AFTER_MS the south button (the menu's 1), Start twice (the two names), and
// once the countdown is over, COUNT presses of the south button GAP_MS apart (the taps). Each
// press also sends the game's window a message that wakes its wait, as a real pad's device does.
// With ZARN_PAD_WITHOUT_BUTTONS=1 a pad of sticks alone is plugged in before it, which takes no
// player's place: the pad that presses is player 1's all the same.
#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string_view>
#include <thread>

#include "machines/posix/process_start.h"
#include "machines/sdl/run_on_sdl.h"
#include "program/run_program.h"

namespace {

constexpr std::chrono::milliseconds kHeld{40};
constexpr std::chrono::milliseconds kBetweenNames{400};
constexpr std::chrono::milliseconds kCountdown{4500};

struct Presses {
  int after_ms = 0;
  int count = 0;
  int gap_ms = 0;
};

bool has_our_pid(Display* display, Window window, Atom pid_atom) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format,
                         &items, &left, &data) != Success) {
    return false;
  }
  const bool ours = data != nullptr && items == 1 && format == 32 &&
                    *reinterpret_cast<unsigned long*>(data) == static_cast<unsigned long>(getpid());
  if (data != nullptr) XFree(data);
  return ours;
}

Window our_window(Display* display, Window under, Atom pid_atom) {
  if (has_our_pid(display, under, pid_atom)) return under;
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, under, &root, &parent, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    found = our_window(display, children[i], pid_atom);
  }
  if (children != nullptr) XFree(children);
  return found;
}

void press(SDL_Joystick* pad, SDL_GameControllerButton button, Display* display, Window window) {
  for (const Uint8 state : {Uint8{1}, Uint8{0}}) {
    SDL_JoystickSetVirtualButton(pad, button, state);
    XClientMessageEvent wake{};
    wake.type = ClientMessage;
    wake.window = window;
    wake.message_type = XInternAtom(display, "ZARN_PAD_WAKE", False);
    wake.format = 32;
    XSendEvent(display, window, False, NoEventMask, reinterpret_cast<XEvent*>(&wake));
    XFlush(display);
    std::this_thread::sleep_for(kHeld);
  }
}

// The presses go on for a moment after the win, and the game's window may be gone by then (the
// test closes it): such a press reaches nobody. Any other error ends the process, as Xlib's own
// handler does.
int lost_press_or_exit(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  std::array<char, 256> text{};
  XGetErrorText(display, error->error_code, text.data(), static_cast<int>(text.size()));
  std::fprintf(stderr, "zarn_with_pad: X error: %s (request %d)\n", text.data(),
               error->request_code);
  std::_Exit(1);
}

void play(SDL_Joystick* pad, Presses presses) {
  std::this_thread::sleep_for(std::chrono::milliseconds(presses.after_ms));
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return;
  const Window window =
      our_window(display, DefaultRootWindow(display), XInternAtom(display, "_NET_WM_PID", False));
  if (window != 0) {
    press(pad, SDL_CONTROLLER_BUTTON_A, display, window);
    std::this_thread::sleep_for(kBetweenNames);
    press(pad, SDL_CONTROLLER_BUTTON_START, display, window);
    std::this_thread::sleep_for(kBetweenNames);
    press(pad, SDL_CONTROLLER_BUTTON_START, display, window);
    std::this_thread::sleep_for(kCountdown);
    for (int i = 0; i < presses.count; ++i) {
      press(pad, SDL_CONTROLLER_BUTTON_A, display, window);
      std::this_thread::sleep_for(std::chrono::milliseconds(presses.gap_ms) - 2 * kHeld);
    }
  } else {
    std::fputs("zarn_with_pad: the game's window not found\n", stderr);
  }
  XCloseDisplay(display);
}

}  // namespace

int main() {
  zarn::machines::posix::prepare_process();
  XInitThreads();
  XSetErrorHandler(lost_press_or_exit);
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return 1;
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "bench pad";
  if (const char* without = std::getenv("ZARN_PAD_WITHOUT_BUTTONS");
      without != nullptr && std::string_view(without) == "1") {
    SDL_VirtualJoystickDesc sticks = desc;
    sticks.nbuttons = 0;
    sticks.name = "bench sticks";
    if (SDL_JoystickAttachVirtualEx(&sticks) < 0) return 1;
  }
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  SDL_Joystick* pad = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
  if (pad == nullptr) return 1;
  std::thread presser;
  Presses presses;
  if (const char* wanted = std::getenv("ZARN_PAD_PRESSES");
      wanted != nullptr &&
      std::sscanf(wanted, "%d %d %d", &presses.after_ms, &presses.count, &presses.gap_ms) == 3) {
    presser = std::thread(play, pad, presses);
  }
  int status = 1;
  try {
    // The window as on a first run, and not remembered: the player's own game keeps its place.
    std::optional<zarn::machines::window::WindowPlacement> left;
    status = zarn::machines::sdl::run_on_sdl(
        [](zarn::pc::Machine& machine) { return zarn::program::run_program(machine); },
        zarn::machines::window::WindowStart{}, left);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "zarn_with_pad: %s\n", failure.what());
  }
  if (presser.joinable()) presser.detach();
  return status;
}
