#pragma once

#include <cstdint>

#include "machines/remote/remote_run.h"
#include "machines/remote/remote_session.h"
#include "machines/web/web_tone_clock.h"
#include "pc/tone_periods.h"

namespace zarn::machines::web {

// Where the periods of a remote run's tone clock, on its virtual time, fall on the page's
// clock; each tone logged for the page, as the two devices' tones are compared.
class RemotePeriods final : public PeriodTimes {
 public:
  RemotePeriods(remote::RemoteRun& run, remote::RemoteSession& session)
      : run_(run), session_(session) {}

  double start_ms(std::uint64_t period) override { return run_.page_ms_at(v_ns(period)); }
  void sounds(double hz, std::uint64_t period, double at_ms) override {
    session_.tone_started(hz, v_ns(period), at_ms);
  }

 private:
  std::int64_t v_ns(std::uint64_t period) const {
    return run_.start_us() * 1000 + pc::start_of_period(period).count();
  }

  remote::RemoteRun& run_;
  remote::RemoteSession& session_;
};

}  // namespace zarn::machines::web
