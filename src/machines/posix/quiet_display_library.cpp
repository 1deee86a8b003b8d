#include "machines/posix/quiet_display_library.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdlib>

namespace zarn::machines::posix {

namespace {

// The library's log handler takes a printf format and its arguments.
using LogHandler = void (*)(const char* format, va_list arguments);
using SetLogHandler = void (*)(LogHandler handler);

void ignore_log(const char* /*format*/, va_list /*arguments*/) {}

}  // namespace

void quiet_display_library() {
  const char* runtime_folder = std::getenv("XDG_RUNTIME_DIR");
  if (runtime_folder != nullptr && runtime_folder[0] == '/') return;
  // The same copy that SDL loads later; never unloaded, so the handler stays valid.
  void* library = dlopen("libwayland-client.so.0", RTLD_NOW);
  if (library == nullptr) return;
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): dlsym's result is untyped
  const auto set = reinterpret_cast<SetLogHandler>(dlsym(library, "wl_log_set_handler_client"));
  if (set != nullptr) set(&ignore_log);
}

}  // namespace zarn::machines::posix
