#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "machines/window/window_placement.h"

namespace zarn::desktop {

using machines::window::WindowPlacement;

// The window is remembered between runs in one small text file of the user's state folder,
// written whole at the end of a run and read at the start; the game's own options are not
// kept, as the old program started with its defaults every time.

// The folder: $XDG_STATE_HOME/zarn, or ~/.local/state/zarn where that is unset, empty or not an
// absolute path (as the XDG base directories have it). Its path is empty when neither names a
// home. The folders of `path` below `base` are made where missing; `base` itself never is: the
// home, or the folder $XDG_STATE_HOME is in. A home that does not exist keeps no window.
struct StateFolder {
  std::string base;
  std::string path;

  bool operator==(const StateFolder&) const = default;
};
StateFolder state_folder(const char* xdg_state_home, const char* home);

// The file's text for a placement, and the placement of a text: nothing for a text that is not
// one such file whole (a line cut short, a word or a number out of place, garbage bytes). A
// placement read still has to be checked against the screens (window::placement_on).
std::string placement_text(const WindowPlacement& placement);
std::optional<WindowPlacement> placement_of(std::string_view text);

// The placement remembered in `folder`; nothing where there is none that can be read (no file,
// a folder or a FIFO in its place, an unreadable or overlong one, one that is not whole). Never
// waits: a FIFO with no writer is no file.
std::optional<WindowPlacement> remembered_placement(const std::string& folder);

// Removes what runs killed while writing the file left in `folder` (see temporary_file.h).
void remove_leftovers(const std::string& folder);

// Writes the placement into the folder (made below its base where missing, for the user alone),
// through a file of its own renamed over the old one, so that a reader never sees half a file.
// Returns the one line to say where that fails, or nothing.
std::optional<std::string> remember_placement(const StateFolder& folder,
                                              const WindowPlacement& placement);

}  // namespace zarn::desktop
