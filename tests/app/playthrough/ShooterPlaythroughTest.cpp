// "Episode 0 (Battle Testing - Agressive)" played by the autopilot through the program's own runner: the floor is
// scanned, and the shooter ghost worn down, lassoed and captured while the autopilot steps aside from its shots.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "RunCapture.h"
#include "app/Runner.h"

namespace {

class ShooterPlaythrough : public ::testing::Test {
protected:
    void SetUp() override {
        saveDir = std::filesystem::path(::testing::TempDir()) / "nauro-playthrough-shooter";
        std::filesystem::remove_all(saveDir);
        std::filesystem::create_directories(saveDir);
    }
    void TearDown() override { std::filesystem::remove_all(saveDir); }

    std::filesystem::path saveDir;
    std::string course;
};

TEST_F(ShooterPlaythrough, TheAggressiveBattleIsWonWhileTheAutopilotSidestepsTheShots) {
    app::RunOptions options;
    options.episode = "Episode 0 (Battle Testing - Agressive)";
    options.contentDir = NAURO_GAME_CONTENT;
    options.saveDir = saveDir.string();
    options.logLevel = "error";
    const app::RunResult result = nauro::test::RunCapturingCourse(options, course);
    ASSERT_TRUE(result.sceneLoaded);
    EXPECT_TRUE(result.episodeCompleted) << result.stuckReason << "\n" << course;
    EXPECT_EQ(result.course.partsStarted, 2);
    EXPECT_EQ(result.course.captures, 1);
    EXPECT_EQ(result.course.battlesWon, 1);
    EXPECT_GE(result.course.shotsFired, 3) << "the ghost fought back";
    // Two hits would slime the screen and take the weapon away; the sidesteps keep every shot off.
    EXPECT_EQ(result.course.playerHits, 0) << course;
    size_t at = 0;
    for (const char* line : {"Part 1/2: Scanning", "Part 2/2: Battle", "GhostShooter fired", "beam hit GhostShooter",
                             "GhostShooter staggered", "GhostShooter captured", "battle won"}) {
        const size_t found = course.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << course;
        at = found;
    }
}

} // namespace
