#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <set>
#include <string_view>

#include "errors/message_catalogue.h"
#include "errors/run_time_error.h"

namespace zarn::errors {
namespace {

// The numbers the game raises have messages of their own, one each, in the system's style; every
// other number has the stand-in.
TEST(MessageCatalogueTest, EveryRaisedErrorAndNoOtherHasItsOwnMessage) {
  const std::set<ErrorNumber> raised = {kIllegalFunctionCall, kOverflow,
                                        kOutOfMemory,         kTypeMismatch,
                                        kOutOfStringSpace,    kInputPastEndOfFile};
  constexpr std::string_view kStandIn = "Unprintable error";
  std::set<ErrorNumber> with_own_message;
  std::set<std::string_view> texts;
  // The counter is wider than ErrorNumber: one of that type could not pass its own maximum, and
  // the loop would not end.
  for (std::uint32_t n = 0; n <= std::numeric_limits<ErrorNumber>::max(); ++n) {
    const std::string_view text = message_text(static_cast<ErrorNumber>(n));
    if (text == kStandIn) continue;
    with_own_message.insert(static_cast<ErrorNumber>(n));
    texts.insert(text);
    // Stops the test here, because front() below needs a character to read.
    ASSERT_FALSE(text.empty()) << n;
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(text.front()))) << text;
    EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c < 127; }))
        << n << " is written as it is, so it is plain ASCII";
  }
  EXPECT_EQ(with_own_message, raised);
  // Equal texts collapse into one entry of the set, so a shared message makes it smaller than the
  // six numbers.
  EXPECT_EQ(texts.size(), raised.size()) << "no two errors share a message";
}

TEST(RunTimeErrorTest, LocationIsTheCallSiteAndStable) {
  // current() stands inside the lambda, so both calls of here() report that one place, whichever
  // line calls it.
  const auto here = [] { return location_of(CallSite::current()); };
  const CodeLocation first = here();
  EXPECT_EQ(first, here()) << "the same call site, the same address";
  const CodeLocation other = location_of(CallSite::current());
  EXPECT_EQ(other.unit, first.unit) << "the same file, the same unit";
  EXPECT_NE(other.offset, first.offset);
}

}  // namespace
}  // namespace zarn::errors
