/*
 * Does the process-wide set-up first, then keeps one SdlMachine alive just for the program's run.
 */
#include "machines/sdl/run_on_sdl.h"

#include "machines/posix/quiet_audio_library.h"
#include "machines/posix/quiet_display_library.h"
#include "machines/sdl/sdl_machine.h"
#include "machines/sdl/sound_stream_name.h"

namespace zarn::machines::sdl {

int run_on_sdl(const std::function<int(pc::Machine&)>& program, const window::WindowStart& wanted,
               std::optional<window::WindowPlacement>& left) {
  // Before the machine starts its first thread.
  posix::quiet_sound_server_library();
  name_sound_stream();
  posix::quiet_display_library();
  SdlMachine machine(wanted);
  const int status = machine.run(program);
  // Skipped when run throws, the program's own failure included: `left` then keeps what the caller
  // had.
  left = machine.window_left();
  return status;
}

}  // namespace zarn::machines::sdl
