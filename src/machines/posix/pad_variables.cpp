#include "machines/posix/pad_variables.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <optional>
#include <string_view>
#include <utility>

#include "base/error_text.h"
#include "machines/posix/file_at_once.h"

namespace zarn::machines::posix {

namespace {

constexpr std::string_view kJoystickDevices = "SDL_JOYSTICK_DEVICE";
constexpr std::string_view kMappingsFile = "SDL_GAMECONTROLLERCONFIG_FILE";

std::string refusal(std::string_view variable, std::string_view path, std::string_view cause) {
  std::string line = "zarn: ";
  line.append(variable).append(" ignored: cannot read ").append(path).append(": ");
  return line.append(cause);
}

// Why the mappings' file of `size` bytes open as `fd` is too large, if it is. A file on a disk
// tells its size; one of the kernel's may say 0 and give bytes without end (/proc/self/pagemap),
// which only a reading finds.
std::optional<std::string> too_large(int fd, std::int64_t size) {
  constexpr std::int64_t most = kMostPadMappingsBytes;
  const std::string cause = "larger than " + std::to_string(most >> 20) + " MB";
  if (size > most) return cause;
  std::array<char, 1 << 16> bytes{};
  for (std::int64_t read_so_far = 0; read_so_far <= most;) {
    const ssize_t got = read(fd, bytes.data(), bytes.size());
    if (got == 0) return std::nullopt;
    if (got > 0) {
      read_so_far += got;
    } else if (errno != EINTR) {
      return base::error_text(errno);
    }
  }
  return cause;
}

// Why `path` cannot be taken, if it cannot.
std::optional<std::string> refused(const std::string& path, FileKind kind) {
  const OpenedAtOnce opened = open_at_once(path.c_str(), O_RDONLY, kind);
  if (opened.fd < 0) return opened.cause;
  std::optional<std::string> cause;
  if (kind == FileKind::regular) cause = too_large(opened.fd, opened.size);
  close(opened.fd);
  return cause;
}

// The line for the first path of the list that cannot be taken, if one cannot. SDL skips an
// empty path, as one that is not there.
std::optional<std::string> check_devices(std::string_view list) {
  while (!list.empty()) {
    const std::size_t colon = list.find(':');
    const std::string path(list.substr(0, colon));
    list = colon == std::string_view::npos ? std::string_view{} : list.substr(colon + 1);
    if (path.empty()) continue;
    if (const auto cause = refused(path, FileKind::input_device)) {
      return refusal(kJoystickDevices, path, *cause);
    }
  }
  return std::nullopt;
}

}  // namespace

PadVariablesChecked check_pad_variables(const PadVariables& variables) {
  PadVariablesChecked checked;
  if (variables.joystick_devices != nullptr) {
    if (auto line = check_devices(variables.joystick_devices)) {
      checked.keep_joystick_devices = false;
      checked.lines.push_back(std::move(*line));
    }
  }
  if (variables.mappings_file != nullptr && *variables.mappings_file != '\0') {
    const std::string path = variables.mappings_file;
    if (const auto cause = refused(path, FileKind::regular)) {
      checked.keep_mappings_file = false;
      checked.lines.push_back(refusal(kMappingsFile, path, *cause));
    }
  }
  return checked;
}

}  // namespace zarn::machines::posix
