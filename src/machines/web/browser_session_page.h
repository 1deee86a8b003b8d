/*
 * Forwards the remote session's calls to the page's C functions and keeps no state of its own.
 * Arguments change form only where the C side needs it: a span becomes pointer and length, a bool
 * 0 or 1.
 */
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "machines/remote/remote_session.h"
#include "machines/web/browser.h"

namespace zarn::machines::web {

// The remote session's page: the browser's clock, turns and data channels (browser.h).
class BrowserSessionPage final : public remote::SessionPage {
 public:
  double now_ms() override { return zarn_web_now_ms(); }
  double running_ms() override { return zarn_web_running_ms(); }
  double hidden_ms() override { return zarn_web_hidden_ms(); }
  bool hidden() override { return zarn_web_page_hidden() != 0; }
  void sleep_ms(double ms) override { zarn_web_sleep(ms); }
  void send(std::span<const std::uint8_t> bytes, bool reliable) override {
    zarn_web_remote_send(bytes.data(), static_cast<int>(bytes.size()), reliable ? 1 : 0);
  }
  void status(int state, double round_trip_ms) override {
    zarn_web_remote_status(state, round_trip_ms);
  }
  void fault(std::string_view reason) override {
    // A string_view need not end in a null character, which the C function needs to find the end;
    // the copy adds one and lives until the call returns.
    const std::string text(reason);
    zarn_web_remote_fault(text.c_str());
  }
  void event(int what, int value, double stamp_ms, double page_ms) override {
    zarn_web_remote_event(what, value, stamp_ms, page_ms);
  }
};

}  // namespace zarn::machines::web
