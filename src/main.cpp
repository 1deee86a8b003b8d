#include <cstdio>
#include <exception>
#include <new>

#include "machines/posix/process_start.h"
#include "machines/sdl/run_on_sdl.h"
#include "program/run_program.h"

int main() {
  zarn::machines::posix::prepare_process();
  try {
    return zarn::machines::sdl::run_on_sdl(
        [](zarn::pc::Machine& machine) { return zarn::program::run_program(machine); });
  } catch (const std::bad_alloc&) {
    // On whichever thread of the machine's it ran out, the machine has stopped them all.
    std::fputs("zarn: out of memory\n", stderr);
    return 1;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "zarn: %s\n", failure.what());
    return 1;
  }
}
