// "Episode Puzzle Chess" from the game scene back to the menu, played by the autopilot through the program's own
// runner: the floor is scanned, the demonstration watched, and the pieces tapped until the game reaches check-mate,
// learning from each red flash; the prize plays and the puzzle ends its part.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "RunCapture.h"
#include "app/Runner.h"

namespace {

class ChessPlaythrough : public ::testing::Test {
protected:
    void SetUp() override {
        saveDir = std::filesystem::path(::testing::TempDir()) / "nauro-playthrough-chess";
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
        return nauro::test::RunCapturingCourse(options, course);
    }

    std::filesystem::path saveDir;
    std::string course;
};

TEST_F(ChessPlaythrough, TheChessEpisodeIsSolvedThroughTapsAndEndsBackInTheMenu) {
    const app::RunResult result = Play("Episode Puzzle Chess");
    ASSERT_TRUE(result.sceneLoaded);
    EXPECT_TRUE(result.episodeCompleted) << course;
    EXPECT_EQ(result.course.puzzlesSolved, 1);
    EXPECT_EQ(result.course.battlesWon, 0);
    EXPECT_GE(result.course.piecesTapped, 3);
    // The scan, then the puzzle; the winning game taps the three pieces in the board's order, then the prize.
    const std::string winning = "chess piece tapped: WhiteKnight\n";
    size_t at = course.find("Part 2/2: Puzzle");
    ASSERT_NE(course.find("Part 1/2: Scanning"), std::string::npos) << course;
    ASSERT_NE(at, std::string::npos) << course;
    const size_t lastKnight = course.rfind(winning);
    ASSERT_NE(lastKnight, std::string::npos) << course;
    at = lastKnight;
    for (const char* line :
         {"chess piece tapped: WhiteRook", "chess piece tapped: WhiteQueen", "Part 1/1: Menu", "puzzle solved"}) {
        const size_t found = course.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << course;
        at = found;
    }
}

} // namespace
