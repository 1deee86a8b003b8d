#pragma once

#include <optional>
#include <span>
#include <string>

namespace zarn::desktop {

// What the program writes and the status it ends with when the command line asks for no game
// (--help, --version) or cannot be taken.
struct Reply {
  int status = 0;
  std::string standard_output;
  std::string standard_error;
};

// What the command line asks of a start.
struct StartRequest {
  // Set when the program ends at once with this reply, before any window opens.
  std::optional<Reply> reply;
  // --fullscreen (true) or --window (false), the last one given; unset, what was remembered.
  std::optional<bool> fullscreen;
};

inline constexpr int kUsageErrorStatus = 2;

// Reads the arguments after the program's name, in the GNU style: long options may be
// shortened to any prefix only one of them has, `--` ends the options, and an option or an
// argument the program does not take gives one line naming it and a pointer to --help on
// standard error, and status 2. `version` is the program's version.
StartRequest read_command_line(std::span<const char* const> arguments, const std::string& version);

}  // namespace zarn::desktop
