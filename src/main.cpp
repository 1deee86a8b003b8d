/*
 * Takes one run from the command line to the exit status. A request that calls for a reply ends
 * there; otherwise the remembered window placement, adjusted by the command line, goes into the
 * SDL machine, and the placement that comes back is stored for the next run.
 */
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <optional>
#include <span>

#include "desktop/command_line.h"
#include "desktop/reply_output.h"
#include "desktop/window_icon.h"
#include "desktop/window_memory.h"
#include "machines/posix/process_start.h"
#include "machines/sdl/run_on_sdl.h"
#include "program/run_program.h"

int main(int argc, char** argv) {
  zarn::machines::posix::prepare_process();
  const std::span<const char* const> arguments(argv + 1, static_cast<std::size_t>(argc - 1));
  const zarn::desktop::StartRequest request =
      zarn::desktop::read_command_line(arguments, ZARN_VERSION);
  // Returns before the state folder is looked up or cleaned, so such a run leaves it alone.
  if (request.reply) return zarn::desktop::give_reply(*request.reply, stdout, stderr);

  const zarn::desktop::StateFolder state =
      zarn::desktop::state_folder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
  zarn::desktop::remove_leftovers(state.path);
  zarn::machines::window::WindowStart wanted{
      zarn::desktop::remembered_placement(state.path)
          .value_or(zarn::machines::window::WindowPlacement{}),
      zarn::desktop::window_icon()};
  // Unset, the remembered full screen setting stands.
  if (request.fullscreen) wanted.placement.fullscreen = *request.fullscreen;
  std::optional<zarn::machines::window::WindowPlacement> left;
  // std::bad_alloc derives from std::exception, so its handler has to come first. An exception
  // from the run also skips the saving below.
  try {
    const int status = zarn::machines::sdl::run_on_sdl(
        [](zarn::pc::Machine& machine) { return zarn::program::run_program(machine); }, wanted,
        left);
    if (left) {
      // A failed save is only reported; the exit status stays the program's.
      if (const auto failure = zarn::desktop::remember_placement(state, *left)) {
        std::fprintf(stderr, "%s\n", failure->c_str());
      }
    }
    return status;
  } catch (const std::bad_alloc&) {
    // On whichever thread of the machine's it ran out, the machine has stopped them all.
    std::fputs("zarn: out of memory\n", stderr);
    return 1;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "zarn: %s\n", failure.what());
    return 1;
  }
}
