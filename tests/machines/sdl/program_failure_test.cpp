#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <stdexcept>

#include "machines/sdl/sdl_machine.h"

namespace zarn::machines::sdl {
namespace {

// The whole machine on SDL's dummy drivers.
class ProgramFailureTest : public ::testing::Test {
 protected:
  ProgramFailureTest() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  ~ProgramFailureTest() override {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_VIDEODRIVER");
  }
};

// Out of memory on the program's thread ends the run with that failure, for the end of the
// process to name, instead of std::terminate.
TEST_F(ProgramFailureTest, AFailureOfTheProgramsThreadEndsTheRunWithIt) {
  SdlMachine machine;
  EXPECT_THROW(machine.run([](pc::Machine&) -> int { throw std::bad_alloc(); }), std::bad_alloc);
  EXPECT_THROW(machine.run([](pc::Machine&) -> int { throw std::runtime_error("lost"); }),
               std::runtime_error);
  EXPECT_EQ(machine.run([](pc::Machine&) { return 3; }), 3) << "the machine runs on after it";
}

}  // namespace
}  // namespace zarn::machines::sdl
