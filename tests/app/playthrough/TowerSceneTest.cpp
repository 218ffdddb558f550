// The tower puzzle in the game scene, solved by the autopilot through input alone: it sweeps the floor, steps
// back, taps each dial until its LEDs light, walks in front of the tower, presses the top button and swipes
// down for the pack; the part ends once, with the beam weapon stored as unlocked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "device/prefs/Prefs.h"
#include "engine/ar/SimulatedWorld.h"
#include "game/episodes/EpisodeManager.h"
#include "game/puzzles/Puzzle.h"
#include "game/puzzles/tower/TowerPuzzle.h"
#include "game/puzzles/tower/TowerPuzzleDial.h"
#include "game/saves/PlayerData.h"
#include "support/EngineTest.h"

namespace {

class TowerScene : public nauro::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseGameContent();
        engine::Resources::AddRoot(nauro::test::TestContentRoot() + "/GameTower");
        device::Prefs::UseInMemory();
    }
};

TEST_F(TowerScene, TheAutopilotSolvesTheTowerThroughTapsAndASwipe) {
    PlayerData::CurrentEpisodeFile("Tower Scene Test");
    std::vector<std::string> events;
    engine::Subscriptions subs;
    subs.Add(Puzzle::EventPuzzleSolved, [&] { events.push_back("solved"); });
    subs.Add(TowerPuzzleDial::EventDialUnlocked, [&](TowerPuzzleDial*, TowerPuzzleCell*) { events.push_back("dial"); });
    subs.Add(TowerPuzzle::EventPuzzleStateChanged,
             [&](TowerPuzzle::E_PUZZLE_STATE s) { events.push_back("state " + std::to_string(static_cast<int>(s))); });
    ASSERT_TRUE(SceneManager::LoadSceneNow("Main"));
    app::Autopilot pilot;
    int frames = 0;
    for (; frames < 60 * 120 && SceneManager::GetActiveScene().name != "Menu"; ++frames) {
        pilot.BeforeFrame();
        StepFrames(1);
    }
    subs.Clear();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu") << "after " << frames << " frames";
    EXPECT_TRUE(PlayerData::QuorilGunUnlocked());
    // Four dials right, the tower complete, the wall opened from in front, the pack taken, one solved event.
    EXPECT_EQ(std::count(events.begin(), events.end(), "dial"), 4);
    size_t at = 0;
    for (const char* e : {"state 1", "state 2", "state 3", "solved"}) {
        const auto found = std::find(events.begin() + static_cast<long>(at), events.end(), e);
        ASSERT_NE(found, events.end()) << "missing or out of order: " << e;
        at = static_cast<size_t>(found - events.begin());
    }
    EXPECT_EQ(std::count(events.begin(), events.end(), "solved"), 1);
    EXPECT_TRUE(log.Contains("Player in front of TowerPuzzle! Unlocking lasers!"));
    EXPECT_TRUE(log.Contains("QuorilPackRetrievedComplete()"));
}

} // namespace
