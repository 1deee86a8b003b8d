/*
 * Keeps the window's size, place and state between runs as a text of one word and one value a
 * line. state_folder chooses the folder, remembered_placement reads the file up to a size limit,
 * and placement_of takes its text whole or not at all. remember_placement makes the missing
 * folders, writes what placement_text gives into a locked temporary file and renames that over the
 * old one. placement_text and placement_of have to change together, as one reads the words the
 * other writes.
 */
#include "desktop/window_memory.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>

#include "base/error_text.h"
#include "desktop/temporary_file.h"

namespace zarn::desktop {

namespace {

// Names both the file and, through file_path, its temporaries, which is how remove_leftovers finds
// them.
constexpr std::string_view kFileName = "window";
// A file of ours is a few dozen bytes; anything much longer is not one.
constexpr std::size_t kLongestFile = 1024;
// Beyond any desktop: keeps the sums of a place and a size far from overflowing.
constexpr int kLargestCoordinate = 1 << 24;
// The leading # makes placement_of skip this line, and the newline has to stay so that the first
// value starts a line of its own.
constexpr std::string_view kHeading = "# THE ZARN: the window as the last run left it\n";

std::string file_path(const std::string& folder) {
  return folder + "/" + std::string(kFileName);
}

// The number has to fill the text: "-20" is taken, while "", "+5", " 5" and "12px" are not, nor is
// a value too large for an int.
std::optional<int> number_of(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  if (value < -kLargestCoordinate || value > kLargestCoordinate) return std::nullopt;
  return value;
}

// Makes the folders of the path below its base that are missing; the base has to be there.
bool make_folders(const StateFolder& folder) {
  struct stat status {};
  if (stat(folder.base.c_str(), &status) != 0) return false;
  // The steps below cut `path` at positions counted from the length of `base`, so it has to begin
  // with it. errno is set by hand because the caller makes its message from it.
  if (!S_ISDIR(status.st_mode) || !folder.path.starts_with(folder.base)) {
    errno = ENOTDIR;
    return false;
  }
  // The search starts past the slash that follows the base. With base /home/u and path
  // /home/u/.local/state/zarn it makes /home/u/.local, then /home/u/.local/state, then the whole
  // path, for which `slash` is npos.
  for (std::size_t slash = folder.path.find('/', folder.base.size() + 1);;
       slash = folder.path.find('/', slash + 1)) {
    const std::string part = folder.path.substr(0, slash);
    // A folder already there is no failure, even one that another run made a moment ago.
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  // mkdir also gives EEXIST for a plain file of that name, so the last part is checked to be a
  // folder.
  if (stat(folder.path.c_str(), &status) != 0) return false;
  if (!S_ISDIR(status.st_mode)) {
    errno = ENOTDIR;
    return false;
  }
  return true;
}

// A folder's path without the slashes at its end, but for the root's own.
std::string without_last_slashes(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// The root already is a slash: joined as it stands, "/" and "/zarn" would give "//zarn".
std::string inside(const std::string& folder, std::string_view below) {
  return (folder == "/" ? std::string() : folder) + std::string(below);
}

bool write_whole(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = write(fd, text.data() + done, text.size() - done);
    // A write may take only part of the text, so the loop goes on from `done`; one interrupted by
    // a signal before it wrote anything is tried again. A result of 0 counts as a failure, or the
    // loop might never end.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

StateFolder state_folder(const char* xdg_state_home, const char* home) {
  if (xdg_state_home != nullptr && xdg_state_home[0] == '/') {
    // The slashes at the end go first, or the last slash found would not be the one before the
    // folder's name. "/home/u/st/" gives the base "/home/u" and the path "/home/u/st/zarn"; "/st"
    // has its last slash at 0 and gets the base "/".
    const std::string state = without_last_slashes(xdg_state_home);
    const std::size_t last_slash = state.rfind('/');
    return {last_slash == 0 ? "/" : state.substr(0, last_slash), inside(state, "/zarn")};
  }
  std::string home_folder = home != nullptr ? home : "";
  if (home_folder.empty() || home_folder[0] != '/') {
    // As a shell finds ~ without HOME.
    std::array<char, 4096> buffer{};
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives a result of 0 and a null `found`, so both are checked.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] != '/') {
      return {};
    }
    // Copied into the string here, as pw_dir points into `buffer`, which ends with this block.
    home_folder = found->pw_dir;
  }
  home_folder = without_last_slashes(home_folder);
  return {home_folder, inside(home_folder, "/.local/state/zarn")};
}

std::string placement_text(const WindowPlacement& placement) {
  std::string text(kHeading);
  text += "width " + std::to_string(placement.width) + "\n";
  text += "height " + std::to_string(placement.height) + "\n";
  // Both coordinates are written or neither, as placement_of refuses one without the other.
  if (placement.position) {
    text += "x " + std::to_string(placement.position->x) + "\n";
    text += "y " + std::to_string(placement.position->y) + "\n";
  }
  text += std::string("fullscreen ") + (placement.fullscreen ? "yes" : "no") + "\n";
  text += std::string("maximized ") + (placement.maximized ? "yes" : "no") + "\n";
  return text;
}

std::optional<WindowPlacement> placement_of(std::string_view text) {
  std::optional<int> width;
  std::optional<int> height;
  std::optional<int> x;
  std::optional<int> y;
  std::optional<bool> fullscreen;
  std::optional<bool> maximized;  // not in the files of earlier versions: a window not maximised
  // Every line whole, the last one too: a file cut short ends without its newline.
  if (text.empty() || text.back() != '\n') return std::nullopt;
  while (!text.empty()) {
    // A newline is always found: the text ends with one, and whole lines are taken off its front.
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (line.starts_with('#')) continue;
    // Cut at the first space only, so a second one stays in the value and makes it invalid. An
    // empty line has no space and spoils the whole text.
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const std::string_view word = line.substr(0, space);
    const std::string_view value = line.substr(space + 1);
    std::optional<int>* number = word == "width"    ? &width
                                 : word == "height" ? &height
                                 : word == "x"      ? &x
                                 : word == "y"      ? &y
                                                    : nullptr;
    if (number != nullptr) {
      // A word given twice is refused rather than letting the last one win; the tests for the two
      // yes-or-no words below do the same.
      if (number->has_value()) return std::nullopt;
      *number = number_of(value);
      if (!number->has_value()) return std::nullopt;
    } else if (word == "fullscreen" && !fullscreen && (value == "yes" || value == "no")) {
      fullscreen = value == "yes";
    } else if (word == "maximized" && !maximized && (value == "yes" || value == "no")) {
      maximized = value == "yes";
    } else {
      return std::nullopt;
    }
  }
  // Lines may come in any order, so what is missing shows only at the end.
  if (!width || !height || !fullscreen || x.has_value() != y.has_value()) return std::nullopt;
  WindowPlacement placement;
  placement.width = *width;
  placement.height = *height;
  if (x) placement.position = machines::window::WindowPosition{*x, *y};
  placement.fullscreen = *fullscreen;
  placement.maximized = maximized.value_or(false);
  return placement;
}

std::optional<WindowPlacement> remembered_placement(const std::string& folder) {
  if (folder.empty()) return std::nullopt;
  const std::string path = file_path(folder);
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  std::string text;
  struct stat status {};
  // Asked of the open file rather than of its path, so that the file checked is the one read.
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
      static_cast<std::size_t>(status.st_size) <= kLongestFile) {
    // One byte more than the limit, so that a file that has grown since its size was asked still
    // shows as too long.
    std::array<char, kLongestFile + 1> buffer{};
    ssize_t got = 0;
    while ((got = read(fd, buffer.data(), buffer.size())) > 0 && text.size() <= kLongestFile) {
      text.append(buffer.data(), static_cast<std::size_t>(got));
    }
    // Half a text is dropped after a read error. An empty text, which is also what a file that
    // failed the checks leaves, gives no placement.
    if (got < 0) text.clear();
  }
  close(fd);
  if (text.size() > kLongestFile) return std::nullopt;
  return placement_of(text);
}

void remove_leftovers(const std::string& folder) {
  remove_leftover_temporaries(folder, std::string(kFileName));
}

std::optional<std::string> remember_placement(const StateFolder& folder,
                                              const WindowPlacement& placement) {
  const auto failure = [&folder](const std::string& cause) {
    return "zarn: cannot keep the window's place in " + folder.path + ": " + cause;
  };
  if (folder.path.empty()) return "zarn: cannot keep the window's place: no home folder";
  if (!make_folders(folder)) return failure(base::error_text(errno));
  // Made beside the final file, since a rename cannot cross file systems. The fsync comes before
  // the rename so that the new name is not given to contents that have not reached the disk.
  const std::optional<TemporaryFile> temporary = make_temporary_file(file_path(folder.path));
  if (!temporary) return failure(base::error_text(errno));
  // Renamed while still open: the lock that keeps the file from being taken for a leftover
  // goes with the close.
  if (!write_whole(temporary->fd, placement_text(placement)) || fsync(temporary->fd) != 0 ||
      rename(temporary->path.c_str(), file_path(folder.path).c_str()) != 0) {
    // Kept before close and unlink, which may change errno. The old file is still in place here,
    // as the rename has not happened.
    const int error = errno;
    close(temporary->fd);
    unlink(temporary->path.c_str());
    return failure(base::error_text(error));
  }
  // The rename is done by now, so a failure reported here leaves the new file under its final
  // name.
  if (close(temporary->fd) != 0) return failure(base::error_text(errno));
  return std::nullopt;
}

}  // namespace zarn::desktop
