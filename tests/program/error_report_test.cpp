/*
 * Pins the exact text of an error report: both address words as four upper-case hexadecimal
 * digits, and a general message for error 1.
 */
#include "program/error_report.h"

#include <gtest/gtest.h>

namespace zarn::program {
namespace {

TEST(ErrorReportTest, LaysOutMessageModuleAndAddress) {
  EXPECT_EQ(error_report(5, {0x1A2B, 0x00FF}),
            "\r\nIllegal function call in module ZARN20   at address 1A2B:00FF\r\n");
  EXPECT_EQ(error_report(1, {0, 0}),
            "\r\nUnprintable error in module ZARN20   at address 0000:0000\r\n");
}

}  // namespace
}  // namespace zarn::program
