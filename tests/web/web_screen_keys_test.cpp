#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "fake_browser.h"
#include "machines/web/web_machine.h"
#include "pc/screen_keys.h"
#include "support/screen_keys_print.h"
#include "support/test_names.h"

namespace zarn::machines::web {
namespace {

using Entry = pc::ScreenKeys::Entry;

struct HandedCase {
  pc::ScreenKeys keys;
  std::string entry;  // the name the page's script knows
  std::u32string code_points;
};

void PrintTo(const HandedCase& c, std::ostream* out) {
  PrintTo(c.keys, out);
}

class ScreenKeysToPageTest : public ::testing::TestWithParam<HandedCase> {};

// The page learns each screen by a name of its own and the game's keys as characters.
TEST_P(ScreenKeysToPageTest, TheMachineHandsThePageTheScreenByNameAndItsKeys) {
  WebKeyboard page_keys;
  FakeBrowser browser(page_keys);
  WebMachine machine;
  pc::Machine& as_program_sees_it = machine;
  as_program_sees_it.hint_screen_keys(GetParam().keys);
  EXPECT_EQ(browser.screen_keys,
            (std::vector<FakeBrowser::ScreenKeysCall>{{GetParam().entry, GetParam().code_points}}));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenKeysToPageTest,
    ::testing::Values(HandedCase{{}, "none", U""}, HandedCase{{Entry::keys, "12"}, "keys", U"12"},
                      HandedCase{{Entry::any_key, ""}, "any_key", U""},
                      HandedCase{{Entry::line, ""}, "line", U""},
                      HandedCase{{Entry::number, "12"}, "number", U"12"},
                      HandedCase{{Entry::match, " 0"}, "match", U" 0"},
                      // Code page 437's upper half as the characters it shows: é, ░, ß, nbsp.
                      HandedCase{
                          {Entry::keys, "\x82\xB0\xE1\xFF"}, "keys", U"\u00E9\u2591\u00DF\u00A0"}),
    zarn::testing::PrintedName());

}  // namespace
}  // namespace zarn::machines::web
