#pragma once

#include <optional>
#include <string>

namespace zarn::desktop {

// A file is replaced whole through a temporary file beside it, NAME.XXXXXX, renamed over it once
// written. A game killed before the rename leaves its temporary behind; the next run removes
// it. A writer holds a lock on its temporary from its making to its rename, which is how a
// run tells the leftover of a killed game from the file a game still writing has made.

// A temporary file made and locked for `path`, open for writing; nothing (errno set) where it
// cannot be made.
struct TemporaryFile {
  int fd = -1;
  std::string path;
};
std::optional<TemporaryFile> make_temporary_file(const std::string& path);

// Removes the temporaries of `name` in `folder` that no writer holds: only regular files of the
// user's own, named as make_temporary_file names them; a symbolic link or anything else of that
// name is left alone, and the folder's own path is never followed past `folder`.
void remove_leftover_temporaries(const std::string& folder, const std::string& name);

}  // namespace zarn::desktop
