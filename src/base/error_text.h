#pragma once

#include <string.h>  // strerror_r, which is POSIX's, not C++'s

#include <array>
#include <string>

namespace zarn::base {

namespace error_text_detail {

// glibc's strerror_r gives its text, which may be a constant of its own rather than the buffer;
// the POSIX one fills the buffer and gives 0.
inline const char* text_of(const char* given, const char* /*buffer*/) {
  return given;
}
inline const char* text_of(int given, const char* buffer) {
  return given == 0 ? buffer : "unknown error";
}

}  // namespace error_text_detail

// What an errno value means, in the C library's words. std::strerror may give them in one
// buffer for the whole process, which another thread's call overwrites.
inline std::string error_text(int error) {
  std::array<char, 256> buffer{};
  return error_text_detail::text_of(strerror_r(error, buffer.data(), buffer.size()), buffer.data());
}

}  // namespace zarn::base
