#include <cstdio>
#include <exception>

#include "frame/run_program.h"
#include "machine/sdl/sdl_machine.h"

int main() {
  try {
    zarn::machine::sdl::SdlMachine machine;
    return machine.run([](zarn::machine::Machine& m) { return zarn::frame::run_program(m); });
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "zarn: %s\n", failure.what());
    return 1;
  }
}
