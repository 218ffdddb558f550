// A whole headless playthrough of the first episode by the autopilot, through the program's runner: content
// loading, the scan, the story panel and the battle up to the return to the menu. Reports how many times faster
// than real time the game runs.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "app/Runner.h"
#include "engine/core/Debug.h"
#include "support/AllocCounter.h"

namespace {

void BM_PlaythroughBattleTesting(benchmark::State& state) {
    const std::filesystem::path saveDir = std::filesystem::temp_directory_path() / "nauro-bench-playthrough";
    engine::Debug::SetPrintEnabled(false);
    double gameSeconds = 0.0, wallSeconds = 0.0;
    int64_t frames = 0;
    bool allCompleted = true;
    const uint64_t syncsBefore = nauro::bench::SyncCount();
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(saveDir);
        std::filesystem::create_directories(saveDir);
        state.ResumeTiming();
        app::RunOptions options;
        options.episode = "Episode 0 (Battle Testing)";
        options.contentDir = NAURO_GAME_CONTENT;
        options.saveDir = saveDir.string();
        options.logLevel = "error";
        options.courseOut = nullptr;
        const app::RunResult result = app::Run(options);
        allCompleted &= result.episodeCompleted;
        gameSeconds += result.gameSeconds;
        wallSeconds += result.wallSeconds;
        frames += result.frames;
    }
    engine::Debug::SetPrintEnabled(true);
    std::filesystem::remove_all(saveDir);
    if (!allCompleted) state.SkipWithError("the autopilot did not complete the episode");
    const double runs = static_cast<double>(state.iterations());
    state.counters["syncs/run"] = static_cast<double>(nauro::bench::SyncCount() - syncsBefore) / runs;
    state.counters["game_s"] = gameSeconds / runs;
    state.counters["frames"] = static_cast<double>(frames) / runs;
    state.counters["x_realtime"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
    state.counters["us/frame"] = frames > 0 ? wallSeconds * 1e6 / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_PlaythroughBattleTesting)->Unit(benchmark::kMillisecond)->Iterations(5);

// The whole game as a new player plays it: the intro, the menu, "Episode 1" to "Episode 7" from their cards and
// the gallery. Besides the speed it reports the process's peak resident memory.
void BM_PlaythroughWholeGame(benchmark::State& state) {
    const std::filesystem::path saveDir = std::filesystem::temp_directory_path() / "nauro-bench-whole-game";
    engine::Debug::SetPrintEnabled(false);
    double gameSeconds = 0.0, wallSeconds = 0.0;
    bool allCompleted = true;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(saveDir);
        std::filesystem::create_directories(saveDir);
        state.ResumeTiming();
        app::RunOptions options;
        options.contentDir = NAURO_GAME_CONTENT;
        options.saveDir = saveDir.string();
        options.logLevel = "error";
        options.courseOut = nullptr;
        options.logOut = nullptr;
        const app::RunResult result = app::Run(options);
        allCompleted &= result.gameCompleted && result.episodesPlayed == 7;
        gameSeconds += result.gameSeconds;
        wallSeconds += result.wallSeconds;
    }
    engine::Debug::SetPrintEnabled(true);
    std::filesystem::remove_all(saveDir);
    if (!allCompleted) state.SkipWithError("the autopilot did not play the whole game");
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["x_realtime"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
    state.counters["wall_ns/game_s"] = gameSeconds > 0.0 ? wallSeconds * 1e9 / gameSeconds : 0.0;
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in kilobytes
}
BENCHMARK(BM_PlaythroughWholeGame)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
