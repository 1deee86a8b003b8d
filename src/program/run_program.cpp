#include "program/run_program.h"

#include <new>

#include "errors/run_time_error.h"
#include "game/flow.h"
#include "program/end_sequence.h"
#include "program/program.h"

namespace zarn::program {

using errors::CallSite;
using errors::EndCause;
using errors::location_of;
using errors::ProgramEnd;

namespace {

// What start-up asks of the operating system: the text storage and the tone queue's records.
constexpr std::size_t kTextStorageBytes = 32 * 1024;
constexpr std::size_t kToneQueueBytes = 256;

ProgramEnd out_of_memory(const CallSite& where = CallSite::current()) {
  return {EndCause::run_time_error, errors::kOutOfMemory, location_of(where)};
}

}  // namespace

int run_program(pc::Machine& machine) {
  Program program(machine);
  if (!machine.reserve_memory(kTextStorageBytes) || !machine.reserve_memory(kToneQueueBytes)) {
    return end_sequence(program, out_of_memory());
  }
  try {
    game::run_game(program.services);
  } catch (const ProgramEnd& end) {
    return end_sequence(program, end);
  } catch (const pc::ShutdownRequested&) {
    return end_sequence(program, ProgramEnd{EndCause::window_closed});
  } catch (const std::bad_alloc&) {
    // No room for a text while the game runs.
    return end_sequence(program, ProgramEnd{EndCause::run_time_error, errors::kOutOfStringSpace,
                                            location_of(CallSite::current())});
  }
}

}  // namespace zarn::program
