#include "machines/sdl/trace.h"

#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "machines/sdl/audio_output.h"
#include "machines/sdl/sdl_machine.h"
#include "machines/threaded/running_time.h"
#include "support/eventually.h"

namespace zarn::machines::sdl {
namespace {

using namespace std::chrono_literals;

using testing::eventually;

// A line's times, and its words that are no numbers (the drivers).
struct Line {
  std::string what;
  std::vector<std::int64_t> times;
  std::vector<std::string> names;
};

std::vector<Line> read_lines(const std::filesystem::path& path) {
  std::vector<Line> lines;
  std::ifstream in(path);
  std::string text;
  while (std::getline(in, text)) {
    std::istringstream words(text);
    Line line;
    words >> line.what;
    std::string word;
    while (words >> word) {
      if (!word.empty() && std::ranges::all_of(word, [](char c) { return c >= '0' && c <= '9'; })) {
        line.times.push_back(std::stoll(word));
      } else {
        line.names.push_back(word);
      }
    }
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> whats(const std::vector<Line>& lines) {
  std::vector<std::string> what;
  for (const Line& line : lines) what.push_back(line.what);
  return what;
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

// A place the trace cannot be written to at once, and the start of the one line that says so.
struct UnwritablePlace {
  const char* what;
  std::filesystem::path path;
  std::string line_start;
};

std::string trace_off_line(const std::filesystem::path& path, const char* cause) {
  return "zarn: trace off: cannot write " + path.string() + ": " + cause + "\n";
}

TEST_F(TraceTest, IsOffWithOneLineSayingWhyWhereNoRegularFileCanBeWrittenAtOnce) {
  const std::filesystem::path folder = path_.string() + ".d";
  std::filesystem::create_directory(folder);
  const std::filesystem::path fifo = folder / "unread.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::vector<UnwritablePlace> places = {
      {"a FIFO nobody reads", fifo, trace_off_line(fifo, "not a regular file")},
      {"a folder", folder, trace_off_line(folder, "not a regular file")},
      {"a missing folder", folder / "missing" / "trace.txt",
       trace_off_line(folder / "missing" / "trace.txt", "No such file or directory")},
      {"a device that takes no byte", "/dev/full",
       trace_off_line("/dev/full", "not a regular file")},
      // Opened by root, refused at the first line; refused at the open otherwise.
      {"a file of the kernel's that takes no line", "/proc/version",
       trace_off_line("/proc/version",
                      geteuid() == 0 ? "Input/output error" : "Permission denied")},
      // Read-only for root too; whether for want of permission or of a writable mount varies.
      {"a read-only place", "/sys/zarn_trace.txt",
       "zarn: trace off: cannot write /sys/zarn_trace.txt: "},
  };
  for (const UnwritablePlace& place : places) {
    SCOPED_TRACE(place.what);
    ::testing::internal::CaptureStderr();
    auto made = std::async(std::launch::async, [&place] { return Trace(place.path.c_str()).on(); });
    const bool ended = made.wait_for(3s) == std::future_status::ready;
    if (!ended) {
      // Opened for reading, the FIFO lets a blocked open go, so that the test fails instead of
      // hanging.
      const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
      made.wait();
      close(reader);
    }
    const bool on = made.get();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(ended) << "the start waited";
    EXPECT_FALSE(on);
    EXPECT_EQ(said.substr(0, place.line_start.size()), place.line_start);
    EXPECT_EQ(std::ranges::count(said, '\n'), 1) << said;
  }
  std::filesystem::remove_all(folder);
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
    trace.audio_opened();
  }
  const auto lines = read_lines(path_);
  ASSERT_EQ(whats(lines), (std::vector<std::string>{"start", "sdl", "video", "change", "present",
                                                    "key", "audio"}));
  EXPECT_EQ(lines[2].names, std::vector<std::string>{"none"}) << "SDL's video is not running";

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
  EXPECT_LE(lines[5].times.at(1), lines[6].times.at(0));
  EXPECT_EQ(lines[6].names, std::vector<std::string>{"none"}) << "SDL's audio is not running";
}

// SDL's dummy audio driver: a device that is always there and plays to nobody.
class AudioTraceTest : public TraceTest {
 protected:
  AudioTraceTest() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
  ~AudioTraceTest() override { unsetenv("SDL_AUDIODRIVER"); }
};

TEST_F(AudioTraceTest, NamesTheAudioDriverEachTimeTheKeeperOpensTheDeviceAndNotBefore) {
  {
    Trace trace(path_.c_str());
    trace.sdl_started();
    AudioOutput output{std::make_shared<threaded::RunningTime>(), std::chrono::steady_clock::now(),
                       100ms, &trace};
    output.start();
    ASSERT_TRUE(eventually([&] { return output.state() == AudioOutput::State::open; }));
    ASSERT_TRUE(eventually([&] { return output.state() == AudioOutput::State::closed; }));
    output.changes().push({1u << 30, true, 2982});  // far ahead: due, not sounding yet
    output.sound_due();
    ASSERT_TRUE(eventually([&] { return output.state() == AudioOutput::State::open; }));
    EXPECT_EQ(output.opens(), 2);
    EXPECT_TRUE(output.close());
  }
  const auto lines = read_lines(path_);
  // Written when SDL started, the audio driver would be none: the device opens later.
  ASSERT_EQ(whats(lines), (std::vector<std::string>{"start", "sdl", "video", "audio", "audio"}));
  EXPECT_EQ(lines[2].names, std::vector<std::string>{"none"});
  for (const std::size_t open : {3U, 4U}) {
    EXPECT_EQ(lines[open].names, std::vector<std::string>{"dummy"}) << "open " << open - 2;
  }
  EXPECT_LE(lines[1].times.at(0), lines[3].times.at(0));
  EXPECT_LT(lines[3].times.at(0), lines[4].times.at(0));
}

// The whole machine on SDL's dummy drivers, with the trace asked for in its environment.
class MachineTraceTest : public AudioTraceTest {
 protected:
  MachineTraceTest() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("ZARN_TRACE", path_.c_str(), 1);
  }
  ~MachineTraceTest() override {
    unsetenv("ZARN_TRACE");
    unsetenv("SDL_VIDEODRIVER");
  }
};

TEST_F(MachineTraceTest, NamesTheAudioDriverWhenTheDeviceOpensAfterTheFirstPresent) {
  {
    SdlMachine machine;
    // The keeper starts after the first present and opens the device at once. SDL numbers the
    // devices it opens from 2; the trace is written before the device plays.
    const int status = machine.run([](pc::Machine&) {
      const bool played =
          eventually([] { return SDL_GetAudioDeviceStatus(2) == SDL_AUDIO_PLAYING; });
      // SDL keeps its error text (an unknown device) per thread; this one must let it go.
      SDL_TLSCleanup();
      return played ? 0 : 1;
    });
    EXPECT_EQ(status, 0) << "the device never played";
  }
  const auto lines = read_lines(path_);
  // Where the first line of a kind is, or the number of lines when there is none.
  const auto first = [&lines](const std::string& what) {
    return static_cast<std::size_t>(std::ranges::find(lines, what, &Line::what) - lines.begin());
  };
  const std::size_t video = first("video");
  const std::size_t present = first("present");
  const std::size_t audio = first("audio");
  ASSERT_LT(video, lines.size()) << "no video line";
  EXPECT_EQ(lines[video].names, std::vector<std::string>{"dummy"});
  ASSERT_LT(audio, lines.size()) << "no audio line";
  EXPECT_LT(present, audio) << "the device opens after the first present";
  EXPECT_EQ(lines[audio].names, std::vector<std::string>{"dummy"});
}

}  // namespace
}  // namespace zarn::machines::sdl
