// The whole "Episode Dummy Test" from the gameplay scene back to the menu, headless, with a scripted player:
// videos and audio run out or are skipped, the floor is swept, the panel is answered, the player steps back
// for the puzzle and the battle, and the battle is ended through the enemy manager.
#include <string>
#include <vector>

#include "device/prefs/Prefs.h"
#include "engine/ar/SimulatedWorld.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Rotation.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyManager.h"
#include "game/episodes/EpisodeManager.h"
#include "game/media/AudioManager.h"
#include "game/media/VideoManager.h"
#include "game/puzzles/Puzzle.h"
#include "game/saves/PlayerData.h"
#include "game/ui/BasePanel.h"
#include "support/EngineTest.h"

namespace {

using PartType = EpisodePart::PartType;

// Plays a complete episode by reacting to whichever part was announced last. A subscription
// appends each announcement to `started`, and the loop steps one frame, reads the newest entry and
// performs what a player would do for that kind of part. The camera is scripted, while panels,
// puzzles and battles are finished by direct calls. The loop ends when the menu scene becomes
// active, and the recorded indexes then prove the order.
class EpisodeFlowTest : public nauro::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseGameContent();
        // Progress is kept in memory, so the value checked at the end does not depend on what the
        // machine had stored.
        device::Prefs::UseInMemory();
        engine::ar::RoomDescription room;
        room.floor.size = {4.0f, 5.0f};
        room.floor.height = -1.4f;
        engine::ar::SimulatedWorld::Current().SetRoom(room);
        subs.Add(EpisodeManager::EventStartedEpisodePart, [this](int i, PartType t) { started.emplace_back(i, t); });
    }
    void TearDown() override {
        // The handler captures this fixture, so it is removed before the base tears the world
        // down.
        subs.Clear();
        EngineTest::TearDown();
    }
    engine::ScriptedInput& Script() { return engine::Input::Scripted(); }

    engine::Subscriptions subs;
    std::vector<std::pair<int, PartType>> started;
};

TEST_F(EpisodeFlowTest, TheDummyTestEpisodeRunsFromMainToMenu) {
    const Quaternion lookDown = engine::Euler(Vector3(90.0f, 0.0f, 0.0f));
    // The name has to be stored before the scene loads, because the episode manager reads it when
    // it is created.
    PlayerData::CurrentEpisodeFile("Episode Dummy Test");
    ASSERT_TRUE(SceneManager::LoadSceneNow("Main"));
    Script().SetCameraPose({0.0f, 0.0f, 0.0f}, lookDown);

    int lastHandled = -1;
    bool skippedAudio = false;
    // 5400 frames, 90 seconds at 60 frames a second: a part that never ends fails the test instead
    // of hanging it.
    const int frameLimit = 60 * 90;
    int frame = 0;
    for (; frame < frameLimit && SceneManager::GetActiveScene().name != "Menu"; ++frame) {
        StepFrames(1);
        EpisodeManager* flow = EpisodeManager::Instance.Get();
        if (!flow || started.empty()) continue;
        const auto [index, kind] = started.back();
        // True only in the first pass that sees a new entry: with three entries the newest index
        // is 2 while `lastHandled` is still 1. Without it, scripted moves would be queued again
        // every frame.
        const bool fresh = static_cast<int>(started.size()) - 1 != lastHandled;
        lastHandled = static_cast<int>(started.size()) - 1;
        if (flow->SubEpisodeDepth() > 0) continue;
        if (kind == PartType::Scanning && fresh) {
            Script().SetCameraPose({0.0f, 0.0f, -1.5f}, lookDown).MoveCamera({0.3f, 0.0f, 1.5f}, lookDown, 60);
        } else if (kind == PartType::Menu && fresh) {
            // The wait keeps the script busy for 30 frames; once it is idle, the next branch
            // closes the panel, found by the part's index in the pool.
            Script().Wait(30);
        } else if (kind == PartType::Menu && Script().IsIdle()) {
            // Answer the call: its button is bound to Close.
            if (GameObject* panel = flow->PooledObjects()[static_cast<size_t>(index)].Get();
                panel && panel->IsActiveSelf())
                panel->GetComponent<BasePanel>()->Close();
        } else if (kind == PartType::Audio && fresh && !skippedAudio) {
            // The tap is sent once in the whole run. From the next frame on, an audio part at
            // index 6 is ended by the call below, and audio at other indexes runs out by itself.
            skippedAudio = true;
            Script().Tap({540.0f, 300.0f}, 2);
        } else if (kind == PartType::Audio && skippedAudio && index == 6) {
            if (auto* audio = engine::FindObjectOfType<AudioManager>(); audio && audio->IsPlayingClip())
                engine::CallMethod(*audio, "AudioEnded"); // the skip button, shown by the tap
        } else if (kind == PartType::Puzzle && fresh) {
            // The move also gains the distance that the later battle asks for. The puzzle is
            // solved only when the 30 frames are over.
            Script().MoveCamera({0.0f, 0.0f, -2.0f}, lookDown, 30); // step back
        } else if (kind == PartType::Puzzle && Script().IsIdle()) {
            if (auto* puzzle = engine::FindObjectOfType<Puzzle>()) engine::CallMethod(*puzzle, "PuzzleSolved");
        } else if (kind == PartType::Battle) {
            auto* enemies = engine::FindObjectOfType<EnemyManager>();
            // The battle may still be waiting to spawn, hence the count check; afterwards one
            // enemy is removed per frame until the part changes.
            if (enemies && enemies->SpawnedEnemyCount() > 0)
                enemies->ReturnEnemyToPoolImmediate(enemies->SpawnedEnemies().front().Get());
        }
    }

    ASSERT_LT(frame, frameLimit) << "stopped at part " << (started.empty() ? -1 : started.back().first);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
    std::vector<int> indexes;
    for (const auto& s : started)
        indexes.push_back(s.first);
    // An exact match: a part that was skipped, restarted or announced twice would change the list.
    EXPECT_EQ(indexes, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(PlayerData::PlayerEpisodeProgress(), 1);
    EXPECT_TRUE(log.Contains("Episode finished!"));
}

} // namespace
