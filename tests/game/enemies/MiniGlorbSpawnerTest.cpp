// The horde battle's wave spawner (table waves, random waves, the living cap, difficulty stages, the end), its
// counter panel and its spawn sounds' clip choice.
#include <algorithm>
#include <map>

#include "EnemyTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/net/Network.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/behaviours/EnemyBehaviourEnemySpawner.h"
#include "game/behaviours/EnemyBehaviourIfCondition.h"
#include "game/enemies/EnemyManager.h"
#include "game/enemies/MiniGlorbSpawnSoundManager.h"
#include "game/enemies/MiniGlorbSpawnerEnemy.h"
#include "game/enemies/MiniGlorbsUIPanel.h"
#include "game/media/AudioCaller.h"
#include "game/media/AudioLinker.h"

namespace nauro::test {
namespace {

using Wave = MiniGlorbSpawnerEnemy::MiniGlorbWave;
using Type = MiniGlorbSpawnerEnemy::ESPAWN_TYPE;
using Side = MiniGlorbSpawnerEnemy::ESPAWN_DIRECTION;

// Fills one row of the spawner's table. Fields not set here, such as IsLastWave, keep their
// defaults. With waitForPrevious false a wave goes by its time; overrideWait is the number of
// living ghosts at which a waiting wave may start early.
Wave MakeWave(int n, float time, Side side, Type type, bool waitForPrevious = false, int overrideWait = 0) {
    Wave w;
    w.numEnemies = n;
    w.timeToSpawn = time;
    w.spawnDirection = side;
    w.spawnType = type;
    w.waitForPrevious = waitForPrevious;
    w.overrideWaitOnSpawnedNum = overrideWait;
    return w;
}

// Records what the spawner does through its events: the x of every spawn point, the frame of every
// spawn, the size of each finished wave and the names of fired triggers. Tests compare these lists
// with the table they filled in.
class MiniGlorbSpawnerTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        manager = MakeManager();
        subs.Add(MiniGlorbSpawnerEnemy::eventOnGlorbSpawn, [this](Vector3 p) {
            // The points lie at whole numbers, so the cast loses nothing and 12 means the third
            // point of the left list.
            points.push_back(static_cast<int>(p.x));
            // Pushed together with the point, so both lists share their indices until a test
            // clears one of them.
            spawnFrames.push_back(Time::frameCount);
        });
        subs.Add(MiniGlorbSpawnerEnemy::eventOnWaveSpawn, [this](int n) { waves.push_back(n); });
        subs.Add(Enemy::EventCustomTriggerFired, [this](std::string name) { triggers.push_back(name); });
    }
    void TearDown() override {
        // The events are static and their handlers capture this fixture, so they are unsubscribed
        // before the base class tears the engine objects down.
        subs.Clear();
        EnemyTest::TearDown();
    }
    // A point list whose entries sit at x = base + index, so a spawn point reads back as a number.
    std::vector<Ref<Transform>> Points(int base, int count) {
        std::vector<Ref<Transform>> list;
        for (int i = 0; i < count; ++i) {
            auto* go = GameObject::Create("P" + std::to_string(base + i));
            go->GetTransform().SetPosition(Vector3(static_cast<float>(base + i), 0.0f, 3.0f));
            list.emplace_back(&go->GetTransform());
        }
        return list;
    }
    // An inactive spawner; the test fills in its table, then Start activates it.
    MiniGlorbSpawnerEnemy* Make() {
        auto* go = GameObject::Create("MiniGlorbSpawner");
        // Inactive while it is assembled, so creation waits for Start and sees the finished table.
        go->SetActive(false);
        go->tag = Enemy::ENEMY_TAG;
        // Overwrites the member. A test that calls Make in a loop destroys the previous spawner
        // first.
        spawner = go->AddComponent<MiniGlorbSpawnerEnemy>();
        spawner->initHealth = 20;
        spawner->ignoreSideArrowsWarningError = true;
        // Two nodes of the same type sit on this object, so each is assigned to its field
        // explicitly: this one spawns the waves' ghosts, the second one the enemy of the end
        // cutscene.
        auto* node = go->AddComponent<EnemyBehaviourEnemySpawner>();
        node->IsRunning = false;
        node->singleEnemyToSpawn = Resources::Load<Template>("Templates/Enemies/MiniWisp");
        node->sendEventWhenChildKilled = true;
        spawner->enemyBehaviourSpawner = node;
        auto* cutscene = go->AddComponent<EnemyBehaviourEnemySpawner>();
        cutscene->IsRunning = false;
        cutscene->singleEnemyToSpawn = Resources::Load<Template>("Templates/Enemies/Wisp");
        spawner->cutsceneBehaviourSpawner = cutscene;
        trigger = go->AddComponent<EnemyBehaviourCustomTrigger>();
        trigger->IsRunning = false;
        trigger->customTrigger.triggerName = "WaveDone";
        // The tens digit tells the list and the last digit the index: 11 is the second left point,
        // 50 the first right cluster point, 73 the last clock point. Of the line lists only the
        // left one is filled here, so a LINE wave that has to spawn in a test must be on the left.
        spawner->leftSpawnPositions = Points(10, 3);
        spawner->rightSpawnPositions = Points(20, 3);
        spawner->backSpawnPositions = Points(30, 3);
        spawner->leftClusterSpawnPositions = Points(40, 2);
        spawner->rightClusterSpawnPositions = Points(50, 2);
        spawner->backClusterSpawnPositions = Points(60, 2);
        spawner->clockSpawnPositions = Points(70, 4);
        spawner->leftLineSpawnPositions = Points(80, 3);
        return spawner;
    }
    // Activation runs the spawner's creation, so table, counts and limits belong before this call.
    void Start() { spawner->GetGameObject().SetActive(true); }
    // Log lines that are exactly `text`.
    int Lines(const std::string& text) const {
        // Compares whole messages, so the trailing space in the expected wave titles matters.
        int n = 0;
        for (const engine::LogEntry& e : log.Entries())
            if (e.message == text) ++n;
        return n;
    }
    // Kills the oldest living small ghosts (spawned by the spawner's node).
    void KillGlorbs(int n) {
        for (int i = 0; i < n; ++i) {
            // Fetched again on each pass, because a kill takes the ghost out of the list and
            // another one moves to the front. An empty list ends this helper with a failure, but
            // the calling test goes on.
            const auto& list = spawner->enemyBehaviourSpawner->EnemiesSpawned();
            ASSERT_FALSE(list.empty());
            list.front()->Kill();
        }
    }

    EnemyManager* manager = nullptr;
    MiniGlorbSpawnerEnemy* spawner = nullptr;
    EnemyBehaviourCustomTrigger* trigger = nullptr;
    std::vector<int> points;
    std::vector<int64_t> spawnFrames;
    std::vector<int> waves;
    std::vector<std::string> triggers;
    Subscriptions subs;
};

TEST_F(MiniGlorbSpawnerTest, TheRandomWaveIntervalFallsWithTheShareSpawned) {
    Make();
    spawner->totalEnemies = 100;
    // A wave 1000 s away keeps the table from spawning anything while the counter is driven by
    // hand.
    spawner->miniGlorbWaves = {MakeWave(1, 1000.0f, Side::LEFT, Type::SPREAD)};
    Start();
    // The interval is 6 s times the share still to spawn, with a floor of 2 s. With 50 of 100
    // spawned it is 3 s; with 67 it would be 1.98 s and with 90 it would be 0.6 s, so both give 2
    // s.
    const std::pair<int, float> rows[] = {{0, 6.0f}, {50, 3.0f}, {67, 2.0f}, {90, 2.0f}};
    int counted = 0;
    for (const auto& [spawned, interval] : rows) {
        // The counter carries over from row to row, so each row adds only the difference: 50, then
        // 17, then 23. The null enemy raises the count without a real ghost.
        for (; counted < spawned; ++counted)
            spawner->IncreaseEnemySpawnedCounter(nullptr);
        StepFrames(1);
        EXPECT_FLOAT_EQ(spawner->currentRandomWaveDuration, interval) << spawned << " spawned";
    }
}

TEST_F(MiniGlorbSpawnerTest, ASpreadWaveWalksItsSidesPointsOnePerFrameAndAnnouncesItself) {
    Make();
    // Five ghosts on three points show the wrap-around: 10, 11, 12, then 10 and 11 again. The
    // second wave is too far off to start during the test.
    spawner->miniGlorbWaves = {MakeWave(5, 0.5f, Side::LEFT, Type::SPREAD),
                               MakeWave(1, 100.0f, Side::RIGHT, Type::LINE)};
    Start();
    StepSeconds(0.45f);
    EXPECT_TRUE(points.empty());
    // The wave event comes after the wave's last spawn, so all five points are recorded when the
    // wait ends.
    ASSERT_TRUE(StepUntil([&] { return !waves.empty(); }, 1.0f));
    EXPECT_EQ(points, (std::vector<int>{10, 11, 12, 10, 11}));
    for (size_t i = 1; i < spawnFrames.size(); ++i)
        EXPECT_EQ(spawnFrames[i], spawnFrames[i - 1] + 1);
    EXPECT_EQ(Lines("### Spawning Spreaded Glorb Wave ### "), 1);
    EXPECT_TRUE(log.Contains("Glorb Wave with 5 Enemies"));
    EXPECT_EQ(waves, (std::vector<int>{5}));
    EXPECT_EQ(spawner->CurrentSpawnedEnemies(), 5);
    EXPECT_EQ(spawner->SpawnedEnemiesCount(), 5);
    EXPECT_EQ(manager->SpawnedEnemyCount(), 5);
    // A few frames after the wave the custom trigger fires, once.
    EXPECT_TRUE(triggers.empty());
    // The trigger has not fired when the wave is announced, and by now it must be in the list
    // exactly once.
    StepFrames(4);
    EXPECT_EQ(triggers, (std::vector<std::string>{"WaveDone"}));
}

TEST_F(MiniGlorbSpawnerTest, AClockWaveOnTheLeftWalksBackwards) {
    Make();
    // Clock waves use the four points 70 to 73. The left one starts at the end and wraps from 70
    // back to 73; the back one counts upwards and wraps from 73 to 70.
    spawner->miniGlorbWaves = {MakeWave(5, 0.0f, Side::LEFT, Type::CLOCK), MakeWave(5, 0.2f, Side::BACK, Type::CLOCK),
                               MakeWave(1, 100.0f, Side::LEFT, Type::LINE)};
    Start();
    // Leaves room for ten spawns and for the 0.2 s before the second wave.
    StepFrames(30);
    EXPECT_EQ(points, (std::vector<int>{73, 72, 71, 70, 73, 70, 71, 72, 73, 70}));
    EXPECT_EQ(Lines("### Spawning Clock Glorb Wave ### "), 2);
}

TEST_F(MiniGlorbSpawnerTest, TheLivingCapRefusesATableWaveUnlessItIsRandom) {
    for (const Type type : {Type::SPREAD, Type::RANDOM}) {
        SCOPED_TRACE(static_cast<int>(type));
        Make();
        // Keeps the random variant below the limit: 8 counted plus at most 2 is 10.
        spawner->minRandomEnemies = 1;
        spawner->maxRandomEnemies = 2;
        spawner->miniGlorbWaves = {MakeWave(3, 0.5f, Side::RIGHT, type), MakeWave(1, 100.0f, Side::LEFT, Type::LINE)};
        Start();
        // Eight counted ghosts and a table wave of three make 11, which is over the limit of 10.
        // The random type draws its own smaller number, so it may start.
        for (int i = 0; i < 8; ++i)
            spawner->IncreaseEnemySpawnedCounter(nullptr);
        StepSeconds(0.6f);
        const bool refused = log.Contains(engine::LogType::Warning,
                                          "Warning: Trying to spawn a mini glorb wave, but prevented it due to the "
                                          "sum of enemies being larger than 10");
        EXPECT_EQ(refused, type == Type::SPREAD);
        // -1 means that no table wave has started: a refused wave does not advance the index.
        EXPECT_EQ(spawner->CurrentEnemyWave(), type == Type::SPREAD ? -1 : 0);
        EXPECT_EQ(points.empty(), type == Type::SPREAD);
        // The spawner, the points and the log are cleared for the next type. A warning left in the
        // log would make the random row look refused.
        engine::DestroyImmediate(&spawner->GetGameObject());
        points.clear();
        log.Clear();
    }
}

TEST_F(MiniGlorbSpawnerTest, AWaveThatWaitsForThePreviousNeedsItsKillsOrFewEnoughAlive) {
    Make();
    // The second wave is due after 1 s but waits for the six ghosts before it: either all are
    // killed, or no more than two are alive.
    spawner->miniGlorbWaves = {MakeWave(6, 0.0f, Side::LEFT, Type::SPREAD),
                               MakeWave(2, 1.0f, Side::RIGHT, Type::SPREAD, true, 2),
                               MakeWave(1, 100.0f, Side::LEFT, Type::LINE)};
    Start();
    // Well past the second wave's time, so only the waiting rule can be holding it back.
    StepSeconds(2.0f);
    ASSERT_EQ(points.size(), 6u);
    KillGlorbs(3);
    StepSeconds(1.0f);
    EXPECT_EQ(points.size(), 6u); // 3 alive, 3 kills to go
    KillGlorbs(1);
    // Two ghosts at one per frame need a few frames. The first of them stands on the first right
    // point, 20.
    StepFrames(4);
    EXPECT_EQ(points.size(), 8u); // 2 alive: the override lets it start
    EXPECT_EQ(points[6], 20);
}

TEST_F(MiniGlorbSpawnerTest, DifficultyStagesFireAsTheRemainingCountFallsAndTheLastKillEndsTheBattle) {
    Make();
    spawner->totalEnemies = 100;
    spawner->difficultyTrigger = "Harder";
    spawner->difficultyEnemiesRemainingCount = {75.0f, 50.0f, 25.0f};
    spawner->customDelayToReturnToPoolAfterKill = 3.0f;
    spawner->miniGlorbWaves = {MakeWave(1, 1000.0f, Side::LEFT, Type::SPREAD)};
    Start();
    std::map<int, std::string> firedAt;
    // Each call takes one from the remaining count: after 25 kills 75 remain, which is the first
    // stage. The loop stops at 99, so that the kill that ends the battle can be made with a real
    // enemy.
    for (int kill = 1; kill <= 99; ++kill) {
        triggers.clear();
        spawner->DecreaseEnemySpawnedCounter(nullptr);
        // Triggers are cleared before each kill, so a stage is stored under the very kill that
        // fired it. A stage firing again at a later kill would add an entry and fail the
        // comparison.
        if (!triggers.empty()) firedAt[kill] = triggers.back();
    }
    EXPECT_EQ(firedAt, (std::map<int, std::string>{{25, "Harder1"}, {50, "Harder2"}, {75, "Harder3"}}));
    EXPECT_EQ(spawner->CurrentDifficultyStage(), 3);

    Enemy* last = manager->SpawnEnemy("MiniWisp", nullptr, Vector3(0.0f));
    EXPECT_EQ(manager->SpawnedEnemyCount(), 1);
    // The hundredth kill. It passes the spawner's pool delay on to the last ghost and spawns the
    // end cutscene's enemy. The ghost itself was not killed here, only counted, so the manager
    // holds two.
    spawner->DecreaseEnemySpawnedCounter(last);
    EXPECT_FLOAT_EQ(last->customDelayToReturnToPoolAfterKill, 3.0f);
    ASSERT_EQ(manager->SpawnedEnemyCount(), 2);
    EXPECT_EQ(manager->SpawnedEnemies().back()->GetGameObject().name, "Wisp"); // the end cut-scene
    // No further wave starts, however long it waits.
    spawner->miniGlorbWaves[0].timeToSpawn = 0.0f;
    StepSeconds(10.0f);
    EXPECT_TRUE(points.empty());
}

TEST_F(MiniGlorbSpawnerTest, ARandomWaveStopsAtTheCapUnlessTheRemainderIsTheLimit) {
    struct Row {
        const char* label;
        int alive, total, expectedSpawned;
    };
    // In the first row 14 - 9 = 5 ghosts remain, fewer than the 8 drawn, so all 5 come and 14 are
    // alive, above the cap of 10. In the second row 96 remain, so the 8 drawn are cut at the cap:
    // 10 - 4 = 6.
    const Row rows[] = {
        {"the remainder limits: the cap is not applied", 9, 14, 5},
        {"otherwise it stops at the cap", 4, 100, 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Make();
        spawner->totalEnemies = row.total;
        spawner->minRandomEnemies = 8;
        spawner->maxRandomEnemies = 8; // always 8
        spawner->miniGlorbWaves = {MakeWave(1, 1000.0f, Side::LEFT, Type::SPREAD)};
        Start();
        for (int i = 0; i < row.alive; ++i)
            spawner->IncreaseEnemySpawnedCounter(nullptr);
        points.clear();
        // Called directly and checked without stepping a frame, so a random wave places all its
        // ghosts within the call.
        spawner->SpawnRandomWave();
        EXPECT_EQ(static_cast<int>(points.size()), row.expectedSpawned);
        EXPECT_EQ(spawner->CurrentSpawnedEnemies(), row.alive + row.expectedSpawned);
        EXPECT_TRUE(log.Contains("Random Glorb Wave with " + std::to_string(row.expectedSpawned) + " Enemies"));
        engine::DestroyImmediate(&spawner->GetGameObject());
        log.Clear();
    }
}

TEST_F(MiniGlorbSpawnerTest, TheLastTableWaveIsSpawnedAsItselfEvenWhenRandomWavesComeSooner) {
    Make();
    // With a duration and a minimum delay of 1 s, random waves would fit many times into the 8 s
    // before the last table wave. None may appear until that wave is out.
    spawner->randomWaveDuration = 1.0f;
    spawner->randomWaveMinimumDelay = 1.0f;
    spawner->minRandomEnemies = 1;
    spawner->maxRandomEnemies = 2;
    spawner->miniGlorbWaves = {MakeWave(1, 0.0f, Side::LEFT, Type::SPREAD),
                               MakeWave(2, 4.0f, Side::RIGHT, Type::CLUSTER)};
    Start();
    StepSeconds(4.1f); // the last wave's decision, at 4 s; it starts 4 s later
    // The index moves on at the decision, while the wave's ghosts are still to come.
    EXPECT_EQ(spawner->CurrentEnemyWave(), 1);
    StepSeconds(3.8f);
    EXPECT_EQ(points, (std::vector<int>{10}));
    EXPECT_FALSE(log.Contains("### Spawning Random Glorb Wave ###"));
    StepSeconds(0.4f);
    // At least three: the first wave's ghost and the two of the cluster. A random wave may already
    // have added more.
    ASSERT_GE(points.size(), 3u);
    EXPECT_EQ(points[1], 50);
    // Searched for and not read at a fixed index, because other spawns may come between the two
    // cluster ghosts.
    EXPECT_NE(std::find(points.begin(), points.end(), 51), points.end());
    EXPECT_EQ(Lines("### Spawning Cluster Glorb Wave ### "), 1);
    // Random waves follow.
    StepSeconds(1.5f);
    EXPECT_TRUE(log.Contains("### Spawning Random Glorb Wave ###"));
}

TEST_F(MiniGlorbSpawnerTest, ARandomTableWaveGoesOutInChunksHoldingTheTableIndex) {
    Make();
    // A fixed seed makes the chunk sizes the same on every run.
    Random::InitState(11);
    spawner->minRandomEnemies = 2;
    spawner->maxRandomEnemies = 4;
    spawner->randomWaveDuration = 1.0f;
    // Seven ghosts in chunks of at most four need at least two chunks, so the wave cannot finish
    // in one go.
    spawner->miniGlorbWaves = {MakeWave(7, 0.0f, Side::LEFT, Type::RANDOM), MakeWave(1, 1.0f, Side::LEFT, Type::LINE),
                               MakeWave(1, 100.0f, Side::LEFT, Type::LINE)};
    Start();
    StepFrames(1);
    EXPECT_TRUE(spawner->RandomWaveLock());
    EXPECT_EQ(spawner->CurrentEnemyWave(), 0);
    // While the lock is held the table stays at this wave, although the next one needs only 1 s.
    ASSERT_TRUE(StepUntil([&] { return !spawner->RandomWaveLock(); }, 10.0f));
    // Exactly seven: the last chunk does not go past the number in the table.
    EXPECT_EQ(spawner->SpawnedEnemiesCount(), 7);
    EXPECT_EQ(spawner->CurrentEnemyWave(), 0);
    StepSeconds(1.2f);
    EXPECT_EQ(spawner->CurrentEnemyWave(), 1);
    EXPECT_EQ(points.back(), 80); // the LINE wave
}

// ---- the counter panel ----

TEST_F(MiniGlorbSpawnerTest, ThePanelCountsDownOnEveryOtherKillAndGoesWithItsSpawner) {
    Make();
    Start();
    int announced = 0;
    // Subscribed before the panel is activated, since the announcement is made during its
    // creation.
    subs.Add(ExtraUIPanel::EventSpawnedPanel, [&](ExtraUIPanel*) { ++announced; });
    auto* go = GameObject::Create("GlorbsPanel");
    // Inactive until text, bar and spawner are assigned, because creation writes the first count
    // into them.
    go->SetActive(false);
    auto* text = GameObject::Create("Count", &go->GetTransform())->AddComponent<engine::ui::Text>();
    auto* bar = GameObject::Create("Bar", &go->GetTransform())->AddComponent<engine::ui::Image>();
    auto* panel = go->AddComponent<MiniGlorbsUIPanel>();
    panel->glorbsCounterText = text;
    panel->fillBar = bar;
    panel->spawnerEnemy = spawner;
    go->SetActive(true); // created: announces itself and switches itself off
    EXPECT_EQ(announced, 1);
    EXPECT_FALSE(go->IsActiveSelf());
    EXPECT_EQ(text->GetText(), "20/20");
    EXPECT_FLOAT_EQ(bar->GetFillAmount(), 1.0f);

    Enemy* glorb = manager->SpawnEnemy("MiniWisp", nullptr, Vector3(0.0f));
    glorb->Kill();
    EXPECT_EQ(text->GetText(), "20/20"); // not listening while inactive
    go->SetActive(true);
    // This enemy comes from the manager and not from the spawner's node, and its death still
    // lowers the count. 19 of 20 gives a fill of 0.95.
    Enemy* other = manager->SpawnEnemy("Wisp", nullptr, Vector3(0.0f));
    other->Kill();
    EXPECT_EQ(text->GetText(), "19/20");
    EXPECT_FLOAT_EQ(bar->GetFillAmount(), 0.95f);
    // The reference turns empty once the object is destroyed, whereas the raw pointer would dangle
    // and could not be tested.
    const Ref<GameObject> panelObject(go);
    spawner->Kill();
    StepFrames(1);
    EXPECT_FALSE(panelObject);
}

// ---- the spawn sounds ----

TEST_F(EnemyTest, SpawnSoundClipDrawsStayInRangeForAnyCount) {
    auto* caller = GameObject::Create("Sounds")->AddComponent<AudioCaller>();
    // No caller and a caller without clips both give no index, so users of the result must check
    // it first.
    EXPECT_EQ(MiniGlorbSpawnSoundManager::RandomClipIndex(nullptr), std::nullopt);
    EXPECT_EQ(MiniGlorbSpawnSoundManager::RandomClipIndex(caller), std::nullopt);
    std::vector<std::unique_ptr<AudioLinker>> linkers;
    // One linker is added per pass, so the caller holds exactly `count` clips. With 5 clips the
    // index lies in 0 to 3; with 1 or 2 it can only be 0.
    for (int count = 1; count <= 5; ++count) {
        linkers.push_back(std::make_unique<AudioLinker>());
        caller->audioLinkers.push_back(linkers.back().get());
        // The draw is random, so many repeats are needed for a value outside the range to show up.
        for (int draw = 0; draw < 200; ++draw) {
            const auto index = MiniGlorbSpawnSoundManager::RandomClipIndex(caller);
            ASSERT_TRUE(index.has_value());
            EXPECT_GE(*index, 0);
            // The last clip is never drawn; a single clip is index 0.
            EXPECT_LE(*index, std::max(0, count - 2)) << count << " clips";
        }
    }
}

TEST_F(EnemyTest, SpawnSoundsFollowTheSpawnsChatterOncePerWaveAndPopEachTime) {
    std::vector<std::unique_ptr<engine::AudioClip>> clips;
    std::vector<std::unique_ptr<AudioLinker>> linkers;
    // Builds a caller with three clips of 5 s, longer than the waits below, so a sound that has
    // started is still playing when it is checked.
    auto caller = [&](const char* name) {
        auto* c = GameObject::Create(name)->AddComponent<AudioCaller>();
        for (int i = 0; i < 3; ++i) {
            clips.push_back(engine::AudioClip::Create(name, 5.0f));
            linkers.push_back(std::make_unique<AudioLinker>());
            linkers.back()->clip = clips.back().get();
            c->audioLinkers.push_back(linkers.back().get());
        }
        return c;
    };
    AudioCaller* pops = caller("Pops");
    AudioCaller* chatter = caller("Chatter");
    auto* go = GameObject::Create("SpawnSounds");
    go->SetActive(false);
    auto* sounds = go->AddComponent<MiniGlorbSpawnSoundManager>();
    sounds->pops = pops;
    sounds->chatter = chatter;
    // Equal limits make the random delay exactly 0.1 s; a wait of 0.15 s is then surely past it.
    sounds->minMaxDelay = Vector2(0.1f, 0.1f);
    go->SetActive(true);

    MiniGlorbSpawnerEnemy::eventOnGlorbSpawn.Raise(Vector3(1.0f, 0.5f, 2.0f));
    EXPECT_EQ(go->GetTransform().GetPosition(), Vector3(1.0f, 0.5f, 2.0f));
    // The chatter starts with the spawn itself, while the pop follows after the delay.
    EXPECT_TRUE(chatter->IsPlaying());
    EXPECT_FALSE(sounds->isFirst);
    EXPECT_FALSE(pops->IsPlaying());
    StepSeconds(0.15f);
    EXPECT_TRUE(pops->IsPlaying());
    // A second spawn of the same wave pops again on a second source but starts no new chatter.
    chatter->Stop();
    MiniGlorbSpawnerEnemy::eventOnGlorbSpawn.Raise(Vector3(2.0f, 0.5f, 2.0f));
    EXPECT_FALSE(chatter->IsPlaying());
    StepSeconds(0.15f);
    // The first pop is still playing, so the second one needs a source of its own.
    EXPECT_EQ(pops->AudioSources().size(), 2u);
    // A wave of one stops the chatter; the next spawn starts it again.
    MiniGlorbSpawnerEnemy::eventOnWaveSpawn.Raise(3);
    MiniGlorbSpawnerEnemy::eventOnGlorbSpawn.Raise(Vector3(0.0f));
    EXPECT_TRUE(chatter->IsPlaying());
    MiniGlorbSpawnerEnemy::eventOnWaveSpawn.Raise(1);
    EXPECT_FALSE(chatter->IsPlaying());
    EXPECT_TRUE(sounds->isFirst);
}

} // namespace
} // namespace nauro::test
