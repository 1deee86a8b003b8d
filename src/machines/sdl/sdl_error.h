#pragma once

#include <stdexcept>
#include <string>

namespace zarn::machines::sdl {

// SDL could not give what the machine needs (no display, say).
class SdlError : public std::runtime_error {
 public:
  explicit SdlError(const std::string& what);
};

}  // namespace zarn::machines::sdl
