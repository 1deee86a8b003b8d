#include "machines/sdl/run_on_sdl.h"

#include "machines/sdl/quiet_audio_library.h"
#include "machines/sdl/quiet_display_library.h"
#include "machines/sdl/sdl_machine.h"
#include "machines/sdl/sound_stream_name.h"

namespace zarn::machines::sdl {

int run_on_sdl(const std::function<int(pc::Machine&)>& program, const WindowStart& wanted,
               std::optional<WindowPlacement>& left) {
  // Before the machine starts its first thread.
  quiet_sound_server_library();
  name_sound_stream();
  quiet_display_library();
  SdlMachine machine(wanted);
  const int status = machine.run(program);
  left = machine.window_left();
  return status;
}

}  // namespace zarn::machines::sdl
