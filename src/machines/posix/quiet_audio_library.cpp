#include "machines/posix/quiet_audio_library.h"

#include <dlfcn.h>

#include <cstdlib>

namespace zarn::machines::posix {

namespace {

// The library's error handler takes a printf format and its arguments.
using ErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                              const char* format, ...);
using SetErrorHandler = int (*)(ErrorHandler handler);

// NOLINTNEXTLINE(cert-dcl50-cpp): the library's handler type is C's, variadic
void ignore_error(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                  const char* /*format*/, ...) {}

}  // namespace

void quiet_audio_library() {
  // The same copy that SDL loads later; never unloaded, so the handler stays valid.
  void* library = dlopen("libasound.so.2", RTLD_NOW);
  if (library == nullptr) return;
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): dlsym's result is untyped
  const auto set = reinterpret_cast<SetErrorHandler>(dlsym(library, "snd_lib_error_set_handler"));
  if (set != nullptr) set(&ignore_error);
}

void quiet_sound_server_library() {
  // The library's errors always pass its log level; only where they go can be chosen. Its
  // messages go to the system log with this set, and are dropped where nothing reads that log.
  // NOLINTNEXTLINE(concurrency-mt-unsafe): run before the machine starts a thread
  if (std::getenv("PULSE_LOG") == nullptr) setenv("PULSE_LOG_SYSLOG", "1", 0);
}

}  // namespace zarn::machines::posix
