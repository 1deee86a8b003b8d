/*
 * Prepares the process before the machine exists, then runs the program on it; a std::exception
 * that escapes becomes a stderr line and exit status 1.
 */
#include <cstdio>
#include <exception>

#include "machine/posix/process_start.h"
#include "machine/sdl/sdl_machine.h"
#include "program/run_program.h"

int main() {
  zarn::machine::posix::prepare_process();
  try {
    zarn::machine::sdl::SdlMachine machine;
    return machine.run([](zarn::machine::Machine& m) { return zarn::program::run_program(m); });
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "zarn: %s\n", failure.what());
    return 1;
  }
}
