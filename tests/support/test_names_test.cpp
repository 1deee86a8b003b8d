/*
 * Holds test_name to exact names for words, numbers, key symbols and characters beyond ASCII, and
 * checks that printed_case_name ends the program on a byte dump.
 */
#include "support/test_names.h"

#include <gtest/gtest.h>

namespace zarn::testing {
namespace {

TEST(TestNameTest, KeepsLettersAndDigitsAndPartsWordsByOneUnderscore) {
  EXPECT_EQ(test_name("tab_from_1"), "tab_from_1");
  EXPECT_EQ(test_name("Ctrl-Z on a German layout"), "Ctrl_Z_on_a_German_layout");
  EXPECT_EQ(test_name("redirected input, a key typed"), "redirected_input_a_key_typed");
  EXPECT_EQ(test_name("(nullopt)"), "nullopt");
}

TEST(TestNameTest, SpellsSignsAndPointsOfNumbers) {
  EXPECT_EQ(test_name("-1 ms"), "minus1_ms");
  EXPECT_EQ(test_name("from 3 to -7"), "from_3_to_minus7");
  EXPECT_EQ(test_name("0.03 ms"), "0point03_ms");
  EXPECT_EQ(test_name("Ctrl-2"), "Ctrl_2") << "a dash after a word is no minus";
  // No digit follows this point, so it only parts words, and the '_' it leaves at the end is
  // stripped.
  EXPECT_EQ(test_name("the end."), "the_end");
}

TEST(TestNameTest, SpellsTheSymbolsOfKeysAndOtherCharactersByCodePoint) {
  EXPECT_EQ(test_name("Ctrl-["), "Ctrl_left_bracket");
  EXPECT_EQ(test_name("Alt-="), "Alt_equals");
  EXPECT_EQ(test_name("keypad +"), "keypad_plus");
  EXPECT_EQ(test_name("entry &H2"), "entry_ampersand_H2");
  EXPECT_EQ(test_name("é on a French layout"), "U00E9_on_a_French_layout");
  // The bytes E2 82 AC give 0x2, then 0x82, then 0x20AC.
  EXPECT_EQ(test_name("€"), "U20AC");
}

TEST(TestNameTest, ACasePrintedAsItsBytesHasNoName) {
  EXPECT_EQ(printed_case_name("5 to 2 taps"), "5_to_2_taps");
  // The death test makes the call in a child process and looks for the message on its stderr, so
  // the abort leaves this run going.
  EXPECT_DEATH(printed_case_name("8-byte object <01-00 00-00 02-00 00-00>"), "no stable name");
}

}  // namespace
}  // namespace zarn::testing
