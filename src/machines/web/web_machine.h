#pragma once

#include "machines/keys/pad_keys.h"
#include "machines/web/browser.h"
#include "machines/web/web_clock.h"
#include "machines/web/web_keyboard.h"
#include "machines/web/web_screen_keys.h"
#include "machines/web/web_speaker.h"
#include "machines/web/web_tone_clock.h"
#include "pc/machine.h"
#include "pc/video_memory.h"

namespace zarn::machines::web {

// A page has no standard streams: the screen is the console, and nothing is redirected.
class PageConsole final : public pc::Console {
 public:
  bool stdin_is_console() const override { return true; }
  bool stdout_is_console() const override { return true; }
  std::optional<std::uint8_t> read_stdin() override { return std::nullopt; }
  bool stdin_ready() override { return true; }
  void write_stdout(std::uint8_t /*byte*/) override {}
};

// The machine of one run in a page: everything the program sees, on the browser's one thread.
class WebMachine final : public pc::Machine {
 public:
  pc::VideoMemory& video() override { return video_; }
  pc::Keyboard& keyboard() override { return keyboard_; }
  pc::Clock& clock() override { return clock_; }
  pc::Console& console() override { return console_; }
  pc::Speaker& speaker() override { return speaker_; }
  pc::ToneClock& tone_clock() override { return tone_clock_; }
  void hint_screen_keys(const pc::ScreenKeys& keys) override {
    pad_keys_.screen_entered(keys, zarn_web_now_ms());
    hand_screen_keys_to_page(keys);
  }

  void type(pc::KeyEvent event) { keyboard_.push(event); }
  // What a pad's buttons type on the screen the program is in.
  const keys::PadKeys& pad_keys() const { return pad_keys_; }

 private:
  pc::VideoMemory video_;
  WebKeyboard keyboard_;
  WebClock clock_{keyboard_};
  PageConsole console_;
  WebToneClock tone_clock_;
  WebSpeaker speaker_{tone_clock_};
  keys::PadKeys pad_keys_;
};

}  // namespace zarn::machines::web
