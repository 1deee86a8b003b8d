/*
 * Feeds argument lists to the command line reader and checks the request that comes back: the
 * choice of full screen and, unless the game is to play, a reply with an exit status and a text
 * for each output stream. One table of cases runs through one parameterized test. Two further
 * tests look at the help and version texts as a whole, for what they mention and for the width of
 * their lines.
 */
#include "desktop/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/test_names.h"

namespace zarn::desktop {
namespace {

constexpr const char* kTryHelp = "Try 'zarn --help' for more information.\n";

// One command line, without the program's name, and the request it must give. When status is unset
// the two texts are not compared.
struct CommandCase {
  std::string name;
  std::vector<const char*> arguments;
  // Unset: the game plays.
  std::optional<int> status;
  std::string output_starts;  // the start of standard output
  std::string error;          // all of standard error
  // Unset when neither option was read, so that no choice differs from --window. It is checked
  // even beside a reply: --fullscreen --help still gives true.
  std::optional<bool> fullscreen;
};

void PrintTo(const CommandCase& c, std::ostream* out) {
  *out << c.name;
}

// Builds the whole error text of a refusal: the fault's line, then the hint. It is compared in
// full, so a second complaint or a lost newline fails.
std::string refused(const std::string& line) {
  return "zarn: " + line + "\n" + kTryHelp;
}

// The last of --fullscreen and --window wins. A prefix stands for its option, and a message then
// names the option in full, so --ver=2 complains of --version. Help wins over a --version before
// it, but a fault gives status 2 whether it comes before or after --help. After --, even --help is
// an operand, and operands are refused, the empty one too. The user's words are shell-quoted in
// messages, so a newline or an escape sequence does not reach the terminal raw.
const CommandCase kCases[] = {
    {"nothing", {}, std::nullopt, "", "", std::nullopt},
    {"fullscreen", {"--fullscreen"}, std::nullopt, "", "", true},
    {"window", {"--window"}, std::nullopt, "", "", false},
    {"the last of the two", {"--fullscreen", "--window"}, std::nullopt, "", "", false},
    {"the last of the two again", {"--window", "--fullscreen"}, std::nullopt, "", "", true},
    {"a prefix of one option", {"--full"}, std::nullopt, "", "", true},
    {"one letter of window", {"--w"}, std::nullopt, "", "", false},
    {"the end of the options alone", {"--"}, std::nullopt, "", "", std::nullopt},
    {"help", {"--help"}, 0, "Usage: zarn [OPTION]...\n", "", std::nullopt},
    {"help short", {"-h"}, 0, "Usage: zarn [OPTION]...\n", "", std::nullopt},
    {"help twice together", {"-hh"}, 0, "Usage: zarn [OPTION]...\n", "", std::nullopt},
    {"help by a prefix", {"--he"}, 0, "Usage: zarn [OPTION]...\n", "", std::nullopt},
    {"help among others", {"--fullscreen", "--help"}, 0, "Usage: zarn [OPTION]...\n", "", true},
    {"help before version", {"--version", "--help"}, 0, "Usage: zarn", "", std::nullopt},
    {"version",
     {"--version"},
     0,
     "zarn (THE ZARN) 9.9\nCopyright (C) 2026 THE ZARN team\n"
     "License GPLv2+: GNU GPL version 2 or later",
     "",
     std::nullopt},
    {"version by a prefix", {"--v"}, 0, "zarn (THE ZARN) 9.9\n", "", std::nullopt},
    {"an unknown option",
     {"--bogus"},
     2,
     "",
     refused("unrecognized option '--bogus'"),
     std::nullopt},
    {"an unknown option with a value",
     {"--bogus=1"},
     2,
     "",
     refused("unrecognized option '--bogus=1'"),
     std::nullopt},
    {"an option longer than its name",
     {"--helpme"},
     2,
     "",
     refused("unrecognized option '--helpme'"),
     std::nullopt},
    {"an argument to an option",
     {"--fullscreen=yes"},
     2,
     "",
     refused("option '--fullscreen' doesn't allow an argument"),
     std::nullopt},
    {"an argument to a prefix",
     {"--ver=2"},
     2,
     "",
     refused("option '--version' doesn't allow an argument"),
     std::nullopt},
    {"dashes and an equals sign",
     {"--=x"},
     2,
     "",
     refused("unrecognized option '--=x'"),
     std::nullopt},
    {"an unknown letter", {"-x"}, 2, "", refused("invalid option -- 'x'"), std::nullopt},
    {"an unknown letter after h", {"-hx"}, 2, "", refused("invalid option -- 'x'"), std::nullopt},
    {"a stray argument", {"extra", "arg"}, 2, "", refused("extra operand 'extra'"), std::nullopt},
    {"a dash alone", {"-"}, 2, "", refused("extra operand '-'"), std::nullopt},
    {"an option after the end of the options",
     {"--", "--help"},
     2,
     "",
     refused("extra operand '--help'"),
     std::nullopt},
    {"a fault before help",
     {"--bogus", "--help"},
     2,
     "",
     refused("unrecognized option '--bogus'"),
     std::nullopt},
    {"a fault after help", {"--help", "x"}, 2, "", refused("extra operand 'x'"), std::nullopt},
    {"an empty argument", {""}, 2, "", refused("extra operand ''"), std::nullopt},
    {"an unknown option with a newline",
     {"--a\nb"},
     2,
     "",
     refused("unrecognized option '--a'$'\\n''b'"),
     std::nullopt},
    {"an unknown option with an escape sequence",
     {"--\x1b[2J"},
     2,
     "",
     refused("unrecognized option '--'$'\\033''[2J'"),
     std::nullopt},
    {"an unknown option that is no UTF-8",
     {"--caf\xe9"},
     2,
     "",
     refused("unrecognized option '--caf'$'\\351'"),
     std::nullopt},
    {"an unknown option in French",
     {"--caf\xc3\xa9"},
     2,
     "",
     refused("unrecognized option '--caf\xc3\xa9'"),
     std::nullopt},
    {"an unknown letter of two bytes",
     {"-\xc3\xa9"},
     2,
     "",
     refused("invalid option -- '\xc3\xa9'"),
     std::nullopt},
    {"an unknown letter that is an escape",
     {"-h\x1b"},
     2,
     "",
     refused("invalid option -- $'\\033'"),
     std::nullopt},
    {"an unknown letter that is no UTF-8",
     {"-\xff"},
     2,
     "",
     refused("invalid option -- $'\\377'"),
     std::nullopt},
    {"a stray argument with a newline",
     {"a\nb"},
     2,
     "",
     refused("extra operand 'a'$'\\n''b'"),
     std::nullopt},
};

class CommandLineTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandLineTest, GivesItsStatusAndTexts) {
  const CommandCase& c = GetParam();
  const StartRequest request = read_command_line(c.arguments, "9.9");
  EXPECT_EQ(request.fullscreen, c.fullscreen);
  // Stops the test on a mismatch, because the lines below dereference both optionals.
  ASSERT_EQ(request.reply.has_value(), c.status.has_value());
  if (!c.status) return;
  EXPECT_EQ(request.reply->status, *c.status);
  EXPECT_TRUE(request.reply->standard_output.starts_with(c.output_starts))
      << request.reply->standard_output;
  // starts_with("") holds for any text, so a refusal that also wrote to standard output would pass
  // the check above; comparing emptiness catches it.
  EXPECT_EQ(request.reply->standard_output.empty(), c.output_starts.empty());
  EXPECT_EQ(request.reply->standard_error, c.error);
}

INSTANTIATE_TEST_SUITE_P(Arguments, CommandLineTest, ::testing::ValuesIn(kCases),
                         zarn::testing::PrintedName());

TEST(CommandLineHelpTest, NamesEveryOptionAndTheStateFolder) {
  const std::vector<const char*> help{"--help"};
  const std::string text = read_command_line(help, "2.0").reply->standard_output;
  for (const char* part : {"-h, --help", "--version", "--fullscreen", "--window",
                           "$XDG_STATE_HOME/zarn", "~/.local/state/zarn", "man 6 zarn"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part;
  }
}

// Counts the bytes between newlines and allows 79, one less than the usual 80 columns. The text
// must end in a newline, or its last line would have no end to measure.
TEST(CommandLineHelpTest, KeepsEveryLineToATerminalsWidth) {
  for (const char* option : {"--help", "--version"}) {
    const std::vector<const char*> arguments{option};
    const std::string text = read_command_line(arguments, "2.0").reply->standard_output;
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t end = text.find('\n', start);
      ASSERT_NE(end, std::string::npos) << option << ": the last line has no newline";
      EXPECT_LE(end - start, 79U) << text.substr(start, end - start);
      // Steps over the newline. For "ab\ncd\n" the ends are 2 and 5, both widths are 2, and start
      // goes 0, 3, 6, which is the size and ends the loop.
      start = end + 1;
    }
  }
}

}  // namespace
}  // namespace zarn::desktop
