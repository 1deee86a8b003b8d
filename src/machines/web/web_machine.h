#pragma once

#include <optional>
#include <utility>

#include "machines/keys/pad_keys.h"
#include "machines/remote/remote_parts.h"
#include "machines/remote/remote_run.h"
#include "machines/remote/remote_session.h"
#include "machines/web/browser.h"
#include "machines/web/page_turns.h"
#include "machines/web/remote_periods.h"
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
// A run of this device alone keeps the page's pace; a remote run has its clock, keys and tones
// on the run's virtual time, which the other device's program shares.
class WebMachine final : public pc::Machine {
 public:
  explicit WebMachine(PageTurns turns = {})
      : keyboard_(turns), clock_(keyboard_, turns), tone_clock_(turns) {}
  WebMachine(remote::RemoteRun& run, remote::RemoteSession& session)
      : remote_(std::in_place, run, session) {}

  pc::VideoMemory& video() override { return video_; }
  pc::Keyboard& keyboard() override {
    return remote_ ? static_cast<pc::Keyboard&>(remote_->keyboard) : keyboard_;
  }
  pc::Clock& clock() override { return remote_ ? static_cast<pc::Clock&>(remote_->clock) : clock_; }
  pc::Console& console() override { return console_; }
  pc::Speaker& speaker() override { return remote_ ? remote_->speaker : speaker_; }
  pc::ToneClock& tone_clock() override {
    return remote_ ? static_cast<pc::ToneClock&>(remote_->tone_clock) : tone_clock_;
  }
  void hint_screen_keys(const pc::ScreenKeys& keys) override {
    if (remote_) remote_->run.hint(keys);
    pad_keys_.screen_entered(keys, zarn_web_now_ms());
    hand_screen_keys_to_page(keys);
  }

  // A key of this device's own run.
  void type(pc::KeyEvent event) { keyboard_.push(event); }
  // What a pad's buttons type on the screen the program is in.
  const keys::PadKeys& pad_keys() const { return pad_keys_; }

 private:
  struct Remote {
    Remote(remote::RemoteRun& run_in, remote::RemoteSession& session)
        : run(run_in),
          clock(run_in),
          keyboard(run_in),
          tone_clock(run_in),
          periods(run_in, session),
          speaker(periods) {}
    remote::RemoteRun& run;
    remote::RemoteClock clock;
    remote::RemoteKeyboard keyboard;
    remote::RemoteToneClock tone_clock;
    RemotePeriods periods;
    WebSpeaker speaker;
  };

  pc::VideoMemory video_;
  WebKeyboard keyboard_;
  WebClock clock_{keyboard_};
  PageConsole console_;
  WebToneClock tone_clock_;
  WebSpeaker speaker_{tone_clock_};
  keys::PadKeys pad_keys_;
  std::optional<Remote> remote_;
};

}  // namespace zarn::machines::web
