/*
 * Writes a reply's texts to their streams and turns a failed write to standard output into status
 * 1.
 */
#include "desktop/reply_output.h"

#include <cerrno>

#include "base/error_text.h"

namespace zarn::desktop {

namespace {

bool write_all(const std::string& text, std::FILE* stream) {
  if (text.empty()) return true;
  // The flush brings out a failure that the stream's buffer would otherwise hide.
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
         std::fflush(stream) == 0;
}

}  // namespace

int give_reply(const Reply& reply, std::FILE* output, std::FILE* error) {
  errno = 0;
  if (!write_all(reply.standard_output, output)) {
    // Kept before fprintf, which may change errno; 0 means that no cause was given.
    const int cause = errno;
    std::fprintf(error, "zarn: cannot write to standard output: %s\n",
                 cause != 0 ? base::error_text(cause).c_str() : "write error");
    return 1;
  }
  write_all(reply.standard_error, error);
  return reply.status;
}

}  // namespace zarn::desktop
