#include "machines/posix/sound_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "support/test_names.h"

namespace zarn::machines::posix {
namespace {

constexpr std::uint64_t kMegabyte = 1024ULL * 1024;
constexpr std::uint64_t kKilobyte = 1024;
constexpr std::uint64_t kStack = 8 * kMegabyte;  // ulimit -s 8192
constexpr std::uint64_t kNeeded = 2 * kStack + kSoundLibraryHeap;

struct ShortfallCase {
  std::string name;
  std::uint64_t left;
  std::uint64_t thread_stack;
  std::optional<std::string> cause;  // none: the sound library is tried
};

void PrintTo(const ShortfallCase& c, std::ostream* out) {
  *out << c.name;
}

const ShortfallCase kCases[] = {
    // The start that died: the library's watcher got its stack and hardly a page more.
    {"one stack and 440 KB left", kStack + 440 * kKilobyte, kStack,
     "too little memory for the sound library: 8 MB of address space left, 20 MB needed"},
    {"nothing left", 0, kStack,
     "too little memory for the sound library: 0 MB of address space left, 20 MB needed"},
    {"a page short", kNeeded - 4 * kKilobyte, kStack,
     "too little memory for the sound library: 19 MB of address space left, 20 MB needed"},
    {"just enough", kNeeded, kStack, std::nullopt},
    {"plenty", 1024 * kMegabyte, kStack, std::nullopt},
    // ulimit -s unlimited gives threads 2 MB; a need of 8 MB in all is rounded up from bytes.
    {"small stacks, enough", 8 * kMegabyte, 2 * kMegabyte, std::nullopt},
    {"small stacks, short", 7 * kMegabyte, 2 * kMegabyte,
     "too little memory for the sound library: 7 MB of address space left, 8 MB needed"},
    {"odd stacks, need rounded up", kMegabyte, 2 * kMegabyte + 1,
     "too little memory for the sound library: 1 MB of address space left, 9 MB needed"},
};

class SoundMemoryTest : public ::testing::TestWithParam<ShortfallCase> {};

TEST_P(SoundMemoryTest, TriesTheLibraryOnlyWhereItsNeedIsLeft) {
  const ShortfallCase& c = GetParam();
  const auto shortfall = sound_memory_shortfall(c.left, c.thread_stack);
  ASSERT_EQ(shortfall.has_value(), c.cause.has_value());
  if (shortfall) {
    EXPECT_EQ(std::string(describe(*shortfall).data()), *c.cause);
  }
}

INSTANTIATE_TEST_SUITE_P(Limits, SoundMemoryTest, ::testing::ValuesIn(kCases),
                         zarn::testing::PrintedName());

}  // namespace
}  // namespace zarn::machines::posix
