// Every battle episode won by the autopilot whatever the run's seed draws (the ghosts' orbits, dodges and shots):
// the held ghost reaches the trap before the weapon overheats, so the lasso is seldom lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "RunCapture.h"
#include "app/Runner.h"

namespace {

// Plays seven battle episodes with seeds 1 to 12, which makes 84 separate tests. Each pair of
// episode and seed becomes one full autopilot run on its own save folder, and its printed course
// is then searched for lost lassoes. A run passes when the episode completes with one battle won
// and few enough releases.
struct SeededBattle {
    std::string episode;
    uint32_t seed;
};

// GoogleTest finds this overload by argument lookup and uses it to show the parameter in readable
// form when a test fails.
void PrintTo(const SeededBattle& b, std::ostream* os) { *os << b.episode << " seed " << b.seed; }

// The limit is inclusive: a run with three releases still passes, a fourth fails it.
constexpr int kMaxLassoReleases = 3;

// Counts matches that do not overlap, because each search resumes after the end of the last match.
// The searched text must not be empty, or the position would never advance and the loop would not
// end.
int CountOf(const std::string& text, const std::string& line) {
    int n = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size()))
        ++n;
    return n;
}

std::vector<SeededBattle> Battles() {
    std::vector<SeededBattle> out;
    for (const char* episode : {"Episode 0 (Battle Testing)", "Episode 1", "Episode 3", "Episode Monster Gnarlhound",
                                "Episode Monster Gulpor", "Episode Monster Radio", "Episode Monster Sentinel"})
        for (uint32_t seed = 1; seed <= 12; ++seed)
            out.push_back({episode, seed});
    return out;
}

class BattleSeeds : public ::testing::TestWithParam<SeededBattle> {
protected:
    nauro::test::ScratchSaveFolder saveDir{"battle-" + nauro::test::CurrentTestName()};
};

TEST_P(BattleSeeds, TheAutopilotWinsWithFewLassoReleases) {
    const SeededBattle& b = GetParam();
    app::RunOptions options = nauro::test::QuietRun(b.episode, saveDir.Path());
    options.seed = b.seed;
    std::string course;
    const app::RunResult result = nauro::test::RunCapturingCourse(options, course);
    ASSERT_TRUE(result.sceneLoaded);
    EXPECT_TRUE(result.episodeCompleted) << result.stuckReason << "\n" << course;
    EXPECT_EQ(result.course.battlesWon, 1) << course;
    EXPECT_LE(CountOf(course, "lasso released"), kMaxLassoReleases) << course;
}

// Test names may hold only letters, digits and underscores, so spaces and brackets are dropped:
// "Episode 0 (Battle Testing)" with seed 1 becomes Episode0BattleTesting_Seed1. The seed keeps the
// names of one episode's twelve runs distinct.
INSTANTIATE_TEST_SUITE_P(Episodes, BattleSeeds, ::testing::ValuesIn(Battles()),
                         [](const ::testing::TestParamInfo<SeededBattle>& info) {
                             std::string name;
                             for (const char c : info.param.episode)
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name + "_Seed" + std::to_string(info.param.seed);
                         });

} // namespace
