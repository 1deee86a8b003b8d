#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace zarn::machines::sdl {

// An opt-in log of when things reach the screen, for measuring start-up and key latency. With
// ZARN_TRACE=PATH in the environment the machine writes one line per event to PATH, every time
// in nanoseconds of steady_clock:
//   start NS                  the machine's construction, the first thing main does
//   sdl NS ORIGIN_NS          SDL ready, and the moment its event timestamps (ms) count from
//   video DRIVER              SDL's video driver
//   window NS                 the window made
//   change NS                 the program changed the display while no change was pending
//   present TAKEN_NS DONE_NS  a frame copied after TAKEN_NS was presented by DONE_NS
//   key EVENT_NS PUSHED_NS    a key's SDL event time, and the moment before it went into the
//                             type-ahead buffer
//   audio NS DRIVER           the audio device opened on SDL's audio driver DRIVER, each time
//                             the audio keeper opens it (the first after the first present)
// SDL stamps an event with whole milliseconds, rounded down or up depending on the moment, so
// an event time is good to within a millisecond either way. Without the variable every call is
// one branch. The lines are buffered and written at the end.
class Trace {
 public:
  using SteadyClock = std::chrono::steady_clock;

  // Off.
  Trace() = default;
  // Writing to `path`, or off when `path` is null or empty. Off too, with one line on standard
  // error saying why, when `path` is no regular file that can be written at once (a FIFO, a
  // device, a folder, a missing folder, a read-only place, a full disk).
  explicit Trace(const char* path);
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  static Trace from_environment();

  bool on() const { return file_ != nullptr; }

  // Once SDL runs: where its event timestamps start on our clock, and its video driver.
  void sdl_started() {
    if (on()) write_sdl_started();
  }
  void window_made() {
    if (on()) write_time("window", SteadyClock::now());
  }
  void change() {
    if (on()) write_time("change", SteadyClock::now());
  }
  // Just before the frame is taken; pass the result to presented().
  SteadyClock::time_point before_take() const {
    return on() ? SteadyClock::now() : SteadyClock::time_point{};
  }
  void presented(SteadyClock::time_point taken) {
    if (on()) write_present(taken);
  }
  void key(Uint32 event_timestamp_ms) {
    if (on()) write_key(event_timestamp_ms);
  }
  // From the audio keeper's thread, just after it opened the device.
  void audio_opened() {
    if (on()) write_audio_opened();
  }

 private:
  struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };

  void write_time(const char* what, SteadyClock::time_point at);
  void write_sdl_started();
  void write_present(SteadyClock::time_point taken);
  void write_key(Uint32 event_timestamp_ms);
  void write_audio_opened();

  // stdio locks the stream for each call and each line is one call, so the program's thread and
  // the audio keeper may write beside the main one.
  std::unique_ptr<std::FILE, FileCloser> file_;
  SteadyClock::time_point sdl_ticks_origin_{};
};

}  // namespace zarn::machines::sdl
