/*
 * Checks that the literal turns each accented or graphic character into a single code page byte,
 * as é into 82.
 */
#include <gtest/gtest.h>

#include "screen/cp437_literal.h"

namespace zarn::screen {
namespace {

using namespace literals;

TEST(Cp437LiteralTest, EncodesAccentsAsCodePageBytes) {
  EXPECT_EQ("Béta"_cp437, "B\x82ta");
  EXPECT_EQ("Prêt"_cp437, "Pr\x88t");
  EXPECT_EQ("Désolé"_cp437, "D\x82sol\x82");
  EXPECT_EQ(""_cp437, "");
  EXPECT_EQ("│░ß"_cp437, "\xB3\xB0\xE1");
}

}  // namespace
}  // namespace zarn::screen
