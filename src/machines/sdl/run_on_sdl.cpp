#include "machines/sdl/run_on_sdl.h"

#include "machines/sdl/sdl_machine.h"

namespace zarn::machines::sdl {

int run_on_sdl(const std::function<int(pc::Machine&)>& program) {
  SdlMachine machine;
  return machine.run(program);
}

}  // namespace zarn::machines::sdl
