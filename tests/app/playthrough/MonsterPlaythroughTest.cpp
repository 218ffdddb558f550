// The single-ghost episodes, one per ghost kind, each won by the autopilot through its input alone: the floor
// scanned, then the battle against that ghost, with the course of the battle printed as it happened.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RunCapture.h"
#include "app/Runner.h"

namespace {

// Runs one scan-and-battle episode per ghost and checks both the run's totals and the order of
// events in its printed course. The table at the end supplies the episode, the ghost's name as the
// course prints it, and whether the battle ends in a capture. That last flag decides which lines
// the course must contain.
struct MonsterEpisode {
    const char* episode;
    const char* ghost;
    // When false, the three capture lines are simply not required; their absence is not checked.
    bool captured; // staggered, lassoed and trapped, rather than worn down to its death
};

void PrintTo(const MonsterEpisode& e, std::ostream* os) { *os << e.episode; }

class MonsterPlaythrough : public ::testing::TestWithParam<MonsterEpisode> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so a member initializer may
    // already read it. The ghost's name gives each case a folder of its own.
    nauro::test::ScratchSaveFolder saveDir{std::string("monster-") + GetParam().ghost};
};

TEST_P(MonsterPlaythrough, TheAutopilotWinsTheBattleInOneToThreeMinutes) {
    const MonsterEpisode& e = GetParam();
    const app::RunOptions options = nauro::test::QuietRun(e.episode, saveDir.Path());
    std::string course;
    const app::RunResult result = nauro::test::RunCapturingCourse(options, course);
    ASSERT_TRUE(result.sceneLoaded);
    EXPECT_TRUE(result.episodeCompleted) << result.stuckReason << "\n" << course;
    EXPECT_EQ(result.course.partsStarted, 2);
    EXPECT_EQ(result.course.battlesWon, 1);
    EXPECT_GT(result.course.hits, 0);
    // One hit on the player is tolerated, a second fails the test.
    EXPECT_LE(result.course.playerHits, 1) << "what the ghost throws is stepped away from\n" << course;
    EXPECT_GE(result.gameSeconds, 60.0) << course;
    EXPECT_LE(result.gameSeconds, 180.0) << course;
    // The expected lines form an ordered list: seven for a captured ghost, four for one that is
    // worn down, such as Radio. Other lines may stand between them.
    std::vector<std::string> lines = {"Part 1/2: Scanning", "Part 2/2: Battle", std::string("beam hit ") + e.ghost};
    if (e.captured)
        for (const std::string& line :
             {std::string(e.ghost) + " staggered", std::string("ghost lassoed"), std::string(e.ghost) + " captured"})
            lines.push_back(line);
    lines.push_back("battle won");
    size_t at = 0;
    for (const std::string& line : lines) {
        // Each search starts where the previous line was found, so a line that occurs only earlier
        // in the course counts as missing.
        const size_t found = course.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << course;
        at = found;
    }
}

// The ghost field serves three times: in the expected course lines, in the save folder's name and
// as the test's name. It must therefore match the printed name, be unique in this table and hold
// only characters a test name allows, which is why the Mini-Glorbs episode uses Glorb.
INSTANTIATE_TEST_SUITE_P(Ghosts, MonsterPlaythrough,
                         ::testing::Values(MonsterEpisode{"Episode Monster Gnarlhound", "Gnarlhound", true},
                                           MonsterEpisode{"Episode Monster Gulpor", "Gulpor", true},
                                           MonsterEpisode{"Episode Monster Radio", "Radio", false},
                                           MonsterEpisode{"Episode Monster Sentinel", "Sentinel", true},
                                           MonsterEpisode{"Episode Monster Orbisk", "Orbisk", true},
                                           MonsterEpisode{"Episode Monster Mini-Glorbs", "Glorb", true},
                                           MonsterEpisode{"Episode Monster Miner", "Miner", true}),
                         [](const ::testing::TestParamInfo<MonsterEpisode>& info) { return info.param.ghost; });

} // namespace
