#include "machines/sdl/trace.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zarn::machines::sdl {
namespace {

struct Line {
  std::string what;
  std::vector<std::int64_t> times;
};

std::vector<Line> read_lines(const std::filesystem::path& path) {
  std::vector<Line> lines;
  std::ifstream in(path);
  std::string text;
  while (std::getline(in, text)) {
    std::istringstream words(text);
    Line line;
    words >> line.what;
    std::int64_t time = 0;
    while (words >> time) line.times.push_back(time);
    lines.push_back(line);
  }
  return lines;
}

class TraceTest : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove(path_); }

  const std::filesystem::path path_ = std::filesystem::temp_directory_path() /
                                      ("zarn_trace_test_" + std::to_string(::getpid()) + ".txt");
};

TEST_F(TraceTest, IsOffWithoutAPathOrAWritableFile) {
  for (const char* path : {static_cast<const char*>(nullptr), "", "/nonexistent-dir/trace.txt"}) {
    const Trace trace(path);
    EXPECT_FALSE(trace.on()) << (path == nullptr ? "null" : path);
    EXPECT_EQ(trace.before_take(), Trace::SteadyClock::time_point{});
  }
  EXPECT_FALSE(Trace().on());
}

TEST_F(TraceTest, WritesEachEventInOrderOnOneClock) {
  const auto before = Trace::SteadyClock::now().time_since_epoch();
  {
    Trace trace(path_.c_str());
    ASSERT_TRUE(trace.on());
    trace.sdl_started();
    trace.change();
    const auto taking = trace.before_take();
    trace.presented(taking);
    trace.key(250);
  }
  const auto lines = read_lines(path_);
  ASSERT_EQ(lines.size(), 6U);
  const std::vector<std::string> order = {"start", "sdl", "drivers", "change", "present", "key"};
  for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(lines[i].what, order[i]);

  const std::int64_t start = lines[0].times.at(0);
  EXPECT_GE(start, std::chrono::nanoseconds(before).count());
  const std::int64_t ready = lines[1].times.at(0);
  const std::int64_t origin = lines[1].times.at(1);
  const std::int64_t change = lines[3].times.at(0);
  const std::int64_t taken = lines[4].times.at(0);
  const std::int64_t presented = lines[4].times.at(1);
  // Without SDL running, its ticks start at the first question; a busy machine may hold the
  // thread up between the tick and the clock reading, so allow for that.
  EXPECT_LE(start, ready);
  EXPECT_LE(origin, ready + 100'000'000);
  EXPECT_LE(ready, change);
  EXPECT_LE(change, taken);
  EXPECT_LE(taken, presented);
  // An SDL timestamp counts milliseconds from the origin.
  EXPECT_EQ(lines[5].times.at(0), origin + 250'000'000);
  EXPECT_LE(presented, lines[5].times.at(1));
}

}  // namespace
}  // namespace zarn::machines::sdl
