#include "base/error_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace zarn::base {
namespace {

// On one thread, the same words as std::strerror, for a known error and one the library does not
// know (whose words it writes out with the number).
class ErrorTextTest : public ::testing::TestWithParam<int> {};

TEST_P(ErrorTextTest, SaysWhatStrerrorSays) {
  const std::string expected = std::strerror(GetParam());
  EXPECT_EQ(error_text(GetParam()), expected);
}

INSTANTIATE_TEST_SUITE_P(Errors, ErrorTextTest, ::testing::Values(ENOENT, EACCES, ENOSPC, 0, 9999));

}  // namespace
}  // namespace zarn::base
