#include <gtest/gtest.h>

#include "errors/message_catalogue.h"
#include "errors/run_time_error.h"

namespace zarn::errors {
namespace {

TEST(MessageCatalogueTest, HoldsTheSystemsMessages) {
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

TEST(RunTimeErrorTest, LocationIsTheCallSiteAndStable) {
  const auto here = [] { return location_of(CallSite::current()); };
  const CodeLocation first = here();
  EXPECT_EQ(first, here()) << "the same call site, the same address";
  const CodeLocation other = location_of(CallSite::current());
  EXPECT_EQ(other.unit, first.unit) << "the same file, the same unit";
  EXPECT_NE(other.offset, first.offset);
}

}  // namespace
}  // namespace zarn::errors
