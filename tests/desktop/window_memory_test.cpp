/*
 * Checks how the window's place is kept between runs: its text, its folder and the file itself.
 * Reading turns the text into a placement or nothing, puts the defaults in place of nothing, and
 * lets placement_on fit the result to the screens. Writing goes through a temporary in the state
 * folder that is renamed over the file "window", so a reader finds the old text or the new. A
 * failure to write comes back as one line of text, a failure to read as no placement.
 */
#include "desktop/window_memory.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/temporary_folder.h"
#include "support/test_names.h"

namespace zarn::desktop {
namespace {

using machines::window::DesktopRect;
using machines::window::placement_on;
using machines::window::Screen;
using machines::window::WindowPosition;

// One screen of 1280x1024, as the tests' X server has.
constexpr std::array<Screen, 1> kScreen{
    Screen{DesktopRect{0, 0, 1280, 1024}, DesktopRect{0, 0, 1280, 1024}}};

const WindowPlacement kDefaults{};
// An ordinary window whose place fits kScreen as it is. The table of state files copies it while
// being built, so it must stay defined above that table.
const WindowPlacement kMoved{640, 480, WindowPosition{300, 200}, false};

// A file as the game writes it, with its lines replaced.
std::string file_with(const std::string& lines) {
  return "# THE ZARN: the window as the last run left it\n" + lines;
}

struct StateFileCase {
  std::string name;
  std::string text;
  WindowPlacement opened;  // what the start opens with, on kScreen
};

void PrintTo(const StateFileCase& c, std::ostream* out) {
  *out << c.name;
}

// A text is taken whole or not at all: an unknown word, a line twice, a stray blank or a missing
// last newline gives the defaults, even if the other lines are good. The size and fullscreen are
// required, x and y come together or not at all, maximized may be left out, and the order is free.
// A place is also fitted to the screen: y -400 is moved to 0, but x -600 with a width of 640
// leaves only 40 columns in view and gives the defaults.
const StateFileCase kStateFiles[] = {
    {"as written", placement_text(kMoved), kMoved},
    {"in full screen",
     file_with("width 640\nheight 480\nx 300\ny 200\nfullscreen yes\n"),
     {640, 480, WindowPosition{300, 200}, true}},
    {"without a place",
     file_with("width 800\nheight 600\nfullscreen no\n"),
     {800, 600, std::nullopt, false}},
    {"lines in another order", "fullscreen no\ny 200\nx 300\nheight 480\nwidth 640\n", kMoved},
    {"maximised",
     file_with("width 640\nheight 480\nx 300\ny 200\nfullscreen no\nmaximized yes\n"),
     {640, 480, WindowPosition{300, 200}, false, true}},
    {"maximised, then in full screen",
     file_with("width 640\nheight 480\nfullscreen yes\nmaximized yes\n"),
     {640, 480, std::nullopt, true, true}},
    {"without the maximised line of earlier versions",
     file_with("width 640\nheight 480\nx 300\ny 200\nfullscreen no\n"), kMoved},
    {"maximised neither yes nor no",
     file_with("width 640\nheight 480\nfullscreen no\nmaximized 1\n"), kDefaults},
    {"maximised twice",
     file_with("width 640\nheight 480\nfullscreen no\nmaximized no\nmaximized yes\n"), kDefaults},
    {"empty", "", kDefaults},
    {"cut short in a number", file_with("width 640\nheight 48"), kDefaults},
    {"cut short after a line", file_with("width 640\n"), kDefaults},
    {"cut short before the last newline", file_with("width 640\nheight 480\nfullscreen no"),
     kDefaults},
    {"a size of 0", file_with("width 0\nheight 0\nx 300\ny 200\nfullscreen yes\n"), kDefaults},
    {"a size of 100000", file_with("width 100000\nheight 100000\nfullscreen no\n"), kDefaults},
    {"a size below the canvas", file_with("width 319\nheight 480\nfullscreen no\n"), kDefaults},
    {"a size larger than the screen", file_with("width 2000\nheight 480\nfullscreen no\n"),
     kDefaults},
    {"a negative size", file_with("width -640\nheight -480\nfullscreen no\n"), kDefaults},
    {"a place off every screen",
     file_with("width 640\nheight 480\nx 5000\ny 5000\nfullscreen yes\n"), kDefaults},
    {"a place with the title bar above the screen",
     file_with("width 640\nheight 480\nx 300\ny -400\nfullscreen no\n"),
     {640, 480, WindowPosition{300, 0}, false}},
    {"a place left of the screen", file_with("width 640\nheight 480\nx -600\ny 0\nfullscreen no\n"),
     kDefaults},
    {"a place far beyond any desktop",
     file_with("width 640\nheight 480\nx 2147483647\ny -2147483648\nfullscreen no\n"), kDefaults},
    {"a place with one coordinate", file_with("width 640\nheight 480\nx 300\nfullscreen no\n"),
     kDefaults},
    {"a line twice", file_with("width 640\nwidth 640\nheight 480\nfullscreen no\n"), kDefaults},
    {"an unknown word", file_with("width 640\nheight 480\ncolours 2\nfullscreen no\n"), kDefaults},
    {"a word in capitals", file_with("WIDTH 640\nheight 480\nfullscreen no\n"), kDefaults},
    {"no full screen line", file_with("width 640\nheight 480\n"), kDefaults},
    {"full screen neither yes nor no", file_with("width 640\nheight 480\nfullscreen 1\n"),
     kDefaults},
    {"a number with a sign", file_with("width +640\nheight 480\nfullscreen no\n"), kDefaults},
    {"a number with blanks", file_with("width  640\nheight 480\nfullscreen no\n"), kDefaults},
    {"a number with a fraction", file_with("width 640.5\nheight 480\nfullscreen no\n"), kDefaults},
    {"a blank line", file_with("width 640\n\nheight 480\nfullscreen no\n"), kDefaults},
    {"carriage returns", "width 640\r\nheight 480\r\nfullscreen no\r\n", kDefaults},
    {"garbage bytes", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\n", 17), kDefaults},
    {"a NUL inside a line", std::string("width 64\0\nheight 480\nfullscreen no\n", 33), kDefaults},
};

class StateFileTest : public ::testing::TestWithParam<StateFileCase> {};

TEST_P(StateFileTest, OpensTheWindowItDescribesOrTheDefaults) {
  const StateFileCase& c = GetParam();
  // A refused text gives no placement, so the defaults step in before the screens are considered.
  const WindowPlacement read = placement_of(c.text).value_or(WindowPlacement{});
  EXPECT_EQ(placement_on(read, kScreen), c.opened);
}

INSTANTIATE_TEST_SUITE_P(Texts, StateFileTest, ::testing::ValuesIn(kStateFiles),
                         zarn::testing::PrintedName());

TEST(StateTextTest, ReadsBackWhatItWrites) {
  // Writing and reading must undo each other for these mixes of place, full screen and maximised.
  // The place (-20, -5) has to come back unmoved: bringing a window into view is placement_on's
  // work, not the text's.
  for (const WindowPlacement& placement :
       {kDefaults, kMoved, WindowPlacement{321, 201, WindowPosition{-20, -5}, true},
        WindowPlacement{1280, 1024, std::nullopt, true},
        WindowPlacement{640, 480, WindowPosition{300, 200}, false, true},
        WindowPlacement{640, 480, std::nullopt, true, true}}) {
    EXPECT_EQ(placement_of(placement_text(placement)), placement) << placement_text(placement);
  }
}

// An environment, with null for a variable that is not set, and the folder it must give. That
// folder is a pair: the base, which has to be there already, and the full path below it.
struct FolderCase {
  std::string name;
  const char* xdg_state_home;
  const char* home;
  StateFolder folder;
};

void PrintTo(const FolderCase& c, std::ostream* out) {
  *out << c.name;
}

// With an XDG folder the base is that folder's parent, otherwise it is the home. Slashes at the
// end are dropped before the parent is taken: /x/state// becomes /x/state, so the base is /x and
// the path /x/state/zarn. The root gives /zarn, not //zarn. An empty or relative XDG value counts
// as unset.
const FolderCase kFolders[] = {
    {"the XDG folder", "/x/state", "/home/ann", {"/x", "/x/state/zarn"}},
    {"an XDG folder with slashes at its end", "/x/state//", "/home/ann", {"/x", "/x/state/zarn"}},
    {"an XDG folder in the root", "/state", "/home/ann", {"/", "/state/zarn"}},
    {"the root as the XDG folder", "/", "/home/ann", {"/", "/zarn"}},
    {"no XDG folder", nullptr, "/home/ann", {"/home/ann", "/home/ann/.local/state/zarn"}},
    {"an empty XDG folder", "", "/home/ann", {"/home/ann", "/home/ann/.local/state/zarn"}},
    {"a relative XDG folder", "state", "/home/ann", {"/home/ann", "/home/ann/.local/state/zarn"}},
    {"a home with a slash at its end",
     nullptr,
     "/home/ann/",
     {"/home/ann", "/home/ann/.local/state/zarn"}},
    {"the root as the home", nullptr, "/", {"/", "/.local/state/zarn"}},
};

class StateFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(StateFolderTest, FollowsTheXdgBaseDirectories) {
  const FolderCase& c = GetParam();
  EXPECT_EQ(state_folder(c.xdg_state_home, c.home), c.folder);
}

INSTANTIATE_TEST_SUITE_P(Environments, StateFolderTest, ::testing::ValuesIn(kFolders),
                         zarn::testing::PrintedName());

TEST(StateFolderTest, WithoutAHomeAsksThePasswordFile) {
  // The answer depends on who runs the test, so only its shape can be checked.
  const StateFolder folder = state_folder(nullptr, nullptr);
  ASSERT_FALSE(folder.path.empty());
  EXPECT_EQ(folder.base.front(), '/');
  EXPECT_EQ(folder.path, (folder.base == "/" ? "" : folder.base) + "/.local/state/zarn");
}

// A home of the test's own, removed after it.
class StateFilesTest : public ::testing::Test {
 protected:
  const std::string& root() const { return home_.path(); }
  // The folder as a home of root() has it; the home is there, the folders below it are not.
  StateFolder state() const { return {root(), folder()}; }
  std::string folder() const { return root() + "/state/zarn"; }
  std::string file() const { return folder() + "/window"; }

  // Makes the folders first, as a stream does not. The unnamed stream closes at the end of its
  // statement, so the text is in the file before a test reads it.
  void write_file(const std::string& text) const {
    std::filesystem::create_directories(folder());
    std::ofstream(file(), std::ios::binary) << text;
  }

  // The folder must be there, or the iterator throws. The order of a listing is not fixed, which
  // does not matter while one name is expected.
  std::vector<std::string> names_in_folder() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder())) {
      names.push_back(entry.path().filename());
    }
    return names;
  }

  zarn::testing::TemporaryFolder home_;
};

TEST_F(StateFilesTest, KeepsTheWindowThroughARestart) {
  ASSERT_FALSE(root().empty());
  EXPECT_EQ(remembered_placement(folder()), std::nullopt);  // the first start
  EXPECT_EQ(remember_placement(state(), kMoved), std::nullopt);
  EXPECT_EQ(remembered_placement(folder()), kMoved);
  // The folder made for the user alone, and no file but the state left in it.
  struct stat status {};
  ASSERT_EQ(stat(folder().c_str(), &status), 0);
  // The mask drops the bits for the kind of file; 0700 leaves nothing to the group and others.
  EXPECT_EQ(status.st_mode & 0777, 0700U);
  EXPECT_EQ(names_in_folder(), std::vector<std::string>{"window"});
  const WindowPlacement again{800, 600, std::nullopt, true};
  // This write goes over a file that is there; a temporary left behind would show as a second
  // name.
  EXPECT_EQ(remember_placement(state(), again), std::nullopt);
  EXPECT_EQ(remembered_placement(folder()), again);
  EXPECT_EQ(names_in_folder(), std::vector<std::string>{"window"});
}

TEST_F(StateFilesTest, AFolderInTheFilesPlaceIsNone) {
  ASSERT_FALSE(root().empty());
  // On Linux a folder can be opened for reading and fails only when read, so a successful open
  // proves nothing.
  std::filesystem::create_directories(file());
  EXPECT_EQ(remembered_placement(folder()), std::nullopt);
}

TEST_F(StateFilesTest, AFifoInTheFilesPlaceIsNoneAndNoWait) {
  ASSERT_FALSE(root().empty());
  std::filesystem::create_directories(folder());
  // Opening a FIFO for reading waits for a writer unless O_NONBLOCK is given, and none comes here:
  // a reader that waits would hang this test rather than fail it.
  ASSERT_EQ(mkfifo(file().c_str(), 0600), 0);
  EXPECT_EQ(remembered_placement(folder()), std::nullopt);
}

TEST_F(StateFilesTest, AnOverlongFileIsNone) {
  ASSERT_FALSE(root().empty());
  // The good lines come first, so a reader that stopped at its limit and used what it had would
  // give kMoved. A file over the limit has to be refused whole.
  write_file(placement_text(kMoved) + std::string(2000, '#') + "\n");
  EXPECT_EQ(remembered_placement(folder()), std::nullopt);
}

TEST_F(StateFilesTest, AFolderThatCannotBeMadeIsOneLine) {
  ASSERT_FALSE(root().empty());
  std::ofstream(root() + "/state") << "a file where the folder would go\n";
  EXPECT_EQ(remember_placement(state(), kMoved),
            "zarn: cannot keep the window's place in " + folder() + ": Not a directory");
  EXPECT_EQ(remembered_placement(folder()), std::nullopt);
}

TEST_F(StateFilesTest, AFileThatCannotBeReplacedIsOneLineAndNoFileLeft) {
  ASSERT_FALSE(root().empty());
  // A folder in the file's place: the rename over it fails.
  std::filesystem::create_directories(file() + "/inside");
  EXPECT_EQ(remember_placement(state(), kMoved),
            "zarn: cannot keep the window's place in " + folder() + ": Is a directory");
  // The one name is the folder in the way: the temporary written before the failed rename is gone.
  EXPECT_EQ(names_in_folder(), std::vector<std::string>{"window"});
}

TEST_F(StateFilesTest, AHomeThatDoesNotExistIsNotMade) {
  ASSERT_FALSE(root().empty());
  const std::string home = root() + "/nonexistent/deep";
  // Here the base itself is missing. Folders are made only below a base that exists, so even the
  // first missing one, nonexistent, must not appear.
  const StateFolder absent{home, home + "/.local/state/zarn"};
  EXPECT_EQ(remember_placement(absent, kMoved), "zarn: cannot keep the window's place in " +
                                                    absent.path + ": No such file or directory");
  EXPECT_FALSE(std::filesystem::exists(root() + "/nonexistent"));
}

TEST_F(StateFilesTest, LeftoversOfAKilledRunAreRemovedAndTheFileKept) {
  ASSERT_FALSE(root().empty());
  ASSERT_EQ(remember_placement(state(), kMoved), std::nullopt);
  std::ofstream(file() + ".Ab3xY9") << "width 64";  // killed in the middle of its writing
  remove_leftovers(folder());
  EXPECT_EQ(names_in_folder(), std::vector<std::string>{"window"});
  EXPECT_EQ(remembered_placement(folder()), kMoved);
}

TEST(StateFilesWithoutHomeTest, NoFolderIsOneLine) {
  // An empty StateFolder stands for having no home, so the message has no folder to name.
  EXPECT_EQ(remember_placement({}, kMoved), "zarn: cannot keep the window's place: no home folder");
  EXPECT_EQ(remembered_placement(""), std::nullopt);
}

}  // namespace
}  // namespace zarn::desktop
