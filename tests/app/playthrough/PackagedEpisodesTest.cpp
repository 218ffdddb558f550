// The packaged episodes: each played on its own by the autopilot from an empty save folder, the whole game in
// one run, and the same seed giving the same course.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "RunCapture.h"
#include "app/Runner.h"

namespace {

// Plays the packaged episodes through the runner in three ways: singly, as one continuous game,
// and repeatedly under chosen seeds. All of them start from the same quiet options and a save
// folder named after the test. The seed comparison empties that folder between runs, so that
// stored progress cannot influence the next course.
class PackagedEpisodes : public ::testing::Test {
protected:
    app::RunOptions Options() const {
        app::RunOptions options = nauro::test::QuietRun("", saveDir.Path());
        options.logOut = nullptr;
        return options;
    }
    // Splitting the course lets a failed comparison show the differing lines instead of two long
    // strings. An empty course gives an empty list.
    static std::vector<std::string> CourseLines(const std::string& course) {
        std::vector<std::string> lines;
        std::istringstream in(course);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    nauro::test::ScratchSaveFolder saveDir{"packaged-" + nauro::test::CurrentTestName()};
};

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class EachPackagedEpisode : public PackagedEpisodes, public ::testing::WithParamInterface<const char*> {};

TEST_P(EachPackagedEpisode, IsWonByTheAutopilotFromAnEmptySaveFolder) {
    app::RunOptions options = Options();
    options.episode = GetParam();
    std::string course;
    const app::RunResult result = nauro::test::RunCapturingCourse(options, course);
    EXPECT_TRUE(result.episodeCompleted) << result.stuckReason << "\n" << course;
    EXPECT_EQ(result.course.battlesWon, 1) << course;
}

INSTANTIATE_TEST_SUITE_P(Episodes, EachPackagedEpisode,
                         ::testing::Values("Episode 1", "Episode 2", "Episode 3", "Episode 4", "Episode 5", "Episode 6",
                                           "Episode 7"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // "Episode " is eight characters long, so substr(8) keeps the number
                             // and "Episode 3" becomes Episode3, without the space a test name may
                             // not contain.
                             return "Episode" + std::string(info.param).substr(8);
                         });

TEST_F(PackagedEpisodes, TheWholeGameIsPlayedInOrderFromAFreshSaveFolder) {
    std::string course;
    // The options keep the empty episode name here, and the run goes through the whole game
    // instead of one chosen episode.
    const app::RunResult result = nauro::test::RunCapturingCourse(Options(), course);
    EXPECT_TRUE(result.gameCompleted) << course;
    EXPECT_EQ(result.episodesPlayed, 7) << course;
    EXPECT_EQ(result.course.battlesWon, 7) << course;
    // Looking for each progress value from 1 to 7 shows which episode failed to count, which the
    // totals above would not tell.
    for (int i = 1; i <= 7; ++i)
        EXPECT_NE(course.find("Back in the menu: progress " + std::to_string(i) + " of 7"), std::string::npos)
            << "episode " << i << "\n"
            << course;
    EXPECT_EQ(result.menuPagesOnArrival.back(), "gallery");
}

TEST_F(PackagedEpisodes, OneSeedGivesOneCourseAndAnotherSeedAnother) {
    app::RunOptions options = Options();
    options.episode = "Episode 3"; // its ghost draws its orbit's direction
    options.seed = 777;
    std::string first, second;
    nauro::test::RunCapturingCourse(options, first);
    // The first run leaves its save behind; without emptying the folder the second would not start
    // from the same state.
    saveDir.Empty();
    nauro::test::RunCapturingCourse(options, second);
    EXPECT_EQ(CourseLines(first), CourseLines(second));
    // Two empty courses would also compare equal, so this makes sure the match above was between
    // real output.
    ASSERT_FALSE(first.empty());

    saveDir.Empty();
    // Only the seed differs from the first run, so a changed course can be put down to it.
    options.seed = 778;
    std::string other;
    nauro::test::RunCapturingCourse(options, other);
    EXPECT_NE(CourseLines(first), CourseLines(other)) << "the ghost's random choices follow the seed";
}

} // namespace
