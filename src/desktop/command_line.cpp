/*
 * Turns the arguments into a StartRequest in one pass from left to right. Long names are looked up
 * in a table that also accepts a beginning only one of them has; what is found is noted in flags
 * or in the request. The first argument that cannot be taken ends the reading with a refusal as
 * the reply. The help and version texts are set only after the loop, so an error later on the line
 * wins over a --help before it.
 */
#include "desktop/command_line.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "base/shell_quoted.h"
#include "base/utf8.h"

namespace zarn::desktop {

namespace {

enum class Option { help, version, fullscreen, window };

struct LongOption {
  std::string_view name;
  Option option;
};

constexpr std::array kLongOptions{
    LongOption{"help", Option::help},
    LongOption{"version", Option::version},
    LongOption{"fullscreen", Option::fullscreen},
    LongOption{"window", Option::window},
};

constexpr std::string_view kUsage =
    "Usage: zarn [OPTION]...\n"
    "THE ZARN, a keyboard speed game for two players on one keyboard: after three\n"
    "tones, player 1 taps the space bar and player 2 the 0 key, and the first bar to\n"
    "reach the bottom wins. Its texts are in French.\n"
    "\n"
    "  -h, --help        show this help and exit\n"
    "      --version     show the version and exit\n"
    "      --fullscreen  start in full screen\n"
    "      --window      start in a window\n"
    "\n"
    "Without --fullscreen or --window the game starts as it was left: the size and\n"
    "place of its window, and whether it was maximised or in full screen, are\n"
    "kept in $XDG_STATE_HOME/zarn (by default ~/.local/state/zarn). Alt+Enter\n"
    "switches between the window and full screen.\n"
    "\n"
    "Exit status: 0 after a game, 2 for a command line it cannot take, 1 when the\n"
    "window cannot open, the number of a run-time error after its report.\n"
    "The manual: man 6 zarn.\n";

constexpr std::string_view kLicence =
    "Copyright (C) 2026 THE ZARN team\n"
    "License GPLv2+: GNU GPL version 2 or later <https://gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// `line` comes without the program's name in front or a newline at its end, both of which are
// added here. Standard output stays empty.
Reply refusal(const std::string& line) {
  return {kUsageErrorStatus, {}, "zarn: " + line + "\nTry 'zarn --help' for more information.\n"};
}

// The option a long name (without its dashes and any argument) stands for: its own, or the
// only one it begins.
std::optional<Option> long_option(std::string_view name) {
  std::optional<Option> found;
  int beginning = 0;
  for (const LongOption& candidate : kLongOptions) {
    // A name given in full wins at once, even if it were also the beginning of a longer one.
    if (candidate.name == name) return candidate.option;
    if (!name.empty() && candidate.name.starts_with(name)) {
      found = candidate.option;
      ++beginning;
    }
  }
  // "f" begins only "fullscreen", so the count is 1 and that option is found; "x" begins none. A
  // beginning shared by two names would count 2 and be refused like an unknown one.
  return beginning == 1 ? found : std::nullopt;
}

// Lets a message give the full name where the user typed a shortened one.
std::string_view name_of(Option option) {
  for (const LongOption& candidate : kLongOptions) {
    if (candidate.option == option) return candidate.name;
  }
  return {};
}

}  // namespace

StartRequest read_command_line(std::span<const char* const> arguments, const std::string& version) {
  StartRequest request;
  bool help = false;
  bool show_version = false;
  bool options_ended = false;
  for (const char* raw : arguments) {
    // A null entry is read as an empty argument, since a string_view cannot be built from a null
    // pointer; it is then refused as an extra operand.
    const std::string_view argument = raw == nullptr ? std::string_view{} : raw;
    std::optional<Option> option;
    if (!options_ended && argument == "--") {
      // From here on even a second "--" is an operand and is refused, while a single "--" at the
      // end changes nothing.
      options_ended = true;
      continue;
    }
    if (!options_ended && argument.starts_with("--")) {
      const std::string_view name = argument.substr(2);
      const std::size_t equals = name.find('=');
      // Without an equals sign `equals` is npos and the whole name is kept. "--full=1" looks up
      // "full", finds fullscreen, and is then refused for its argument under the full name.
      option = long_option(name.substr(0, equals));
      if (!option) {
        request.reply = refusal("unrecognized option " + base::shell_quoted(argument));
        return request;
      }
      if (equals != std::string_view::npos) {
        request.reply =
            refusal("option '--" + std::string(name_of(*option)) + "' doesn't allow an argument");
        return request;
      }
    } else if (!options_ended && argument.size() > 1 && argument.front() == '-') {
      // Short options, which may come together (-hh); -h is the only one. A letter is a
      // character, of one byte or more, or a byte that is no UTF-8.
      const std::string_view letters = argument.substr(1);
      for (std::size_t at = 0; at < letters.size();) {
        const std::size_t start = at;
        // Moves `at` past one letter, so the bytes from `start` to `at` are that letter; the loop
        // ends only because `at` grows each time.
        base::next_code_point(letters, at);
        if (letters.substr(start, at - start) != "h") {
          request.reply =
              refusal("invalid option -- " + base::shell_quoted(letters.substr(start, at - start)));
          return request;
        }
      }
      option = Option::help;
    } else {
      // A lone "-", an empty argument, a plain word and whatever follows "--" end up here.
      request.reply = refusal("extra operand " + base::shell_quoted(argument));
      return request;
    }
    // `option` is set by now: the branches above that leave it empty have returned or gone on to
    // the next argument.
    switch (*option) {
      case Option::help:
        help = true;
        break;
      case Option::version:
        show_version = true;
        break;
      case Option::fullscreen:
        request.fullscreen = true;
        break;
      case Option::window:
        request.fullscreen = false;
        break;
    }
  }
  // Help goes before version whatever their order, so "--version --help" shows the help.
  if (help) {
    request.reply = Reply{0, std::string(kUsage), {}};
  } else if (show_version) {
    request.reply = Reply{0, "zarn (THE ZARN) " + version + "\n" + std::string(kLicence), {}};
  }
  return request;
}

}  // namespace zarn::desktop
