#include "machines/sdl/trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdlib>

#include "base/error_text.h"
#include "machines/posix/file_at_once.h"

namespace zarn::machines::sdl {

namespace {

std::int64_t nanoseconds_of(Trace::SteadyClock::time_point at) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count();
}

void report_off(const char* path, const char* cause) {
  std::fprintf(stderr, "zarn: trace off: cannot write %s: %s\n", path, cause);
}

// The trace is written on the main thread and inside the audio keeper's lock, so nothing about
// it may wait: a FIFO would hold up the open, and any file but a regular one a write. Null, the
// cause on standard error, for anything else.
std::FILE* open_regular_file(const char* path) {
  const posix::OpenedAtOnce opened =
      posix::open_at_once(path, O_WRONLY | O_CREAT | O_TRUNC, posix::FileKind::regular);
  if (opened.fd < 0) {
    report_off(path, opened.cause.c_str());
    return nullptr;
  }
  std::FILE* file = fdopen(opened.fd, "w");
  if (file == nullptr) {
    report_off(path, base::error_text(errno).c_str());
    close(opened.fd);
  }
  return file;
}

}  // namespace

Trace::Trace(const char* path) {
  if (path == nullptr || *path == '\0') return;
  file_.reset(open_regular_file(path));
  if (!on()) return;
  write_time("start", SteadyClock::now());
  // A file that takes no line (a full disk, the file size limit, a file of the kernel's) is
  // found at once rather than at the end, when the lines would be lost without a word.
  if (std::fflush(file_.get()) != 0) {
    report_off(path, base::error_text(errno).c_str());
    file_.reset();
  }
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
