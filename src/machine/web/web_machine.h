#pragma once

#include "machine/machine.h"
#include "machine/video_memory.h"
#include "machine/web/web_clock.h"
#include "machine/web/web_keyboard.h"
#include "machine/web/web_speaker.h"
#include "machine/web/web_tone_clock.h"

namespace zarn::machine::web {

// A page has no standard streams: the screen is the console, and nothing is redirected.
class PageConsole final : public Console {
 public:
  bool stdin_is_console() const override { return true; }
  bool stdout_is_console() const override { return true; }
  std::optional<std::uint8_t> read_stdin() override { return std::nullopt; }
  bool stdin_ready() override { return true; }
  void write_stdout(std::uint8_t /*byte*/) override {}
};

// The machine of one run in a page: everything the program sees, on the browser's one thread.
class WebMachine final : public Machine {
 public:
  VideoMemory& video() override { return video_; }
  Keyboard& keyboard() override { return keyboard_; }
  Clock& clock() override { return clock_; }
  Console& console() override { return console_; }
  Speaker& speaker() override { return speaker_; }
  ToneClock& tone_clock() override { return tone_clock_; }

  void type(KeyEvent event) { keyboard_.push(event); }

 private:
  VideoMemory video_;
  WebKeyboard keyboard_;
  WebClock clock_{keyboard_};
  PageConsole console_;
  WebToneClock tone_clock_;
  WebSpeaker speaker_{tone_clock_};
};

}  // namespace zarn::machine::web
