// Loading the game's main scene from content (parse, build, wake), with the device services attached as the
// program has them. Content files are read once and kept, so this is the cost of building the scene.
#include <benchmark/benchmark.h>

#include "engine/assets/SceneManager.h"
#include "support/AllocCounter.h"
#include "support/SteadyScenes.h"

namespace {

void BM_SceneLoadMain(benchmark::State& state) {
    nauro::bench::GameEngine game;
    if (!engine::SceneManager::LoadSceneNow("Main")) {
        state.SkipWithError("The Main scene did not load.");
        return;
    }
    game.Step(1);
    nauro::bench::AllocationScope allocs;
    for (auto _ : state) {
        engine::SceneManager::LoadSceneNow("Main");
        state.PauseTiming();
        game.Step(1); // the previous scene's teardown
        state.ResumeTiming();
    }
    state.counters["allocs/load"] = static_cast<double>(allocs.Count()) / static_cast<double>(state.iterations());
}
// A fixed count: the untimed frame after each load (the scene starting up) is far longer than the load.
BENCHMARK(BM_SceneLoadMain)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
