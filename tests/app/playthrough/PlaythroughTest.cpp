// The first playable episode from the game scene back to the menu, played by the autopilot through the program's
// own runner: the floor is scanned, the story panel read, and the ghost worn down, lassoed and captured in the trap.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "RunCapture.h"
#include "app/Runner.h"
#include "device/prefs/Prefs.h"
#include "device/settings/Settings.h"
#include "engine/core/Engine.h"
#include "game/episodes/EpisodeManager.h"
#include "game/saves/PlayerData.h"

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

    app::RunResult Play(const std::string& episode, int64_t frames = -1) {
        app::RunOptions options;
        options.episode = episode;
        options.frames = frames;
        if (!contentOverride.empty()) options.contentDir = contentOverride;
        if (!saveDirOverride.empty()) options.saveDir = saveDirOverride;
        if (contentOverride.empty()) options.contentDir = NAURO_GAME_CONTENT;
        if (saveDirOverride.empty()) options.saveDir = saveDir.string();
        options.logLevel = "error";
        return nauro::test::RunCapturingCourse(options, course);
    }

    std::filesystem::path saveDir;
    std::string saveDirOverride;
    std::string contentOverride;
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

// The verdict counts what this run did. An episode without a battle stores no progress, so it is complete when this
// run reached its end; a win left in the save by an earlier run plays no part in that.
TEST_F(Playthrough, AnEpisodeWithoutABattleCompletesByItsOwnEndNotByEarlierProgress) {
    ASSERT_TRUE(device::Prefs::Open(saveDir / "prefs.db"));
    PlayerData::PlayerEpisodeProgress(1);
    device::Prefs::Close();
    const app::RunResult cut = Play("Tutorial Dummy Test", 30);
    ASSERT_TRUE(cut.sceneLoaded);
    EXPECT_FALSE(cut.course.lastPartStarted);
    EXPECT_FALSE(cut.episodeCompleted) << "the earlier win does not complete a run that never reached the end";
    const app::RunResult result = Play("Tutorial Dummy Test");
    EXPECT_TRUE(result.course.lastPartStarted) << course;
    EXPECT_EQ(result.course.progressWrites, 0);
    EXPECT_TRUE(result.episodeCompleted) << result.stuckReason;
}

TEST_F(Playthrough, ARunThatRunsOutOfFramesSaysWhereItStoodAndWhatItWaitedFor) {
    const app::RunResult result = Play("Episode 0 (Battle Testing)", 30);
    ASSERT_TRUE(result.sceneLoaded);
    EXPECT_FALSE(result.episodeCompleted);
    EXPECT_NE(result.stuckReason.find("in part 1/3 (Scanning) since "), std::string::npos) << result.stuckReason;
    EXPECT_NE(result.stuckReason.find("waiting for the play area"), std::string::npos) << result.stuckReason;
}

TEST_F(Playthrough, AnUnwritableSaveFolderIsReportedAndAMissingContentFolderToo) {
    const std::filesystem::path notAFolder = saveDir / "file";
    std::ofstream(notAFolder) << "x";
    saveDirOverride = (notAFolder / "saves").string();
    const app::RunResult unsaved = Play("Episode 0 (Battle Testing)", 10);
    EXPECT_FALSE(unsaved.saveWritable);

    saveDirOverride.clear();
    app::RunOptions options;
    options.episode = "Episode 0 (Battle Testing)";
    options.contentDir = (saveDir / "no-content").string();
    options.saveDir = saveDir.string();
    options.courseOut = nullptr;
    options.logOut = nullptr;
    const app::RunResult missing = app::Run(options);
    EXPECT_TRUE(missing.contentMissing);
    EXPECT_FALSE(missing.sceneLoaded);
    EXPECT_EQ(missing.frames, 0);
}

// The course line's game time, from its "[ 12.34 s] " stamp; -1 when the line is missing.
double StampOf(const std::string& course, const std::string& line) {
    const size_t at = course.find(line);
    if (at == std::string::npos) return -1.0;
    const size_t open = course.rfind('[', at);
    return open == std::string::npos ? -1.0 : std::stod(course.substr(open + 1));
}

// The phone call picks itself up only after 14 s: the autopilot reads it and taps its button well before.
TEST_F(Playthrough, APanelThatWaitsForAnAnswerIsAnsweredByATapOnItsButton) {
    const app::RunResult result = Play("Episode Dummy Test", 60 * 40);
    ASSERT_TRUE(result.sceneLoaded);
    const double shown = StampOf(course, "Part 6/10: Menu");
    const double next = StampOf(course, "Part 7/10: Audio");
    ASSERT_GE(shown, 0.0) << course;
    ASSERT_GE(next, 0.0) << course;
    EXPECT_LT(next - shown, 10.0) << course;
    EXPECT_GT(next - shown, 7.9) << "read first";
    EXPECT_NE(result.stuckReason.find("waiting for the puzzle to be solved"), std::string::npos) << result.stuckReason;
}

// A battle whose ghost has no template cannot run: the run gives up well before its budget and says why.
TEST_F(Playthrough, ARunStopsEarlyOnceTheGameSaysThePartCannotRun) {
    const std::filesystem::path content = saveDir / "content";
    std::filesystem::copy(NAURO_GAME_CONTENT, content, std::filesystem::copy_options::recursive);
    const std::filesystem::path episode = content / "Episodes" / "Episode 0 (Battle Testing).json";
    std::stringstream text;
    text << std::ifstream(episode).rdbuf();
    std::string json = text.str();
    const std::string ghost = "@Templates/Enemies/GhostWisp";
    ASSERT_NE(json.find(ghost), std::string::npos);
    json.replace(json.find(ghost), ghost.size(), "@Templates/Enemies/NoSuchGhost");
    std::ofstream(episode) << json;
    contentOverride = content.string();
    const app::RunResult result = Play("Episode 0 (Battle Testing)");
    ASSERT_TRUE(result.sceneLoaded);
    EXPECT_FALSE(result.episodeCompleted);
    EXPECT_LT(result.gameSeconds, 60.0) << "long before the 10-minute budget";
    EXPECT_NE(result.stuckReason.find("in part 3/3 (Battle)"), std::string::npos) << result.stuckReason;
    EXPECT_NE(result.stuckReason.find("the game logged \"ERROR: the battle part 2 has no enemy to spawn\""),
              std::string::npos)
        << result.stuckReason;
}

// A secret that happens to read like a name in the course is masked there too.
TEST_F(Playthrough, CourseLinesPassTheSecretMask) {
    device::Settings::Reset();
    device::Settings::GetSecret("COURSE_TEST_SECRET", "GhostWisp");
    const app::RunResult result = Play("Episode 0 (Battle Testing)", 60 * 40);
    device::Settings::Reset();
    ASSERT_TRUE(result.sceneLoaded);
    EXPECT_NE(course.find("beam hit ***"), std::string::npos) << course;
    EXPECT_EQ(course.find("GhostWisp"), std::string::npos) << course;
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
