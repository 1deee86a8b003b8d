/*
 * Checks the queue that carries speaker changes, each with the period it is due in, from the tone
 * side to the audio side. Changes are pushed at one end, may be withdrawn from a given period on,
 * and are taken at the other end when the caller's predicate says their period is due. The tests
 * pin down what the queue does at its edges: nobody listening, periods out of order, a full queue,
 * and a withdrawal that comes after the change was taken.
 */
#include "machines/threaded/speaker_change_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "support/speaker_change_print.h"

namespace zarn::machines::threaded {
namespace {

// Takes chunks until a call returns 0, so it empties a queue of any length although a chunk holds
// only 7. The predicate calls every period due.
std::vector<pc::SpeakerChange> take_all(SpeakerChangeQueue& queue) {
  std::vector<pc::SpeakerChange> all;
  std::array<pc::SpeakerChange, 7> chunk{};
  while (const std::size_t count = queue.take_due(chunk, [](std::uint64_t) { return true; })) {
    all.insert(all.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(count));
  }
  return all;
}

// A new queue starts out not listening, so the other tests have to turn listening on before their
// first push.
TEST(SpeakerChangeQueue, KeepsNothingWhileNobodyListens) {
  SpeakerChangeQueue queue;
  queue.push({1, true, 2982});
  EXPECT_TRUE(take_all(queue).empty());
}

TEST(SpeakerChangeQueue, ChangesComeOutInOrderWithPeriodsNeverGoingBack) {
  SpeakerChangeQueue queue;
  queue.set_listening(true);
  queue.push({5, true, 2982});
  queue.push({4, false, 0});  // before the change ahead of it: comes out at its period
  queue.push({9, true, 2386});
  EXPECT_EQ(take_all(queue),
            (std::vector<pc::SpeakerChange>{{5, true, 2982}, {5, false, 0}, {9, true, 2386}}));
}

TEST(SpeakerChangeQueue, WhenFullTheOldestChangeGoes) {
  SpeakerChangeQueue queue;
  queue.set_listening(true);
  // Periods run from 0 to kCapacity + 2, so the three pushes too many drop periods 0, 1 and 2 and
  // leave 3 at the front.
  for (std::uint64_t i = 0; i < SpeakerChangeQueue::kCapacity + 3; ++i) {
    queue.push({i, true, static_cast<std::uint16_t>(100 + i)});
  }
  const std::vector<pc::SpeakerChange> all = take_all(queue);
  ASSERT_EQ(all.size(), SpeakerChangeQueue::kCapacity);
  EXPECT_EQ(all.front().period, 3u);
  EXPECT_EQ(all.back().period, SpeakerChangeQueue::kCapacity + 2);
}

TEST(SpeakerChangeQueue, TakesOnlyTheChangesThatAreDue) {
  SpeakerChangeQueue queue;
  queue.set_listening(true);
  queue.push({5, true, 2982});
  queue.push({9, true, 2386});
  queue.push({12, false, 0});
  std::array<pc::SpeakerChange, 8> chunk{};
  const auto before_ten = [](std::uint64_t period) { return period < 10; };
  ASSERT_EQ(queue.take_due(chunk, before_ten), 2u);
  EXPECT_EQ(chunk[1], (pc::SpeakerChange{9, true, 2386}));
  // The change at 12 is still queued but not due, so 0 here does not mean an empty queue.
  EXPECT_EQ(queue.take_due(chunk, before_ten), 0u);
  EXPECT_EQ(take_all(queue), (std::vector<pc::SpeakerChange>{{12, false, 0}}));
  EXPECT_TRUE(queue.empty());
}

TEST(SpeakerChangeQueue, AWithdrawalTakesBackTheChangesFromItsPeriodOn) {
  const struct {
    std::uint64_t from;
    std::vector<pc::SpeakerChange> left;
  } cases[] = {
      {13, {{5, true, 2982}, {9, true, 2386}, {12, false, 0}}},
      {12, {{5, true, 2982}, {9, true, 2386}}},
      {6, {{5, true, 2982}}},
      {0, {}},
  };
  for (const auto& c : cases) {
    SpeakerChangeQueue queue;
    queue.set_listening(true);
    queue.push({5, true, 2982});
    queue.push({9, true, 2386});
    queue.push({12, false, 0});
    queue.withdraw_from(c.from);
    queue.push({c.from, false, 0});  // what follows may start where the withdrawal began
    std::vector<pc::SpeakerChange> expected = c.left;
    // Follows the rule that periods never go back: the pushed change comes out at its own period
    // or the last one left, whichever is later. Here that is c.from each time, such as 6 after the
    // 5 that is left. The conditional also makes the 0 a 64-bit value, as std::max needs two
    // arguments of one type.
    expected.push_back({std::max(c.from, expected.empty() ? 0 : expected.back().period), false, 0});
    EXPECT_EQ(take_all(queue), expected) << c.from;
  }
}

// The next tone's withdrawal of the switch-off where it starts, made after the stream took
// changes up to a period: late once that period reaches the withdrawal's.
TEST(SpeakerChangeQueue, AWithdrawalOfAChangeAlreadyTakenIsCountedLate) {
  const struct {
    const char* name;
    std::uint64_t taken_up_to;  // 0: nothing taken
    std::uint64_t late;
  } cases[] = {
      {"nothing taken", 0, 0},
      {"the switch-on taken", 5, 0},
      {"the switch-off taken", 9, 1},
  };
  for (const auto& c : cases) {
    SpeakerChangeQueue queue;
    queue.set_listening(true);
    queue.push({5, true, 2982});
    queue.push({9, false, 0});
    std::array<pc::SpeakerChange, 8> chunk{};
    if (c.taken_up_to > 0) {
      // Only the taking matters here, so the count and the chunk go unread. Up to 5 it leaves the
      // switch-off at 9 for the withdrawal to find; up to 9 it takes that too, and the withdrawal
      // is late.
      queue.take_due(chunk, [&c](std::uint64_t period) { return period <= c.taken_up_to; });
    }
    queue.withdraw_from(9);
    queue.push({9, true, 2386});
    EXPECT_EQ(queue.late_withdrawals(), c.late) << c.name;
  }
}

}  // namespace
}  // namespace zarn::machines::threaded
