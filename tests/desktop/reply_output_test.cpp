/*
 * Checks that a reply's two texts reach their streams and that its status comes back, or 1 when
 * standard output cannot be written. Temporary files stand in for the streams, and /dev/full, a
 * Linux device whose writes fail with ENOSPC, for a full disk.
 */
#include "desktop/reply_output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace zarn::desktop {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Rewinding flushes what was written and moves to the start, so the same stream can be read back.
std::string contents(std::FILE* file) {
  std::rewind(file);
  std::string text;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
  return text;
}

TEST(ReplyOutputTest, WritesEachTextToItsStreamAndGivesTheStatus) {
  const File output(std::tmpfile());
  const File error(std::tmpfile());
  ASSERT_TRUE(output && error);
  EXPECT_EQ(give_reply({2, "out\n", "err\n"}, output.get(), error.get()), 2);
  EXPECT_EQ(contents(output.get()), "out\n");
  EXPECT_EQ(contents(error.get()), "err\n");
}

TEST(ReplyOutputTest, AnOutputThatTakesNothingIsOneLineAndStatusOne) {
  const File full(std::fopen("/dev/full", "w"));
  const File error(std::tmpfile());
  ASSERT_TRUE(full && error);
  // So short a text fits in the stream's buffer, so the failure shows only when the stream is
  // flushed.
  EXPECT_EQ(give_reply({0, "Usage: zarn\n", ""}, full.get(), error.get()), 1);
  EXPECT_EQ(contents(error.get()),
            "zarn: cannot write to standard output: No space left on device\n");
}

TEST(ReplyOutputTest, AnEmptyOutputNeedsNoStream) {
  const File full(std::fopen("/dev/full", "w"));
  const File error(std::tmpfile());
  ASSERT_TRUE(full && error);
  EXPECT_EQ(give_reply({2, "", "zarn: no\n"}, full.get(), error.get()), 2);
  EXPECT_EQ(contents(error.get()), "zarn: no\n");
}

}  // namespace
}  // namespace zarn::desktop
