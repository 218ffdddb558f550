// The first playable episode from the game scene back to the menu, played by the autopilot through the program's
// own runner: the floor is scanned, the story panel read, and the ghost worn down, lassoed and captured in the trap.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/Runner.h"
#include "device/prefs/Prefs.h"
#include "engine/core/Engine.h"
#include "game/episodes/EpisodeManager.h"
#include "game/saves/PlayerData.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class Playthrough : public ::testing::Test {
protected:
    void SetUp() override {
        saveDir = std::filesystem::path(::testing::TempDir()) /
                  ("nauro-playthrough-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(saveDir);
        std::filesystem::create_directories(saveDir);
    }
    void TearDown() override { std::filesystem::remove_all(saveDir); }

    app::RunResult Play(const std::string& episode) {
        app::RunOptions options;
        options.episode = episode;
        options.contentDir = NAURO_GAME_CONTENT;
        options.saveDir = saveDir.string();
        options.logLevel = "error";
        std::FILE* out = std::tmpfile();
        options.courseOut = out;
        const app::RunResult result = app::Run(options);
        std::rewind(out);
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0)
            course.append(buffer, n);
        std::fclose(out);
        return result;
    }

    std::filesystem::path saveDir;
    std::string course;
};

TEST_F(Playthrough, BattleTestingEpisodeIsPlayedToTheEndAndItsProgressStored) {
    const app::RunResult result = Play("Episode 0 (Battle Testing)");
    ASSERT_TRUE(result.sceneLoaded);
    EXPECT_TRUE(result.episodeCompleted) << course;
    EXPECT_EQ(result.course.partsStarted, 3);
    EXPECT_GT(result.course.hits, 0);
    EXPECT_EQ(result.course.damageDealt, result.course.hits); // one damage a hit with the default tuning
    EXPECT_GE(result.course.lassoes, 1);
    EXPECT_EQ(result.course.captures, 1);
    EXPECT_EQ(result.course.battlesWon, 1);
    EXPECT_EQ(result.course.playerHits, 0) << "the ghost never reaches a player who keeps his distance";
    // Printed in the order it happened.
    size_t at = 0;
    for (const char* line :
         {"Part 1/3: Scanning", "Part 2/3: Menu", "Part 3/3: Battle", "beam hit GhostWisp", "GhostWisp staggered",
          "ghost lassoed", "trap placed", "GhostWisp held over the trap", "GhostWisp captured", "battle won"}) {
        const size_t found = course.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << course;
        at = found;
    }
    // The progress outlives the run.
    ASSERT_TRUE(device::Prefs::Open(saveDir / "prefs.db"));
    EXPECT_EQ(PlayerData::PlayerEpisodeProgress(), 1);
    device::Prefs::Close();
}

// Sends a signal to its own process when the next frame begins (or after a number of frames).
struct SignalAtFrameStart : engine::EngineSystem {
    static inline int signal = 0;
    static inline int framesLeft = -1;
    void OnInput() override {
        if (framesLeft > 0 && --framesLeft == 0) raise(signal);
    }
};

// The phone's system ends the game without warning right after the battle is won: the progress is stored all
// the same, because the store commits at the end of the frame that wrote it.
TEST_F(Playthrough, ProgressSurvivesAKillRightAfterTheEpisodeIsWon) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::Subscriptions subs;
        subs.Add(EpisodeManager::OnBattleWon, [](int) {
            SignalAtFrameStart::signal = SIGKILL;
            SignalAtFrameStart::framesLeft = 1;
            engine::Engine::Current().GetSystem<SignalAtFrameStart>();
        });
        app::RunOptions options;
        options.episode = "Episode 0 (Battle Testing)";
        options.contentDir = NAURO_GAME_CONTENT;
        options.saveDir = saveDir.string();
        options.logLevel = "error";
        options.courseOut = nullptr;
        app::Run(options);
        _exit(3); // the kill never came
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    ASSERT_TRUE(device::Prefs::Open(saveDir / "prefs.db"));
    EXPECT_EQ(PlayerData::PlayerEpisodeProgress(), 1);
    device::Prefs::Close();
}

// SIGINT and SIGTERM end the run after the frame they arrive in: the store is closed and the run reports why.
TEST_F(Playthrough, TerminationSignalsEndTheRunCleanly) {
    for (const int sig : {SIGINT, SIGTERM}) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            dup2(fds[1], STDOUT_FILENO);
            setvbuf(stdout, nullptr, _IOLBF, 0);
            app::RunOptions options;
            options.scene = "Demo";
            options.frames = 100000000;
            options.contentDir = NAURO_GAME_CONTENT;
            options.saveDir = saveDir.string();
            options.logLevel = "log";
            options.courseOut = nullptr;
            const app::RunResult result = app::Run(options);
            if (result.stopSignal != sig) _exit(10);
            if (result.frames >= options.frames) _exit(11);
            // Closed: the WAL was folded into the store and removed.
            if (std::filesystem::exists(saveDir / "prefs.db-wal")) _exit(12);
            _exit(0);
        }
        close(fds[1]);
        // The signal comes once the frame loop is running (its first heartbeat).
        std::string seen;
        char c = 0;
        while (seen.find("The frame loop is running") == std::string::npos && read(fds[0], &c, 1) == 1)
            seen += c;
        kill(child, sig);
        int status = 0;
        waitpid(child, &status, 0);
        close(fds[0]);
        EXPECT_TRUE(WIFEXITED(status)) << "ended by the signal instead of cleanly: " << status;
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0) << sig;
        }
    }
}

TEST_F(Playthrough, AnUnknownEpisodeIsAnErrorAndNotACompletion) {
    const app::RunResult result = Play("Episode 99");
    EXPECT_FALSE(result.sceneLoaded);
    EXPECT_FALSE(result.episodeCompleted);
    EXPECT_EQ(result.frames, 0);
}

} // namespace
