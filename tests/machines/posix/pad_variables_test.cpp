/*
 * Checks which values of the two pad variables are kept and what is reported about those refused,
 * for paths to files, folders, FIFOs and devices. The values are handed over directly, so the
 * environment is not touched. Each case gets its own folder of test files, put in place of "@"
 * both in the values and in the expected lines. The check runs on a second thread, so that one
 * stuck on a FIFO becomes a failure and not a hang.
 */
#include "machines/posix/pad_variables.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/test_names.h"

namespace zarn::machines::posix {
namespace {

using namespace std::chrono_literals;

// A case's paths name the test's folder as "@".
struct VariablesCase {
  std::string name;
  // No value is passed on as a null pointer, for a variable that is not set; an empty string is
  // one that is set but empty. Both are kept without a line.
  std::optional<std::string> joystick_devices;
  std::optional<std::string> mappings_file;
  bool keep_joystick_devices;
  bool keep_mappings_file;
  // The order counts: a line about the devices comes before one about the mappings.
  std::vector<std::string> lines;
};

void PrintTo(const VariablesCase& c, std::ostream* out) {
  *out << c.name;
}

const std::string kDevicesIgnored = "zarn: SDL_JOYSTICK_DEVICE ignored: cannot read ";
const std::string kMappingsIgnored = "zarn: SDL_GAMECONTROLLERCONFIG_FILE ignored: cannot read ";

// The devices are a list split at colons, in which empty paths are passed over, so "::@/pad.fifo:"
// is judged by its one real path. The mappings are a single path to a regular file. Files under
// /proc report a size of zero, so that pagemap is too large shows only on reading, while the short
// stat file is kept. /dev/null is a character device but not an input one, and is refused like the
// FIFO.
const VariablesCase kCases[] = {
    {"neither set", std::nullopt, std::nullopt, true, true, {}},
    {"both empty", "", "", true, true, {}},
    {"only empty paths in the devices", ":::", std::nullopt, true, true, {}},
    {"mappings in a small file", std::nullopt, "@/mappings.txt", true, true, {}},
    {"mappings of the most size", std::nullopt, "@/most.txt", true, true, {}},
    {"a FIFO as a device",
     "@/pad.fifo",
     std::nullopt,
     false,
     true,
     {kDevicesIgnored + "@/pad.fifo: not an input device"}},
    {"a FIFO among empty paths",
     "::@/pad.fifo:",
     std::nullopt,
     false,
     true,
     {kDevicesIgnored + "@/pad.fifo: not an input device"}},
    {"a missing device",
     "@/missing",
     std::nullopt,
     false,
     true,
     {kDevicesIgnored + "@/missing: No such file or directory"}},
    {"a device of no pad's",
     "/dev/null",
     std::nullopt,
     false,
     true,
     {kDevicesIgnored + "/dev/null: not an input device"}},
    {"a regular file as a device",
     "@/mappings.txt",
     std::nullopt,
     false,
     true,
     {kDevicesIgnored + "@/mappings.txt: not an input device"}},
    {"a FIFO as the mappings",
     std::nullopt,
     "@/pad.fifo",
     true,
     false,
     {kMappingsIgnored + "@/pad.fifo: not a regular file"}},
    {"a folder as the mappings",
     std::nullopt,
     "@",
     true,
     false,
     {kMappingsIgnored + "@: not a regular file"}},
    {"a device as the mappings",
     std::nullopt,
     "/dev/zero",
     true,
     false,
     {kMappingsIgnored + "/dev/zero: not a regular file"}},
    {"missing mappings",
     std::nullopt,
     "@/missing",
     true,
     false,
     {kMappingsIgnored + "@/missing: No such file or directory"}},
    {"mappings a byte too large",
     std::nullopt,
     "@/too_large.txt",
     true,
     false,
     {kMappingsIgnored + "@/too_large.txt: larger than 8 MB"}},
    {"mappings of the kernel's without end",
     std::nullopt,
     "/proc/self/pagemap",
     true,
     false,
     {kMappingsIgnored + "/proc/self/pagemap: larger than 8 MB"}},
    {"mappings of the kernel's, short", std::nullopt, "/proc/self/stat", true, true, {}},
    {"both refused, one line each",
     "@/pad.fifo",
     "@/pad.fifo",
     false,
     false,
     {kDevicesIgnored + "@/pad.fifo: not an input device",
      kMappingsIgnored + "@/pad.fifo: not a regular file"}},
};

// Every "@" is replaced, and text without one, such as "/dev/null", comes back unchanged.
std::string in_folder(const std::string& text, const std::filesystem::path& folder) {
  std::string placed;
  for (const char c : text) {
    if (c == '@') {
      placed += folder.string();
    } else {
      placed += c;
    }
  }
  return placed;
}

class PadVariablesTest : public ::testing::TestWithParam<VariablesCase> {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(folder_);
    // Nobody holds the other end, so a plain open for reading would wait here for ever, which is
    // what the FIFO cases are after. If the FIFO cannot be made, the test body is not run.
    ASSERT_EQ(mkfifo((folder_ / "pad.fifo").c_str(), 0600), 0);
    std::ofstream(folder_ / "mappings.txt") << "03000000000000000000000000000000,pad,a:b0,\n";
    // Sparse: the check looks at the size, never at the bytes.
    std::ofstream(folder_ / "most.txt").close();
    // The limit itself is still accepted and one byte more is refused, so the two files pin down
    // both sides of it.
    std::filesystem::resize_file(folder_ / "most.txt", kMostPadMappingsBytes);
    std::ofstream(folder_ / "too_large.txt").close();
    std::filesystem::resize_file(folder_ / "too_large.txt", kMostPadMappingsBytes + 1);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The process number keeps test programs running at the same time out of each other's folders.
  const std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() / ("zarn_pad_variables_" + std::to_string(getpid()));
};

TEST_P(PadVariablesTest, KeepsAVariableOnlyWhereEachPathCanBeTakenAtOnce) {
  const VariablesCase& c = GetParam();
  // These strings must outlive the check, which is given only pointers into them.
  const std::optional<std::string> devices =
      c.joystick_devices ? std::optional(in_folder(*c.joystick_devices, folder_)) : std::nullopt;
  const std::optional<std::string> mappings =
      c.mappings_file ? std::optional(in_folder(*c.mappings_file, folder_)) : std::nullopt;
  // The launch policy is needed: a deferred task would not start until asked for its result, and
  // the timed wait below would never find it ready.
  auto checking = std::async(std::launch::async, [&] {
    return check_pad_variables({.joystick_devices = devices ? devices->c_str() : nullptr,
                                .mappings_file = mappings ? mappings->c_str() : nullptr});
  });
  const bool ended = checking.wait_for(3s) == std::future_status::ready;
  if (!ended) {
    // An open of the FIFO waiting for a writer: one lets it go, so that the test fails instead
    // of hanging.
    const int writer = open((folder_ / "pad.fifo").c_str(), O_WRONLY | O_NONBLOCK);
    checking.wait();
    if (writer >= 0) close(writer);
  }
  const PadVariablesChecked checked = checking.get();
  // Reported only after the result is in, so a late check still has its answers compared below.
  EXPECT_TRUE(ended) << "the check waited";
  EXPECT_EQ(checked.keep_joystick_devices, c.keep_joystick_devices);
  EXPECT_EQ(checked.keep_mappings_file, c.keep_mappings_file);
  std::vector<std::string> lines;
  for (const std::string& line : c.lines) lines.push_back(in_folder(line, folder_));
  EXPECT_EQ(checked.lines, lines);
}

// A node of the input devices' kind is taken as far as the kernel has a device behind it: this
// one, made for the test, has none, which only its open can tell.
TEST(PadVariablesDeviceTest, TriesTheOpenOfANodeOfTheInputDevicesKind) {
  const std::filesystem::path node =
      std::filesystem::temp_directory_path() / ("zarn_pad_node_" + std::to_string(getpid()));
  // The kernel's input devices are major 13; 13:1023 is beyond every number it gives out.
  if (mknod(node.c_str(), S_IFCHR | 0600, makedev(13, 1023)) != 0) {
    GTEST_SKIP() << "cannot make a device node here (not root, or a nodev mount)";
  }
  const PadVariablesChecked checked = check_pad_variables({.joystick_devices = node.c_str()});
  std::filesystem::remove(node);
  EXPECT_FALSE(checked.keep_joystick_devices);
  // The message is the system's own for the failed open. A node turned down by its kind would read
  // "not an input device", as /dev/null does above, so this text shows that the open was really
  // tried.
  EXPECT_EQ(checked.lines, std::vector<std::string>{kDevicesIgnored + node.string() +
                                                    ": No such device or address"});
}

INSTANTIATE_TEST_SUITE_P(Variables, PadVariablesTest, ::testing::ValuesIn(kCases),
                         zarn::testing::PrintedName());

}  // namespace
}  // namespace zarn::machines::posix
