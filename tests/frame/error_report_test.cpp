/*
 * Checks the text printed for a run-time error, the messages by number, and the code location
 * taken from a call site. The report is compared whole, line ends and spacing included.
 */
#include "frame/error_report.h"

#include <gtest/gtest.h>

#include "frame/message_catalogue.h"
#include "frame/run_time_error.h"

namespace zarn::frame {
namespace {

TEST(ErrorReportTest, LaysOutMessageModuleAndAddress) {
  // Both halves of the address are four upper-case hex digits padded with zeros, so 0x00FF reads
  // 00FF.
  EXPECT_EQ(error_report(5, {0x1A2B, 0x00FF}),
            "\r\nIllegal function call in module ZARN20   at address 1A2B:00FF\r\n");
  EXPECT_EQ(error_report(1, {0, 0}),
            "\r\nUnprintable error in module ZARN20   at address 0000:0000\r\n");
}

TEST(ErrorReportTest, CatalogueHoldsTheSystemsMessages) {
  const struct {
    ErrorNumber number;
    const char* text;
  } cases[] = {{5, "Illegal function call"}, {6, "Overflow"},
               {7, "Out of memory"},         {13, "Type mismatch"},
               {14, "Out of string space"},  {62, "Input past end of file"},
               {1, "Unprintable error"},     {100, "Unprintable error"},
               {255, "Unprintable error"}};
  for (const auto& c : cases) EXPECT_EQ(message_text(c.number), c.text) << c.number;
}

TEST(ErrorReportTest, LocationIsTheCallSiteAndStable) {
  const auto here = [] { return location_of(frame::CallSite::current()); };
  const CodeLocation first = here();
  EXPECT_EQ(first, here()) << "the same call site, the same address";
  // A second place in this file: the unit stays and the offset has to differ.
  const CodeLocation other = location_of(frame::CallSite::current());
  EXPECT_EQ(other.unit, first.unit) << "the same file, the same unit";
  EXPECT_NE(other.offset, first.offset);
}

}  // namespace
}  // namespace zarn::frame
