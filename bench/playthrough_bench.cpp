// A whole headless playthrough of the first episode by the autopilot, through the program's runner: content
// loading, the scan, the story panel and the battle up to the return to the menu. Reports how many times faster
// than real time the game runs.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "engine/core/Debug.h"
#include "support/AllocCounter.h"

extern char** environ;

namespace {

// Plays the whole game once with the program itself, from a fresh save folder, as `nauroar play` runs for a
// player, and returns its peak resident memory in megabytes; -1 if it failed. A process of its own, started
// through /usr/bin/time: Linux carries the spawning process's high-water mark over into the child at exec, so a
// child spawned straight from this process (grown by the benchmarks before) would report this one's peak, while
// time's own child starts from a small process.
double ProgramPeakMegabytes(const std::filesystem::path& saveDir) {
    std::filesystem::remove_all(saveDir);
    std::filesystem::create_directories(saveDir);
    const std::filesystem::path report = saveDir.string() + ".peak";
    std::vector<std::string> args = {"/usr/bin/time",
                                     "-f",
                                     "%M",
                                     "-o",
                                     report.string(),
                                     NAURO_PROGRAM,
                                     "play",
                                     "--content",
                                     NAURO_GAME_CONTENT,
                                     "--save-dir",
                                     saveDir.string(),
                                     "--log-level",
                                     "error"};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1.0;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
    std::filesystem::remove_all(saveDir);
    double kilobytes = -1.0;
    if (std::ifstream in(report); !(in >> kilobytes)) kilobytes = -1.0;
    std::filesystem::remove(report);
    return kilobytes < 0.0 ? -1.0 : kilobytes / 1024.0;
}

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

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
// the gallery. Besides the speed it reports the peak resident memory of the program playing it.
void BM_PlaythroughWholeGame(benchmark::State& state) {
    const std::filesystem::path saveDir = std::filesystem::temp_directory_path() / "nauro-bench-whole-game";
    engine::Debug::SetPrintEnabled(false);
    double gameSeconds = 0.0, wallSeconds = 0.0, cpuSeconds = 0.0;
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
        const double cpuBefore = ProcessCpuSeconds();
        const app::RunResult result = app::Run(options);
        cpuSeconds += ProcessCpuSeconds() - cpuBefore;
        allCompleted &= result.gameCompleted && result.episodesPlayed == 7;
        gameSeconds += result.gameSeconds;
        wallSeconds += result.wallSeconds;
    }
    engine::Debug::SetPrintEnabled(true);
    std::filesystem::remove_all(saveDir);
    if (!allCompleted) state.SkipWithError("the autopilot did not play the whole game");
    const double peakMegabytes = ProgramPeakMegabytes(saveDir);
    if (peakMegabytes < 0.0) state.SkipWithError("nauroar play did not play the whole game");
    state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["x_realtime"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
    state.counters["wall_ns/game_s"] = gameSeconds > 0.0 ? wallSeconds * 1e9 / gameSeconds : 0.0;
    // The goal's figure: CPU time, which a machine busy with other work does not inflate as it does wall time.
    state.counters["cpu_ns/game_s"] = gameSeconds > 0.0 ? cpuSeconds * 1e9 / gameSeconds : 0.0;
    state.counters["peak_MB"] = peakMegabytes;
}
BENCHMARK(BM_PlaythroughWholeGame)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
