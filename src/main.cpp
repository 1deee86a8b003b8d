#include <cstdio>
#include <exception>

#include "machine/sdl/sdl_machine.h"
#include "program/run_program.h"

int main() {
  try {
    zarn::machine::sdl::SdlMachine machine;
    return machine.run([](zarn::machine::Machine& m) { return zarn::program::run_program(m); });
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "zarn: %s\n", failure.what());
    return 1;
  }
}
