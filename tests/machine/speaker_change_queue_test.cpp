/*
 * Pushes changes into the queue and drains it to see what was kept, in which order and with which
 * periods. A queue has to be told that someone listens before it keeps a push. The tests then
 * cover a stamp that goes back and a queue that overflows.
 */
#include "machine/speaker_change_queue.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "support/speaker_change_print.h"

namespace zarn::machine {
namespace {

// Takes up to 7 changes at a time until a take returns 0, so a long content is put together from
// several takes and must keep its order across them.
std::vector<SpeakerChange> take_all(SpeakerChangeQueue& queue) {
  std::vector<SpeakerChange> all;
  std::array<SpeakerChange, 7> chunk{};
  while (const std::size_t count = queue.take(chunk)) {
    all.insert(all.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(count));
  }
  return all;
}

TEST(SpeakerChangeQueue, KeepsNothingWhileNobodyListens) {
  SpeakerChangeQueue queue;
  queue.push({1, true, 2982});
  EXPECT_TRUE(take_all(queue).empty());
}

TEST(SpeakerChangeQueue, ChangesComeOutInOrderWithPeriodsNeverGoingBack) {
  SpeakerChangeQueue queue;
  queue.set_listening(true);
  queue.push({5, true, 2982});
  queue.push({4, false, 0});  // stamped by the other thread a moment earlier
  queue.push({9, true, 2386});
  // The change stamped 4 is neither dropped nor moved ahead of 5: it keeps its place and its
  // period is raised to 5.
  EXPECT_EQ(take_all(queue),
            (std::vector<SpeakerChange>{{5, true, 2982}, {5, false, 0}, {9, true, 2386}}));
}

TEST(SpeakerChangeQueue, WhenFullTheOldestChangeGoes) {
  SpeakerChangeQueue queue;
  queue.set_listening(true);
  for (std::uint64_t i = 0; i < SpeakerChangeQueue::kCapacity + 3; ++i) {
    queue.push({i, true, static_cast<std::uint16_t>(100 + i)});
  }
  // Periods 0 to kCapacity + 2 were pushed, three more than fit, so 0, 1 and 2 are gone and 3 is
  // the oldest left.
  const std::vector<SpeakerChange> all = take_all(queue);
  ASSERT_EQ(all.size(), SpeakerChangeQueue::kCapacity);
  EXPECT_EQ(all.front().period, 3u);
  EXPECT_EQ(all.back().period, SpeakerChangeQueue::kCapacity + 2);
}

}  // namespace
}  // namespace zarn::machine
