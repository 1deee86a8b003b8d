#include "machines/sdl/trace.h"

#include <cinttypes>
#include <cstdlib>

namespace zarn::machines::sdl {

namespace {

std::int64_t nanoseconds_of(Trace::SteadyClock::time_point at) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count();
}

}  // namespace

Trace::Trace(const char* path) {
  if (path == nullptr || *path == '\0') return;
  file_.reset(std::fopen(path, "w"));
  if (on()) write_time("start", SteadyClock::now());
}

Trace Trace::from_environment() {
  return Trace(std::getenv("ZARN_TRACE"));
}

void Trace::write_time(const char* what, SteadyClock::time_point at) {
  std::fprintf(file_.get(), "%s %" PRId64 "\n", what, nanoseconds_of(at));
}

void Trace::write_sdl_started() {
  const SteadyClock::time_point ready = SteadyClock::now();
  // SDL's ticks are whole milliseconds: wait for the next one to begin to place them exactly.
  const Uint64 before = SDL_GetTicks64();
  Uint64 ticks = before;
  while (ticks == before) ticks = SDL_GetTicks64();
  sdl_ticks_origin_ = SteadyClock::now() - std::chrono::milliseconds(ticks);
  const char* video = SDL_GetCurrentVideoDriver();
  std::fprintf(file_.get(), "sdl %" PRId64 " %" PRId64 "\n", nanoseconds_of(ready),
               nanoseconds_of(sdl_ticks_origin_));
  std::fprintf(file_.get(), "video %s\n", video == nullptr ? "none" : video);
}

void Trace::write_present(SteadyClock::time_point taken) {
  std::fprintf(file_.get(), "present %" PRId64 " %" PRId64 "\n", nanoseconds_of(taken),
               nanoseconds_of(SteadyClock::now()));
}

void Trace::write_key(Uint32 event_timestamp_ms) {
  const SteadyClock::time_point event =
      sdl_ticks_origin_ + std::chrono::milliseconds(event_timestamp_ms);
  std::fprintf(file_.get(), "key %" PRId64 " %" PRId64 "\n", nanoseconds_of(event),
               nanoseconds_of(SteadyClock::now()));
}

void Trace::write_audio_opened() {
  const char* audio = SDL_GetCurrentAudioDriver();
  std::fprintf(file_.get(), "audio %" PRId64 " %s\n", nanoseconds_of(SteadyClock::now()),
               audio == nullptr ? "none" : audio);
}

}  // namespace zarn::machines::sdl
