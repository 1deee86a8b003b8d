// At most so many events over any second.
#include "machines/remote/rate_bound.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace zarn::machines::remote {
namespace {

TEST(RateBoundTest, TakesTheMostOverASecondAndNoMore) {
  RateBound<3> bound;
  EXPECT_TRUE(bound.admit(0));
  EXPECT_TRUE(bound.admit(400'000));
  EXPECT_TRUE(bound.admit(999'999));
  EXPECT_FALSE(bound.admit(999'999));
  // A second after the first, the first no longer counts.
  EXPECT_TRUE(bound.admit(1'000'000));
  EXPECT_FALSE(bound.admit(1'399'999));
  EXPECT_TRUE(bound.admit(1'400'000));
}

TEST(RateBoundTest, AClockSetBackStartsTheCountAgain) {
  RateBound<2> bound;
  EXPECT_TRUE(bound.admit(5'000'000));
  EXPECT_TRUE(bound.admit(5'100'000));
  EXPECT_TRUE(bound.admit(4'300'000));
  EXPECT_TRUE(bound.admit(4'400'000));
  EXPECT_FALSE(bound.admit(4'500'000));
}

}  // namespace
}  // namespace zarn::machines::remote
