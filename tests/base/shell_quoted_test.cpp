/*
 * Checks, one table row at a time, the exact shell text made of an argument. Printable text goes
 * between single quotes; control characters, line separators, direction marks and bytes that are
 * no valid UTF-8 go between $' and ' as escapes. The pieces stand side by side, so the shell joins
 * them into one word.
 */
#include "base/shell_quoted.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/test_names.h"

namespace zarn::base {
namespace {

struct QuoteCase {
  std::string name;
  std::string argument;
  std::string quoted;
};

void PrintTo(const QuoteCase& c, std::ostream* out) {
  *out << c.name;
}

// An argument with a single quote goes into double quotes, but a dollar or a newline beside the
// quote brings back single quotes with \' between them, as $ would be expanded inside double
// quotes. Some arguments are split into two literals because a C++ hex escape takes every hex
// digit that follows: \x9b and 2J together would read as \x9b2.
const QuoteCase kQuotes[] = {
    {"a word", "--bogus", "'--bogus'"},
    {"nothing", "", "''"},
    {"blanks and a backslash", "a b\\c", "'a b\\c'"},
    {"a newline inside", "a\nb", "'a'$'\\n''b'"},
    {"a newline first", "\nb", "$'\\n''b'"},
    {"a newline last", "a\n", "'a'$'\\n'"},
    {"controls together", "a\r\tb", "'a'$'\\r\\t''b'"},
    {"a colour's escape sequence", "\x1b[31mred", "$'\\033''[31mred'"},
    {"a title's escape sequence", "\x1b]0;owned\x07", "$'\\033'']0;owned'$'\\a'"},
    {"a delete", "a\x7f", "'a'$'\\177'"},
    {"a C1 control",
     "\xc2\x9b"
     "2J",
     "$'\\302\\233''2J'"},
    {"a mark that reverses the text",
     "ab\xe2\x80\xae"
     "cd",
     "'ab'$'\\342\\200\\256''cd'"},
    {"a line separator", "a\xe2\x80\xa8", "'a'$'\\342\\200\\250'"},
    {"bytes that are no UTF-8", "\xff\xfe", "$'\\377\\376'"},
    {"a character cut short", "caf\xc3", "'caf'$'\\303'"},
    {"an overlong slash", "\xc0\xaf", "$'\\300\\257'"},
    {"a surrogate", "\xed\xa0\x80", "$'\\355\\240\\200'"},
    {"accents", "caf\xc3\xa9", "'caf\xc3\xa9'"},
    {"another script", "\xe6\x97\xa5\xe6\x9c\xac", "'\xe6\x97\xa5\xe6\x9c\xac'"},
    {"an emoji", "\xf0\x9f\x8e\xae", "'\xf0\x9f\x8e\xae'"},
    {"a quote", "it's", "\"it's\""},
    {"a quote alone", "'", "\"'\""},
    {"a quote and a dollar", "it's $HOME", "'it'\\''s $HOME'"},
    {"a quote and a newline", "it's\n", "'it'\\''s'$'\\n'"},
    {"a quote first, then a newline", "'\n", "\\'$'\\n'"},
};

class ShellQuotedTest : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(ShellQuotedTest, QuotesAsTheShellReadsIt) {
  const QuoteCase& c = GetParam();
  EXPECT_EQ(shell_quoted(c.argument), c.quoted);
}

INSTANTIATE_TEST_SUITE_P(Arguments, ShellQuotedTest, ::testing::ValuesIn(kQuotes),
                         zarn::testing::PrintedName());

}  // namespace
}  // namespace zarn::base
