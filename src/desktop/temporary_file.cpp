#include "desktop/temporary_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

namespace zarn::desktop {

namespace {

constexpr std::string_view kRandomPart = "XXXXXX";
// Tries past a temporary some other run holds at the moment of its making: one is all there
// ever is in practice.
constexpr int kTries = 8;

bool is_letter_or_digit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// NAME.XXXXXX with the X's replaced as mkostemp replaces them.
bool is_temporary_of(std::string_view entry, const std::string& name) {
  if (entry.size() != name.size() + 1 + kRandomPart.size() || !entry.starts_with(name) ||
      entry[name.size()] != '.') {
    return false;
  }
  for (const char c : entry.substr(name.size() + 1)) {
    if (!is_letter_or_digit(c)) return false;
  }
  return true;
}

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::vector<std::string> temporaries_named(int folder_fd, const std::string& name) {
  std::vector<std::string> found;
  const int listing_fd = dup(folder_fd);
  if (listing_fd < 0) return found;
  DIR* listing = fdopendir(listing_fd);
  if (listing == nullptr) {
    close(listing_fd);
    return found;
  }
  while (const dirent* entry = readdir(listing)) {
    if (is_temporary_of(entry->d_name, name)) found.emplace_back(entry->d_name);
  }
  closedir(listing);
  return found;
}

// Removes one entry of the folder where it is a regular file of ours that no writer holds.
void remove_if_left_over(int folder_fd, const std::string& entry) {
  struct stat named {};
  if (fstatat(folder_fd, entry.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(named.st_mode) || named.st_uid != geteuid()) {
    return;
  }
  const int fd =
      openat(folder_fd, entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat opened {};
  // Locked, it is no writer's: a writer that fails to take the lock gives the file up.
  if (fstat(fd, &opened) == 0 && same_file(opened, named) && flock(fd, LOCK_EX | LOCK_NB) == 0) {
    struct stat now {};
    if (fstatat(folder_fd, entry.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
        same_file(now, opened)) {
      unlinkat(folder_fd, entry.c_str(), 0);
    }
  }
  close(fd);
}

}  // namespace

std::optional<TemporaryFile> make_temporary_file(const std::string& path) {
  for (int attempt = 0; attempt < kTries; ++attempt) {
    std::string pattern = path + "." + std::string(kRandomPart);
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EWOULDBLOCK) {
        // A run clearing leftovers holds it and removes it.
        close(fd);
        continue;
      }
      // A file system without locks: the file is written all the same, and no run there ever
      // takes a temporary for a leftover.
      return TemporaryFile{fd, pattern};
    }
    struct stat status {};
    if (fstat(fd, &status) == 0 && status.st_nlink > 0) return TemporaryFile{fd, pattern};
    // Removed by a run clearing leftovers between its making and its lock.
    close(fd);
  }
  errno = EAGAIN;
  return std::nullopt;
}

void remove_leftover_temporaries(const std::string& folder, const std::string& name) {
  if (folder.empty()) return;
  const int folder_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_fd < 0) return;
  for (const std::string& entry : temporaries_named(folder_fd, name)) {
    remove_if_left_over(folder_fd, entry);
  }
  close(folder_fd);
}

}  // namespace zarn::desktop
