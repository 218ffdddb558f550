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

TEST_F(Playthrough, AnUnknownEpisodeIsAnErrorAndNotACompletion) {
    const app::RunResult result = Play("Episode 99");
    EXPECT_FALSE(result.sceneLoaded);
    EXPECT_FALSE(result.episodeCompleted);
    EXPECT_EQ(result.frames, 0);
}

} // namespace
