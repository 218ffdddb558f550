// "Episode Puzzle Statue" from the game scene back to the menu, played by the autopilot through the program's
// own runner: the floor is scanned, the statue rises, the call plays, the goggles go on, the good pieces are
// tapped home, and the player walks to the spot from which the statue reads right; the prize plays and the
// statue's exit ends the part.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "RunCapture.h"
#include "app/Runner.h"

namespace {

TEST(StatuePlaythrough, TheStatueEpisodeIsSolvedFromTheViewpointAndEndsBackInTheMenu) {
    const auto saveDir = std::filesystem::path(::testing::TempDir()) / "nauro-playthrough-statue";
    std::filesystem::remove_all(saveDir);
    std::filesystem::create_directories(saveDir);
    app::RunOptions options;
    options.episode = "Episode Puzzle Statue";
    options.contentDir = NAURO_GAME_CONTENT;
    options.saveDir = saveDir.string();
    options.logLevel = "error";
    std::string course;
    const app::RunResult result = nauro::test::RunCapturingCourse(options, course);
    std::filesystem::remove_all(saveDir);
    ASSERT_TRUE(result.sceneLoaded);
    EXPECT_TRUE(result.episodeCompleted) << course;
    EXPECT_EQ(result.course.puzzlesSolved, 1);
    size_t at = 0;
    for (const char* line :
         {"Part 1/2: Scanning", "Part 2/2: Puzzle", "Part 1/1: Menu", "Part 1/1: Menu", "puzzle solved"}) {
        const size_t found = course.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << course;
        at = found + 1;
    }
}

} // namespace
