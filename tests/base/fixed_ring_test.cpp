/*
 * Puts a fixed-capacity ring through wrapping, removal at both ends and clearing, reading it back
 * by index into a vector so that order and size are checked together.
 */
#include "base/fixed_ring.h"

#include <gtest/gtest.h>

#include <vector>

namespace zarn::base {
namespace {

template <class T, std::size_t N>
std::vector<T> contents(const FixedRing<T, N>& ring) {
  std::vector<T> all;
  for (std::size_t i = 0; i < ring.size(); ++i) all.push_back(ring[i]);
  return all;
}

TEST(FixedRing, KeepsOrderAcrossTheEndOfItsStorage) {
  FixedRing<int, 3> ring;
  EXPECT_TRUE(ring.empty());
  // Each round moves the oldest place on, so the last three pushes wrap around the storage.
  for (int round = 0; round < 5; ++round) {
    ring.push_back(round);
    ring.pop_front();
  }
  for (const int value : {4, 14, 7}) ring.push_back(value);
  EXPECT_TRUE(ring.full());
  EXPECT_EQ(contents(ring), (std::vector{4, 14, 7}));
  EXPECT_EQ(ring.front(), 4);
  EXPECT_EQ(ring.back(), 7);
}

TEST(FixedRing, TakesFromEitherEnd) {
  FixedRing<int, 4> ring;
  for (const int value : {1, 2, 3, 4}) ring.push_back(value);
  ring.pop_back();
  ring.pop_front();
  EXPECT_EQ(contents(ring), (std::vector{2, 3}));
  // back() has to hand out a reference: the write turns 2, 3 into 2, 9 inside the ring. The two
  // pushes after it fill all four places again, using those freed by the two pops.
  ring.back() = 9;
  ring.push_back(5);
  ring.push_back(6);
  EXPECT_EQ(contents(ring), (std::vector{2, 9, 5, 6}));
  ring.clear();
  EXPECT_TRUE(ring.empty());
  ring.push_back(8);
  EXPECT_EQ(contents(ring), (std::vector{8}));
}

}  // namespace
}  // namespace zarn::base
