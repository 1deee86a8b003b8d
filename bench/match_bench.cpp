#include <benchmark/benchmark.h>

#include "game/states.h"
#include "machines/headless/headless_machine.h"
#include "program/program.h"

namespace {

using namespace zarn;

// One pass of the match's polling loop without pacing: a timed match with no key typed runs
// 40001 passes on the virtual clock, which never sleeps.
void BM_MatchPollingPass(benchmark::State& state) {
  constexpr int kPassesPerMatch = 40001;
  machines::headless::HeadlessMachine machine;
  program::Program program(machine);
  program.screen.set_display_mode();
  program.game.timed_play = 1;
  for (auto _ : state) {
    game::run_match(program.services);
  }
  state.SetItemsProcessed(state.iterations() * kPassesPerMatch);
}
BENCHMARK(BM_MatchPollingPass)->Unit(benchmark::kMillisecond);

}  // namespace
