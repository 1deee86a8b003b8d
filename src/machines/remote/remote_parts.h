#pragma once

#include <cstdint>
#include <optional>

#include "machines/remote/remote_run.h"
#include "pc/machine.h"
#include "pc/tone_clock.h"
#include "pc/work_costs.h"

namespace zarn::machines::remote {

// The program's clock, keyboard and tone clock in a remote run: all three on the run's one
// virtual time.
class RemoteClock final : public pc::Clock {
 public:
  explicit RemoteClock(RemoteRun& run) : run_(run) {}
  void spend(pc::Work work, std::uint32_t count) override { run_.spend(pc::cost_of(work, count)); }
  std::uint32_t spend_until_key(pc::Work work, std::uint32_t count) override {
    return run_.spend_until_key(pc::cost_of(work, 1), count);
  }

 private:
  RemoteRun& run_;
};

class RemoteKeyboard final : public pc::Keyboard {
 public:
  explicit RemoteKeyboard(RemoteRun& run) : run_(run) {}
  std::optional<pc::KeyEvent> poll() override { return run_.poll(); }
  pc::KeyEvent wait() override { return run_.wait_key(); }
  void discard_typed() override { run_.discard_typed(); }

 private:
  RemoteRun& run_;
};

class RemoteToneClock final : public pc::ToneClock {
 public:
  explicit RemoteToneClock(RemoteRun& run) : run_(run) {}
  std::uint64_t current_period() const override { return run_.current_period(); }
  void wait_until_period(std::uint64_t period) override { run_.wait_until_period(period); }
  // A page's timers are late by a few milliseconds, as on the page alone.
  std::uint16_t wait_lead_periods() const override { return 8; }

 private:
  RemoteRun& run_;
};

}  // namespace zarn::machines::remote
