#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace zarn::testing {

// The name of a parameterised case as GoogleTest takes it ([A-Za-z0-9_]) from a text that says
// what the case is: letters and digits stay; a minus before a number, a point inside one and the
// symbols a key may be named by are spelled ("minus4", "2point5", "Alt_equals"), any other
// character by its code point ("U00E9"); blanks, dashes and the rest part words by one '_'.
std::string test_name(std::string_view text);

// test_name of a case as printed; ends the program on a case printed as its bytes, which have
// no stable name (pointers and padding among them): its type wants a PrintTo.
std::string printed_case_name(std::string_view printed);

// The name generator for INSTANTIATE_TEST_SUITE_P: the case's own account of itself (its PrintTo)
// made a name, so that the test's name and a failure's "where GetParam() = ..." say the same.
struct PrintedName {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
    return printed_case_name(::testing::PrintToString(info.param));
  }
};

}  // namespace zarn::testing
