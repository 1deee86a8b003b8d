#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machines/headless/recording_speaker.h"
#include "machines/headless/virtual_tone_clock.h"
#include "pc/machine.h"

namespace zarn::machines::headless {

// Thrown when the program waits for a key and none is scripted: the run stops there so that a
// test can read what the program left on the screen.
struct WaitingForKey {};

// Thrown when busy work would take virtual time past the limit a test set.
struct TimeLimitReached {};

class ScriptedKeyboard final : public pc::Keyboard {
 public:
  std::optional<pc::KeyEvent> poll() override;
  pc::KeyEvent wait() override;
  void discard_typed() override { typed_.clear(); }

  void type(pc::KeyEvent event) { typed_.push_back(event); }
  // A key typed only once the program waits for one with nothing typed.
  void type_when_waiting(pc::KeyEvent event) { later_.push_back(event); }
  // Called each time the program starts waiting for a key.
  void set_wait_observer(std::function<void()> observer) { wait_observer_ = std::move(observer); }
  std::size_t waiting() const { return typed_.size(); }
  std::size_t waiting_later() const { return later_.size(); }

 private:
  std::deque<pc::KeyEvent> typed_;
  std::deque<pc::KeyEvent> later_;
  std::function<void()> wait_observer_;
};

class VirtualClock final : public pc::Clock {
 public:
  // Without a keyboard, no key ever waits.
  explicit VirtualClock(const ScriptedKeyboard* keys = nullptr) : keys_(keys) {}

  void spend(pc::Work work, std::uint32_t count) override;
  // Keys are typed before the work starts, never during it: all of it is spent unless a key
  // is already waiting.
  std::uint32_t spend_until_key(pc::Work work, std::uint32_t count) override;
  std::chrono::nanoseconds now() const { return now_; }
  void set_time_limit(std::chrono::nanoseconds limit) { limit_ = limit; }
  // Moves virtual time on.
  void advance(std::chrono::nanoseconds by) { now_ += by; }

 private:
  const ScriptedKeyboard* keys_;
  std::chrono::nanoseconds now_{0};
  std::chrono::nanoseconds limit_ = std::chrono::nanoseconds::max();
};

class CapturedConsole final : public pc::Console {
 public:
  bool stdin_is_console() const override { return !stdin_bytes_.has_value(); }
  bool stdout_is_console() const override { return stdout_is_console_; }
  std::optional<std::uint8_t> read_stdin() override;
  bool stdin_ready() override { return !stdin_only_by_waiting_; }
  void write_stdout(std::uint8_t byte) override { stdout_ += static_cast<char>(byte); }

  // Standard input redirected from these bytes.
  void redirect_stdin(std::string_view bytes) { stdin_bytes_ = std::string(bytes); }
  // No byte is ever found waiting: each comes, or the end is met, by a read that waits.
  void deliver_stdin_only_by_waiting() { stdin_only_by_waiting_ = true; }
  void redirect_stdout() { stdout_is_console_ = false; }
  const std::string& stdout_bytes() const { return stdout_; }

 private:
  std::optional<std::string> stdin_bytes_;
  std::size_t stdin_read_ = 0;
  bool stdin_only_by_waiting_ = false;
  bool stdout_is_console_ = true;
  std::string stdout_;
};

// A machine for tests: virtual time, scripted keys, a canvas to read back.
class HeadlessMachine final : public pc::Machine {
 public:
  pc::VideoMemory& video() override { return video_; }
  ScriptedKeyboard& keyboard() override { return keyboard_; }
  VirtualClock& clock() override { return clock_; }
  CapturedConsole& console() override { return console_; }
  RecordingSpeaker& speaker() override { return speaker_; }
  VirtualToneClock& tone_clock() override { return tone_clock_; }
  bool has_colour_display() const override { return colour_display_; }

  void set_colour_display(bool colour) { colour_display_ = colour; }
  bool reserve_memory(std::size_t bytes) override { return bytes <= memory_bytes_; }
  // The storage the program can have at start-up.
  void set_memory(std::size_t bytes) { memory_bytes_ = bytes; }
  // Types each byte of a text as a character key.
  void type_text(std::string_view text);

  void hint_screen_keys(const pc::ScreenKeys& keys) override { screen_key_hints_.push_back(keys); }
  // Every hint the program gave, oldest first.
  const std::vector<pc::ScreenKeys>& screen_key_hints() const { return screen_key_hints_; }

 private:
  pc::VideoMemory video_;
  ScriptedKeyboard keyboard_;
  VirtualClock clock_{&keyboard_};
  CapturedConsole console_;
  VirtualToneClock tone_clock_{clock_};
  RecordingSpeaker speaker_{tone_clock_};
  bool colour_display_ = true;
  std::size_t memory_bytes_ = std::size_t{1} << 20;
  std::vector<pc::ScreenKeys> screen_key_hints_;
};

}  // namespace zarn::machines::headless
