/*
 * Checks how temporaries beside a state file are made and how those of a dead run are cleared. A
 * temporary's name is the file's name, a dot and six random characters, and its writer holds a
 * lock on it through the open descriptor; the clean-up leaves it alone while that lock is held.
 * One group of tests puts a single entry into a folder and looks whether it survives, the other
 * works with real writers and their locks.
 */
#include "desktop/temporary_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <set>
#include <string>

#include "support/temporary_folder.h"
#include "support/test_names.h"

namespace zarn::desktop {
namespace {

namespace fs = std::filesystem;

// One entry of the state folder beside a file named "window", and whether a run that starts
// removes it.
struct EntryCase {
  std::string name;
  std::string entry;
  // Puts the entry at path; outside is a file beyond the folder, for a link to point at.
  std::function<void(const std::string& path, const std::string& outside)> make;
  bool removed;
};

void PrintTo(const EntryCase& c, std::ostream* out) {
  *out << c.name;
}

void regular_file(const std::string& path, const std::string& /*outside*/) {
  std::ofstream(path) << "width 6";
}

// The part after the dot must be exactly six ASCII letters or digits: Ab3xY has five, Ab3xY9Z
// seven. In the row with a byte outside ASCII the part is six bytes long, so only the kind of byte
// rules it out. A fitting name is not enough either, as links, folders and FIFOs stay.
const EntryCase kEntries[] = {
    {"a temporary left by a killed run", "window.Ab3xY9", regular_file, true},
    {"an empty temporary", "window.000000",
     [](const std::string& path, const std::string&) { std::ofstream{path}; }, true},
    {"a link to a file elsewhere", "window.L1nk00",
     [](const std::string& path, const std::string& outside) { fs::create_symlink(outside, path); },
     false},
    {"a link to nowhere", "window.L1nk01",
     [](const std::string& path, const std::string&) { fs::create_symlink("/nowhere", path); },
     false},
    {"a folder", "window.F0lder",
     [](const std::string& path, const std::string&) { fs::create_directory(path); }, false},
    {"a FIFO", "window.F1f000",
     [](const std::string& path, const std::string&) { mkfifo(path.c_str(), 0600); }, false},
    {"a random part too short", "window.Ab3xY", regular_file, false},
    {"a random part too long", "window.Ab3xY9Z", regular_file, false},
    {"a random part with a dash", "window.Ab-xY9", regular_file, false},
    {"a random part with a byte outside ASCII", "window.Ab\xc3\xa9Y9", regular_file, false},
    {"another file's temporary", "windoz.Ab3xY9", regular_file, false},
    {"a name that only begins so", "window.Ab3xY9.bak", regular_file, false},
    {"the file itself", "window", regular_file, false},
};

class LeftoverTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(LeftoverTest, OnlyARegularTemporaryOfOursIsRemoved) {
  const EntryCase& c = GetParam();
  const zarn::testing::TemporaryFolder root;
  ASSERT_FALSE(root.path().empty());
  const std::string folder = root.path() + "/zarn";
  const std::string outside = root.path() + "/outside";
  fs::create_directory(folder);
  std::ofstream(outside) << "not the game's";
  const std::string path = folder + "/" + c.entry;
  c.make(path, outside);
  // Checks the setup without following links: for the link to nowhere, exists() would say there is
  // nothing. Were the entry never made, a row that expects a removal would pass for nothing.
  ASSERT_TRUE(fs::symlink_status(path).type() != fs::file_type::not_found) << path;

  remove_leftover_temporaries(folder, "window");

  EXPECT_EQ(fs::symlink_status(path).type() == fs::file_type::not_found, c.removed);
  EXPECT_TRUE(fs::is_regular_file(outside));
}

INSTANTIATE_TEST_SUITE_P(Entries, LeftoverTest, ::testing::ValuesIn(kEntries),
                         zarn::testing::PrintedName());

class TemporaryFileTest : public ::testing::Test {
 protected:
  std::string folder() const { return root_.path(); }
  std::string file() const { return folder() + "/window"; }

  zarn::testing::TemporaryFolder root_;
};

TEST_F(TemporaryFileTest, AWritersTemporaryIsNoLeftover) {
  ASSERT_FALSE(folder().empty());
  const auto temporary = make_temporary_file(file());
  ASSERT_TRUE(temporary.has_value());
  EXPECT_TRUE(temporary->path.starts_with(file() + "."));
  // The descriptor is still open and its lock held, so the clean-up has to pass this file over.
  remove_leftover_temporaries(folder(), "window");
  EXPECT_TRUE(fs::is_regular_file(temporary->path));
  // Once its writer is gone, as when it was killed, it is one.
  close(temporary->fd);
  remove_leftover_temporaries(folder(), "window");
  EXPECT_FALSE(fs::exists(temporary->path));
}

TEST_F(TemporaryFileTest, EachTemporaryIsNewAndHeldByItsWriter) {
  ASSERT_FALSE(folder().empty());
  const auto first = make_temporary_file(file());
  ASSERT_TRUE(first.has_value());
  // The same name made again cannot be, so a second one is another file, locked on its own.
  const auto second = make_temporary_file(file());
  ASSERT_TRUE(second.has_value());
  EXPECT_NE(first->path, second->path);
  // A new open has a lock state of its own, so flock conflicts with the writer's even within one
  // process. LOCK_NB makes it fail at once instead of waiting.
  const int reader = open(second->path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  EXPECT_NE(flock(reader, LOCK_EX | LOCK_NB), 0);  // the writer's lock holds
  close(reader);
  close(first->fd);
  close(second->fd);
}

TEST_F(TemporaryFileTest, AFileOfAnotherUserIsLeft) {
  ASSERT_FALSE(folder().empty());
  if (geteuid() != 0) GTEST_SKIP() << "only root gives a file away";
  const std::string path = file() + ".0ther0";
  std::ofstream(path) << "width 6";
  // Only the owner sets this file apart from one that is removed: the name fits, the file is
  // regular and no lock is held.
  ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
  remove_leftover_temporaries(folder(), "window");
  EXPECT_TRUE(fs::is_regular_file(path));
}

TEST_F(TemporaryFileTest, AFolderThatIsNotThereIsNothingToDo) {
  // Neither a missing folder nor an empty name may raise an error; an exception here would fail
  // the test.
  remove_leftover_temporaries(folder() + "/absent", "window");
  remove_leftover_temporaries("", "window");
  EXPECT_TRUE(fs::is_directory(folder()));
}

}  // namespace
}  // namespace zarn::desktop
