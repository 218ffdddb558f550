// The episode flow driven frame by frame over real scene objects: pooling, each part kind, the two waits,
// sub-episodes, won battles, the try-again restart and the way back to the menu.
#include <string>
#include <vector>

#include "engine/net/Network.h"
#include "game/ar/ArGameTest.h"
#include "game/behaviours/EnemyBehaviour.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyManager.h"
#include "game/episodes/EpisodeManager.h"
#include "game/episodes/Episodes.h"
#include "game/framework/GameManager.h"
#include "game/framework/MessageSystem.h"
#include "game/framework/SystemManager.h"
#include "game/media/AudioManager.h"
#include "game/media/VideoManager.h"
#include "game/player/Player.h"
#include "game/puzzles/Puzzle.h"
#include "game/saves/PlayerData.h"
#include "game/ui/BasePanel.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/GameoverPanel.h"

namespace nauro::test {
namespace {

using PartType = EpisodePart::PartType;

// Assembles the managers an episode needs, starts an episode by name and pushes it along by
// placing the floor's centre, moving the player, closing panels and killing enemies. Every
// announcement lands in one `events` list in the order raised, so a test can compare the sequence
// across different events, and the bottom message is kept apart as its latest value. `Start` must
// come after any setup that has to hold from the first frame. Waits are checked from both sides,
// just before and just after their end.
class EpisodeManagerTest : public ArGameTest {
protected:
    void SetUp() override {
        ArGameTest::SetUp();
        engine::Resources::AddRoot(TestContentRoot() + "/GameFlow");
        engine::net::Network::SetOfflineMode(true);
        BuildRig();
        GameObject::Create("SystemManager")->AddComponent<SystemManager>();
        enemies = GameObject::Create("EnemyManager")->AddComponent<EnemyManager>();
        enemies->returnToPoolDelay = 0.0f;
        canvas = GameObject::Create("Canvas")->AddComponent<CanvasManager>();
        GameObject* videoObject = GameObject::Create("Video");
        videoObject->AddComponent<engine::VideoPlayer>();
        // The object is inactive while its manager is added, so the player reference is in place
        // before the manager wakes; the audio object below follows the same order.
        videoObject->SetActive(false);
        video = videoObject->AddComponent<VideoManager>();
        video->videoPlayer = videoObject->GetComponent<engine::VideoPlayer>();
        videoObject->SetActive(true);
        GameObject* audioObject = GameObject::Create("Audio");
        audioObject->SetActive(false);
        audio = audioObject->AddComponent<AudioManager>();
        audio->audioPlayer = audioObject->AddComponent<engine::AudioSource>();
        audioObject->SetActive(true);
        player = GameObject::Create("Player")->AddComponent<Player>();
        catalogue.name = "Episodes";

        // Entries read "started index kind", with the kind as its enum number. In the expectations
        // below 0 is a video, 1 a puzzle, 2 a battle and 3 a panel.
        subs.Add(EpisodeManager::EventStartedEpisodePart, [this](int i, PartType t) {
            events.push_back("started " + std::to_string(i) + " " + std::to_string(static_cast<int>(t)));
        });
        subs.Add(EpisodeManager::EventDefaultMusicUpdated,
                 [this](const SerializedPartMusic&, const SerializedGenericMusic&) { events.push_back("music"); });
        subs.Add(EpisodeManager::EventSubEpisodeEnded,
                 [this](EpisodeStructure* e) { events.push_back("subEnded " + e->name); });
        subs.Add(EpisodeManager::EventEpisodeRestarted, [this] { events.push_back("restarted"); });
        subs.Add(EpisodeManager::OnTryAgain, [this](int n) { events.push_back("tryAgain " + std::to_string(n)); });
        subs.Add(EpisodeManager::OnBattleWon, [this](int n) { events.push_back("won " + std::to_string(n)); });
        subs.Add(EpisodeManager::OnGameComplete, [this] { events.push_back("gameComplete"); });
        subs.Add(EnemyManager::EventAllEnemiesKilled, [this] { events.push_back("allKilled"); });
        subs.Add(MessageSystem::EventSetScreenBottomMessage, [this](const std::string& m) { message = m; });
    }
    void TearDown() override {
        // The handlers write into this fixture, so they go before the base destroys objects whose
        // shutdown could raise events.
        subs.Clear();
        ArGameTest::TearDown();
    }

    // Stores the name, wires an inactive manager and then activates it, which loads the episode
    // and fills its pool. With `frames` at 0 the test sees the state before the first part begins.
    EpisodeManager& Start(const std::string& episodeName, int frames = 1) {
        PlayerData::CurrentEpisodeFile(episodeName);
        GameObject* go = GameObject::Create("EpisodeManager");
        go->SetActive(false);
        flow = go->AddComponent<EpisodeManager>();
        flow->allEpisodes = &catalogue;
        flow->enemyManager = enemies;
        flow->canvasManager = canvas;
        flow->infinitePlaneManager = floor;
        flow->videoManager = video;
        flow->audioManager = audio;
        go->SetActive(true);
        StepFrames(frames);
        return *flow;
    }
    void PlaceCentre(Vector3 at = Vector3(0.0f)) { floor->SetNewCenter(at); }
    void PlayerAt(float x, float z) { player->GetTransform().SetPosition(Vector3(x, 0.0f, z)); }
    bool Saw(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
    // Returning the only enemy to the pool counts as killing it, so the win is handled inside this
    // call. The assertion leaves only this helper on failure, not the calling test.
    void KillBattleEnemy() {
        ASSERT_EQ(enemies->SpawnedEnemyCount(), 1);
        enemies->ReturnEnemyToPoolImmediate(enemies->SpawnedEnemies().front().Get());
    }

    Episodes catalogue;
    EnemyManager* enemies = nullptr;
    CanvasManager* canvas = nullptr;
    VideoManager* video = nullptr;
    AudioManager* audio = nullptr;
    Player* player = nullptr;
    EpisodeManager* flow = nullptr;
    engine::Subscriptions subs;
    std::vector<std::string> events;
    std::string message;
};

TEST_F(EpisodeManagerTest, CreationPoolsOneSlotPerPartThenAnnouncesMusicAndPartZero) {
    EpisodeManager& em = Start("Flow All Kinds", 0);
    const auto& slots = em.PooledObjects();
    ASSERT_EQ(slots.size(), 6u);
    // Video, scanning and the last part need no pooled object but still take an empty slot, so a
    // slot's index is always its part's index.
    EXPECT_FALSE(slots[0]);
    EXPECT_FALSE(slots[1]);
    ASSERT_TRUE(slots[2]);
    EXPECT_NE(slots[2]->GetComponent<Puzzle>(), nullptr);
    EXPECT_FALSE(slots[2]->IsActiveSelf());
    ASSERT_TRUE(slots[3]);
    EXPECT_NE(slots[3]->GetComponent<BasePanel>(), nullptr);
    EXPECT_EQ(slots[3]->GetTransform().GetParent(), &canvas->GetTransform());
    EXPECT_FALSE(slots[3]->IsActiveSelf());
    ASSERT_TRUE(slots[4]);
    EXPECT_EQ(slots[4]->name, "FlowGhost");
    // Pooling made the enemy and returned it at once. That return raised `allKilled`, but no win
    // follows, as the manager was not yet subscribed.
    EXPECT_EQ(enemies->SpawnedEnemyCount(), 0);
    EXPECT_FALSE(slots[5]);
    // The pooled enemy's return was before the manager listened.
    EXPECT_EQ(events, std::vector<std::string>{"allKilled"});

    // Music and the first part wait for the first frame, which leaves other objects time to
    // subscribe after creation.
    StepFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"allKilled", "music", "started 0 0"}));
    EXPECT_TRUE(video->IsPlayingClip());
    EXPECT_TRUE(log.Contains("EpisodeManager.StartEpisodePart: index 0 type: Video name: Flow All Kinds"));
}

TEST_F(EpisodeManagerTest, AnUnknownEpisodeNamePlaysTheDefaultAndAnEmptyNameStoresIt) {
    auto* fallback = engine::Resources::Load<EpisodeStructure>("Episodes/Episode 4");
    struct Row {
        const char* stored;
        const char* storedAfter;
    };
    // An empty name is replaced in the stored data by the default's name, while an unknown one
    // stays stored as it was. Both play the default.
    for (const Row row : {Row{"", "Episode 4"}, Row{"No Such Episode", "No Such Episode"}}) {
        SCOPED_TRACE(row.stored);
        PlayerData::CurrentEpisodeFile(row.stored);
        GameObject* go = GameObject::Create("EpisodeManager");
        go->SetActive(false);
        flow = go->AddComponent<EpisodeManager>();
        // The default is the manager's own `episode` field, filled before activation because the
        // stored name is resolved there.
        flow->episode = fallback;
        flow->enemyManager = enemies;
        flow->canvasManager = canvas;
        go->SetActive(true);
        EXPECT_EQ(PlayerData::CurrentEpisodeFile(), row.storedAfter);
        EXPECT_EQ(flow->episode, fallback);
        // The default's parts are what is pooled and played.
        ASSERT_EQ(flow->PooledObjects().size(), fallback->EpisodeParts.size());
        EXPECT_EQ(flow->PooledObjects()[0]->name, "FlowGhost");
        // The name is read on activation, so each row needs a fresh manager, and the old one must
        // be gone before the next is made.
        engine::DestroyImmediate(go);
    }
}

TEST_F(EpisodeManagerTest, ScanningAdvancesTwoSecondsAfterTheCentreAndPuzzlesWaitForIt) {
    EpisodeManager& em = Start("Flow All Kinds");
    video->ForceVideoEnded();
    ASSERT_EQ(em.CurrentEpisodePart(), 1);
    PlaceCentre(Vector3(0.5f, 0.0f, 0.5f));
    // The two seconds count from placing the centre: at 1.9 s the scan is still current, at 2.1 s
    // the puzzle has begun.
    StepSeconds(1.9f);
    EXPECT_EQ(em.CurrentEpisodePart(), 1);
    events.clear();
    GameObject* puzzle = em.PooledObjects()[2].Get();
    // This handler is added after the fixture's, so its entry follows "started 2 1". It looks at
    // the puzzle during the announcement itself, which a check after the step could not do.
    subs.Add(EpisodeManager::EventStartedEpisodePart,
             [&](int, PartType) { events.push_back(puzzle->IsActiveSelf() ? "puzzle active" : "puzzle inactive"); });
    StepSeconds(0.2f);
    EXPECT_EQ(em.CurrentEpisodePart(), 2);
    // The centre is placed already: the pooled puzzle is out before the part is announced.
    EXPECT_EQ(events, (std::vector<std::string>{"started 2 1", "puzzle active"}));
    // The first AR part after scanning re-centres on the floor under the player.
    EXPECT_NEAR(em.GetSpawnOffset().x, floor->GetCenterPosition().x, 1e-4f);

    // A solved puzzle advances inside the call, without the delay that follows a won battle, so
    // the next panel can be checked at once.
    ASSERT_TRUE(engine::CallMethod(*puzzle->GetComponent<Puzzle>(), "PuzzleSolved"));
    EXPECT_EQ(em.CurrentEpisodePart(), 3);
    EXPECT_TRUE(em.PooledObjects()[3]->IsActiveSelf());
}

TEST_F(EpisodeManagerTest, BattleWaitsForTheSafeDistanceThenSpawnsAndAWinAdvancesAfterTheDelay) {
    EpisodeManager& em = Start("Episode 4");
    EXPECT_EQ(enemies->SpawnedEnemyCount(), 0);
    // At 0.5 m the player is too close to the centre and the battle holds back with a message. At
    // 1.6 m the distance is enough: the message is cleared and the enemy spawns.
    PlayerAt(0.5f, 0.0f);
    PlaceCentre();
    StepFrames(3);
    EXPECT_EQ(message, "Step back to start the Battle");
    EXPECT_EQ(enemies->SpawnedEnemyCount(), 0);
    PlayerAt(0.0f, 1.6f);
    StepFrames(3);
    EXPECT_EQ(message, "");
    EXPECT_EQ(enemies->SpawnedEnemyCount(), 1);

    events.clear();
    KillBattleEnemy();
    // Progress takes the episode's number, 4, while the catalogue keeps the index counted from
    // zero, 3.
    EXPECT_EQ(PlayerData::PlayerEpisodeProgress(), 4);
    EXPECT_EQ(catalogue.lastEpisodeIndexComplete, 3);
    EXPECT_EQ(events, (std::vector<std::string>{"allKilled", "won 4", "gameComplete"}));
    Time::timeScale = 0.0f; // the delay stands still while paused
    StepSeconds(10.0f);
    Time::timeScale = 1.0f;
    // The paused ten seconds add nothing, so 3.9 s and then 4.1 s of running time bracket the
    // delay of four seconds.
    StepSeconds(3.9f);
    EXPECT_EQ(em.CurrentEpisodePart(), 0);
    StepSeconds(0.2f);
    EXPECT_EQ(em.CurrentEpisodePart(), 1);
}

TEST_F(EpisodeManagerTest, AFarPlayerNeverSeesTheStepBackMessageAndTheEnemyComesAFrameAfterTheAnnouncement) {
    PlayerAt(0.0f, 3.0f);
    // No frame is stepped yet, so the centre can be placed before the battle's waits begin.
    EpisodeManager& em = Start("Episode 4", 0);
    PlaceCentre(); // before the first frame: the battle's first wait ends inside the start step
    int spawnedAtAnnouncement = -1;
    subs.Add(EpisodeManager::EventStartedEpisodePart,
             [&](int, PartType) { spawnedAtAnnouncement = enemies->SpawnedEnemyCount(); });
    StepFrames(1);
    // Listeners to the announcement cannot count on the enemy being there: even with both
    // conditions met beforehand, it spawns one frame later.
    EXPECT_EQ(spawnedAtAnnouncement, 0);
    StepFrames(1);
    EXPECT_EQ(enemies->SpawnedEnemyCount(), 1);
    EXPECT_EQ(message, "");
    EXPECT_EQ(em.CurrentEpisodePart(), 0);
}

// The safe distance comes from the part's enemy template, also for an enemy nothing has made yet.
TEST_F(EpisodeManagerTest, ABattleInASubEpisodeWaitsForTheSafeDistanceOfAnEnemyNotYetMade) {
    EpisodeManager& em = Start("Flow Tutorial");
    PlaceCentre();
    // 2.0 m is short of the 2.5 m this enemy asks for, though it would do for the enemy of
    // "Episode 4", which spawns at 1.6 m. The sub-episode's own template must therefore have been
    // read.
    PlayerAt(0.0f, 2.0f);
    em.StartSubEpisode(engine::Resources::Load<EpisodeStructure>("Episodes/Flow Sub Battle"));
    ASSERT_EQ(em.SubEpisodeDepth(), 1);
    StepFrames(3);
    EXPECT_EQ(message, "Step back to start the Battle");
    EXPECT_EQ(enemies->SpawnedEnemyCount(), 0);
    EXPECT_TRUE(log.Contains("distance required to Start Battle: 2.5"));
    PlayerAt(0.0f, 2.6f);
    StepFrames(3);
    EXPECT_EQ(message, "");
    ASSERT_EQ(enemies->SpawnedEnemyCount(), 1);
    EXPECT_EQ(enemies->SpawnedEnemies().front()->GetGameObject().name, "FlowSubGhost");
}

TEST_F(EpisodeManagerTest, TryAgainRestartsThePartInOrderWithoutRaisingProgress) {
    PlayerAt(0.0f, 3.0f);
    EpisodeManager& em = Start("Episode 4");
    PlaceCentre();
    StepFrames(3);
    ASSERT_EQ(enemies->SpawnedEnemyCount(), 1);
    events.clear();
    // The enemy is put away and `tryAgain` raised inside this call, but the part restarts only
    // some frames later.
    GameoverPanel::EventButtonTryAgainPressed.Raise();
    EXPECT_EQ(enemies->SpawnedEnemyCount(), 0);
    EXPECT_EQ(events, std::vector<std::string>{"tryAgain 4"});
    StepFrames(1);
    EXPECT_EQ(events.size(), 1u);
    StepFrames(2);
    // `allKilled` comes with no "won" after it, so clearing the battle for a restart is not taken
    // as a victory. `restarted` is last, once the part has been announced again.
    EXPECT_EQ(events, (std::vector<std::string>{"tryAgain 4", "allKilled", "music", "started 0 2", "restarted"}));
    EXPECT_EQ(PlayerData::PlayerEpisodeProgress(), 0);
    EXPECT_EQ(em.PooledObjects()[0]->name, "FlowGhost");
    // The centre is still placed and the player still stands at 3 m, so the repeated waits pass
    // without any new input.
    StepFrames(2);
    EXPECT_EQ(enemies->SpawnedEnemyCount(), 1); // the battle's waits ran again
}

TEST_F(EpisodeManagerTest, ASubEpisodeFromAPuzzleMakesFreshPanelsAndReturnsToTheUnchangedPuzzle) {
    EpisodeManager& em = Start("Flow All Kinds");
    video->ForceVideoEnded();
    PlaceCentre();
    // Ending the video leads to the scan, and 2.1 s with the centre placed leads on to the puzzle
    // at index 2.
    StepSeconds(2.1f);
    ASSERT_EQ(em.CurrentEpisodePart(), 2);
    auto* puzzle = em.PooledObjects()[2]->GetComponent<Puzzle>();
    // Counted before the tutorial because its panels are made when their parts start, not taken
    // from a pool: one more child after the first part, two after the second.
    const size_t panelsBefore = canvas->GetTransform().Children().size();
    events.clear();
    CanvasManager::EventInfoButtonPressed.Raise(); // the tutorial
    EXPECT_EQ(em.SubEpisodeDepth(), 1);
    EXPECT_EQ(canvas->GetTransform().Children().size(), panelsBefore + 1);
    // The newest panel is the last child of the canvas, which is how the tests here find the panel
    // of the running sub-episode.
    BasePanel* first = canvas->GetTransform().Children().back()->GetGameObject().GetComponent<BasePanel>();
    first->Close();
    EXPECT_EQ(canvas->GetTransform().Children().size(), panelsBefore + 2);
    canvas->GetTransform().Children().back()->GetGameObject().GetComponent<BasePanel>()->Close();
    // On return the puzzle is announced again as "started 2 1", after `subEnded` and without a
    // second "music".
    EXPECT_EQ(events, (std::vector<std::string>{"music", "started 0 3", "started 1 3", "subEnded Flow Tutorial",
                                                "started 2 1"}));
    EXPECT_EQ(em.SubEpisodeDepth(), 0);
    EXPECT_TRUE(puzzle->GetGameObject().IsActiveSelf());
    EXPECT_EQ(em.CurrentEpisodePart(), 2);
}

TEST_F(EpisodeManagerTest, ATutorialDuringTheWonBattleDelayIsNotCutShortAndThePartStillMovesOn) {
    PlayerAt(0.0f, 3.0f);
    EpisodeManager& em = Start("Episode 4");
    PlaceCentre();
    StepFrames(3);
    KillBattleEnemy();
    // One of the four seconds has passed when the tutorial opens. The five seconds inside it
    // exceed the three that remain, so a delay that kept running would have fired by then.
    StepSeconds(1.0f);
    auto* tutorial = engine::Resources::Load<EpisodeStructure>("Episodes/Flow Tutorial");
    em.StartSubEpisode(tutorial); // a how-to-play button of the pause menu
    StepSeconds(5.0f);
    EXPECT_EQ(em.SubEpisodeDepth(), 1);
    EXPECT_EQ(em.CurrentEpisodePart(), 0); // the pending advance did not skip a tutorial part
    // The first close creates the tutorial's second panel, so the same expression finds a
    // different panel in the next statement.
    canvas->GetTransform().Children().back()->GetGameObject().GetComponent<BasePanel>()->Close();
    canvas->GetTransform().Children().back()->GetGameObject().GetComponent<BasePanel>()->Close();
    ASSERT_EQ(em.SubEpisodeDepth(), 0);
    EXPECT_EQ(em.CurrentEpisodePart(), 0);
    // The delay goes on from where it stood: 1 + 2.9 = 3.9 s is too early, 1 + 3.1 = 4.1 s is past
    // the end.
    StepSeconds(2.9f);
    EXPECT_EQ(em.CurrentEpisodePart(), 0);
    StepSeconds(0.2f); // the battle's remaining three seconds
    EXPECT_EQ(em.CurrentEpisodePart(), 1);
}

TEST_F(EpisodeManagerTest, TheLastPartLeavesForTheMenuOnce) {
    PlayerAt(0.0f, 3.0f);
    EpisodeManager& em = Start("Episode 4");
    PlaceCentre();
    StepFrames(3);
    KillBattleEnemy();
    StepSeconds(4.1f);
    ASSERT_EQ(em.CurrentEpisodePart(), 1);
    // Closing the panel of the last part moves the index to 2, one past the end of this two-part
    // episode, and starts the scene change.
    em.PooledObjects()[1]->GetComponent<BasePanel>()->Close();
    EXPECT_TRUE(log.Contains("Episode finished!"));
    EXPECT_TRUE(em.SceneChanging());
    BasePanel::EventPanelClosed.Raise(); // a late part end during the transition
    // The index is still 2 and not 3: part ends are ignored once the scene is changing, so the
    // episode cannot finish twice.
    EXPECT_EQ(em.CurrentEpisodePart(), 2);
}

TEST_F(EpisodeManagerTest, AGhostsGraphPushesASubEpisodeAndHearsItEnd) {
    auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    gm->player = player;
    // The player starts at 3 m, far enough for the battle to spawn but outside the ghost's own
    // range, so its graph stays quiet until the later move.
    PlayerAt(0.0f, 3.0f);
    EpisodeManager& em = Start("Flow Insert Battle");
    PlaceCentre();
    StepFrames(3);
    ASSERT_EQ(enemies->SpawnedEnemyCount(), 1);
    // The pointer is used again after the sub-episode, which holds only because the same enemy
    // stays spawned meanwhile.
    Enemy* ghost = enemies->SpawnedEnemies().front().Get();
    events.clear();

    PlayerAt(0.0f, 1.8f); // within the ghost's 2 m
    StepFrames(2);
    EXPECT_EQ(em.SubEpisodeDepth(), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"music", "started 0 3"}));
    canvas->GetTransform().Children().back()->GetGameObject().GetComponent<BasePanel>()->Close();
    canvas->GetTransform().Children().back()->GetGameObject().GetComponent<BasePanel>()->Close();
    EXPECT_EQ(em.SubEpisodeDepth(), 0);
    EXPECT_EQ(em.CurrentEpisodePart(), 0) << "the battle is restored, not restarted";
    EXPECT_TRUE(Saw("subEnded Flow Tutorial"));
    // The battle is announced again on return, yet the enemy count stays at 1: the announcement
    // alone does not mean a new spawn.
    EXPECT_EQ(events.back(), "started 0 2");
    EXPECT_EQ(enemies->SpawnedEnemyCount(), 1);
    // The ghost's graph needs one more frame to act on the end of the sub-episode and set its
    // variable. The player is still within range then, so a graph that pushed again would show up
    // in the depth.
    StepFrames(1);
    ASSERT_TRUE(ghost->GetCustomVar("insertSeen").has_value()) << "SUBEPISODE_ENDED reached the ghost's graph";
    EXPECT_EQ(*ghost->GetCustomVar("insertSeen"), CustomVar(true));
    EXPECT_EQ(em.SubEpisodeDepth(), 0) << "the approach node pushed it once";
}

} // namespace
} // namespace nauro::test
