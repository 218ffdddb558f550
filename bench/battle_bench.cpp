// Whole game frames in steady state: the battle (the beam weapon firing at a ghost), a stress scene (100
// animated, tweened ghosts, 200 flying projectiles and 100 ray casts a frame) and idle ghosts alone, 100 against
// 1,000, for how the frame grows with the scene. All report time and heap allocations per frame; a steady-state
// frame should allocate nothing.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>

#include "engine/core/Debug.h"
#include "game/enemies/Enemy.h"
#include "support/AllocCounter.h"
#include "support/SteadyScenes.h"

using namespace engine;
using nauro::bench::GameEngine;

namespace {

constexpr int kLogFrames = 600; // stepped after the measured frames, to count log lines

// Steps the measured frames; besides the average allocations per frame, reports the share of frames that
// allocated at all, which tells an occasional event (a hit, a log line) from a cost paid every frame. The log
// lines per frame are counted afterwards, over ten more seconds, so that the counting adds nothing to the
// measured allocations.
void Measure(benchmark::State& state, GameEngine& game) {
    int64_t allocatingFrames = 0;
    const bool trace = std::getenv("NAURO_ALLOC_TRACE") != nullptr;
    nauro::bench::TraceAllocations(trace);
    nauro::bench::AllocationScope allocs;
    for (auto _ : state) {
        const uint64_t before = nauro::bench::AllocationCount();
        game.engine->StepFrame(nauro::bench::kFrameStep);
        allocatingFrames += nauro::bench::AllocationCount() != before;
        benchmark::ClobberMemory();
    }
    const uint64_t allocations = allocs.Count();
    nauro::bench::TraceAllocations(false);
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(allocations) / frames;
    state.counters["allocFrames"] = static_cast<double>(allocatingFrames) / frames;

    int64_t logLines = 0;
    const int sink = Debug::AddSink([&logLines](const LogEntry&) { ++logLines; });
    game.Step(kLogFrames);
    Debug::RemoveSink(sink);
    state.counters["logs/frame"] = static_cast<double>(logLines) / kLogFrames;
}

void BM_BattleFrame(benchmark::State& state) {
    GameEngine game;
    nauro::bench::BattleScene scene;
    if (const std::string error = nauro::bench::BuildBattle(game, scene); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    const int healthBefore = scene.ghost->Health();
    Measure(state, game);
    state.counters["shooting"] = scene.Firing() ? 1.0 : 0.0;
    const double seconds = (static_cast<double>(state.iterations()) + kLogFrames) * nauro::bench::kFrameStep;
    state.counters["hits/s"] = static_cast<double>(healthBefore - scene.ghost->Health()) / seconds;
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond);

void RunStress(benchmark::State& state, const nauro::bench::StressOptions& options) {
    GameEngine game;
    nauro::bench::StressScene scene;
    if (const std::string error = nauro::bench::BuildStress(game, options, scene); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    Measure(state, game);
    if (options.shooters) state.counters["shots"] = nauro::bench::FlyingShots();
    if (*scene.rayFrames > 0)
        state.counters["rayHits/frame"] = static_cast<double>(*scene.rayHits) / static_cast<double>(*scene.rayFrames);
}

void BM_StressFrame(benchmark::State& state) { RunStress(state, {}); }
BENCHMARK(BM_StressFrame)->Unit(benchmark::kMicrosecond);

// The same frame with every ghost a shooter running its graph, and the projectiles its pooled shots: compared
// with the frame above, whose projectiles are bare physics bodies.
void BM_StressShootersFrame(benchmark::State& state) {
    nauro::bench::StressOptions options;
    options.shooters = true;
    RunStress(state, options);
}
BENCHMARK(BM_StressShootersFrame)->Unit(benchmark::kMicrosecond);

// Idle ghosts only (animated and tweened, no projectiles or rays): 1,000 should cost about ten times 100.
void BM_GhostsFrame(benchmark::State& state) { RunStress(state, {static_cast<int>(state.range(0)), 0, 0}); }
BENCHMARK(BM_GhostsFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
