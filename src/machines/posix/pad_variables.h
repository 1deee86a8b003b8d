#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zarn::machines::posix {

// The most the pads' mappings file may hold: SDL reads it whole into memory, then keeps a copy
// of each line. A pad's mapping is a line of some 200 bytes: 8 MB hold forty thousand.
inline constexpr std::int64_t kMostPadMappingsBytes = std::int64_t{8} << 20;

// The variables SDL reads as its pads start, as it would find them (null when not set):
// SDL_JOYSTICK_DEVICE, paths of devices to open besides those it finds, separated by ':', and
// SDL_GAMECONTROLLERCONFIG_FILE, a file of more mappings. SDL opens every one of these paths
// and waits there, and reads the file whole, however large.
struct PadVariables {
  const char* joystick_devices = nullptr;
  const char* mappings_file = nullptr;
};

// Which of them SDL may have. A variable is kept only when every path it names can be opened
// at once and is of the kind it should be (an input device; a regular file of at most
// kMostPadMappingsBytes); one that is not costs a line, and the pads start without it.
struct PadVariablesChecked {
  bool keep_joystick_devices = true;
  bool keep_mappings_file = true;
  std::vector<std::string> lines;  // for standard error, one a variable not kept
};

PadVariablesChecked check_pad_variables(const PadVariables& variables);

}  // namespace zarn::machines::posix
