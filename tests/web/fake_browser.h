#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "machines/web/web_keyboard.h"

namespace zarn::machines::web {

// The page's side of the web machine for tests on the desktop: a clock that moves only when
// read or slept on, and a key that arrives at a given time and wakes the program's wait.
// The browser's entry points are plain C functions, so the one fake in use is found through a
// pointer that the fake sets while it lives.
class FakeBrowser {
 public:
  explicit FakeBrowser(WebKeyboard& keys);
  ~FakeBrowser();
  FakeBrowser(const FakeBrowser&) = delete;
  FakeBrowser& operator=(const FakeBrowser&) = delete;

  // How far the clock moves between two readings of it: time passes while the program runs.
  double read_step_ms = 0;
  // How long a turn of the browser lasts when the program asks for none or for a time past.
  double turn_ms = 0.1;
  double now_ms = 1000;
  std::optional<double> key_at_ms;
  // The times the program asked to sleep for, and how often it waited for the page alone.
  std::vector<double> sleeps_ms;
  int page_waits = 0;
  // The screen keys the page was handed: the screen's name, and its keys.
  struct ScreenKeysCall {
    std::string entry;
    std::u32string keys;
    friend bool operator==(const ScreenKeysCall&, const ScreenKeysCall&) = default;
  };
  std::vector<ScreenKeysCall> screen_keys;
  // The text rows handed over, each present's: the changed rows (from 0) and their texts.
  struct ScreenTextCall {
    std::vector<int> rows;
    std::vector<std::u32string> texts;
  };
  std::vector<ScreenTextCall> screen_texts;
  // The speaker changes handed over, as (ms, Hz), and the times they were withdrawn from.
  std::vector<std::pair<double, double>> speaker_changes;
  std::vector<double> speaker_withdrawals_ms;
  // Remote play: the messages sent (bytes, reliable), the states shown, the faults, the log.
  std::vector<std::pair<std::vector<std::uint8_t>, bool>> remote_sent;
  std::vector<std::pair<int, double>> remote_states;
  std::vector<std::string> remote_faults;
  struct RemoteEventCall {
    int what;
    int value;
    double stamp_ms;
    double page_ms;
  };
  std::vector<RemoteEventCall> remote_events;

  double read_clock();
  void sleep(double ms);
  void wait_for_page();

 private:
  bool key_wakes_before(double until_ms);

  WebKeyboard& keys_;
};

}  // namespace zarn::machines::web
