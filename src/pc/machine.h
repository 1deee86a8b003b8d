#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "pc/key_event.h"
#include "pc/screen_keys.h"
#include "pc/tone_clock.h"
#include "pc/video_memory.h"

namespace zarn::pc {

// Thrown from a wait of the program's thread when the machine is being shut down (the window
// was closed); the program then ends as if the player had chosen to stop.
struct ShutdownRequested {};

// Busy work the program reports to the clock; the machine decides what each unit costs.
enum class Work : std::uint8_t {
  pause_step,   // one count of a pause loop
  poll_pass,    // one pass of a match's key-polling loop
  prompt_step,  // one step of the end prompt's empty count
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual void spend(Work work, std::uint32_t count) = 0;
  // Spends up to `count` units of the work, ending early as soon as a key event is waiting, so
  // that a loop that would only find no key sleeps instead. The units spent: the pass that
  // follows them is the one that would have found the key.
  virtual std::uint32_t spend_until_key(Work work, std::uint32_t count) = 0;
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // The oldest waiting key event, or none; never waits.
  virtual std::optional<KeyEvent> poll() = 0;
  // The oldest key event, waiting as long as it takes without using the processor.
  virtual KeyEvent wait() = 0;
  // Throws away every key event typed so far.
  virtual void discard_typed() = 0;
};

// The operating system's standard streams.
class Console {
 public:
  virtual ~Console() = default;
  virtual bool stdin_is_console() const = 0;
  virtual bool stdout_is_console() const = 0;
  // The next byte of redirected standard input, waiting for it; none at its end.
  virtual std::optional<std::uint8_t> read_stdin() = 0;
  // Whether reading redirected standard input would not wait (a byte or its end is there).
  virtual bool stdin_ready() = 0;
  virtual void write_stdout(std::uint8_t byte) = 0;
};

// The old PC as the program sees it.
class Machine {
 public:
  virtual ~Machine() = default;
  virtual VideoMemory& video() = 0;
  virtual Keyboard& keyboard() = 0;
  virtual Clock& clock() = 0;
  virtual Console& console() = 0;
  virtual Speaker& speaker() = 0;
  virtual ToneClock& tone_clock() = 0;
  // Whether the operating system can give the program this much storage at start-up.
  virtual bool reserve_memory(std::size_t bytes) { return bytes > 0; }
  // False for a display that cannot show the four-colour 320x200 mode.
  virtual bool has_colour_display() const { return true; }
  // The keys of the screen the program is entering, for a machine with controls that offer
  // them; the keyboard alone needs none.
  virtual void hint_screen_keys(const ScreenKeys& /*keys*/) {}
};

}  // namespace zarn::pc
