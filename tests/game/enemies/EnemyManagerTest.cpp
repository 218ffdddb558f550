// The enemy pool: spawning by template name, the delayed return, the all-killed announcement, blocking,
// restarts, kill-all on stagger and formations.
#include "EnemyTestSupport.h"

#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "game/ar/ARObjectSpawner.h"
#include "game/enemies/EnemyFormation.h"
#include "game/enemies/EnemyManager.h"

namespace nauro::test {
namespace {

// Exercises EnemyManager through its public calls: enemies are spawned by template name, then
// killed or returned, and the tests look at the pool, the spawned count and the all-killed event.
// Each test gets a fresh manager with a return delay of one second and a listener that counts the
// event. Delays are played out by StepSeconds and StepFrames, so a check right after a kill still
// finds the enemy in play. The formation tests at the end reuse the same set-up through a derived
// fixture.
class EnemyManagerTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        manager = MakeManager();
        // The timed checks are built on this one second: 0.5 s after a kill a Wisp is still out,
        // 1.1 s after it the Wisp is back.
        manager->returnToPoolDelay = 1.0f;
        allKilled = EnemyManager::EventAllEnemiesKilled.Add([this] { ++allKilledCount; });
    }
    void TearDown() override {
        // The event is static and the lambda holds this fixture. Left registered, it would write
        // into a destroyed fixture when a later test raises the event.
        EnemyManager::EventAllEnemiesKilled.Remove(allKilled);
        EnemyTest::TearDown();
    }
    // Passes a position on every call, zero by default, so a test that wants the manager's own
    // spawn point has to call SpawnEnemy directly with two arguments.
    Enemy* Spawn(const std::string& name, Vector3 at = Vector3(0.0f)) { return manager->SpawnEnemy(name, nullptr, at); }

    EnemyManager* manager = nullptr;
    engine::EventToken allKilled = 0;
    // Not reset within a test, so each expectation on it is a running total.
    int allKilledCount = 0;
};

// The instance made in advance is inactive and not counted as spawned, so the first spawn has to
// hand out that same pointer. The second finds nothing free and makes a new one. The pool size of
// 2 shows that the pool also lists the instances that are in play.
TEST_F(EnemyManagerTest, SpawnByNameReusesAPooledInstanceAndMakesAnotherWhenItIsInPlay) {
    Enemy* pooled = manager->AddEnemyToPool("Wisp");
    ASSERT_NE(pooled, nullptr);
    EXPECT_EQ(pooled->GetGameObject().name, "Wisp");
    EXPECT_FALSE(pooled->GetGameObject().IsActiveSelf());
    EXPECT_NEAR(pooled->GetTransform().GetEulerAngles().y, 180.0f, 1e-3f);
    EXPECT_EQ(manager->SpawnedEnemyCount(), 0);

    Enemy* first = Spawn("Wisp", Vector3(1, 0, 2));
    EXPECT_EQ(first, pooled);
    EXPECT_TRUE(first->GetGameObject().IsActiveSelf());
    EXPECT_EQ(first->GetTransform().GetParent(), &manager->GetTransform());
    EXPECT_NEAR(glm::distance(first->GetTransform().GetPosition(), Vector3(1, 0, 2)), 0.0f, 1e-5f);

    Enemy* second = Spawn("Wisp");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->GetGameObject().name, "Wisp");
    EXPECT_EQ(manager->EnemyPool().size(), 2u);
    EXPECT_EQ(manager->SpawnedEnemyCount(), 2);
}

TEST_F(EnemyManagerTest, AKilledEnemyComesBackAfterTheDelayAndOnlyThenEndsTheBattle) {
    Enemy* enemy = Spawn("Wisp");
    // A Wisp has 5 health, so this one hit kills it.
    enemy->Damage(5);
    ASSERT_TRUE(enemy->IsDead());
    EXPECT_EQ(allKilledCount, 0);
    // Still in play until it is back: a spawn now makes a new instance.
    StepSeconds(0.5f);
    EXPECT_TRUE(enemy->GetGameObject().IsActiveSelf());
    Enemy* other = Spawn("Wisp");
    EXPECT_NE(other, enemy);
    other->Kill();
    // Now 1.1 s after the first death but only 0.6 s after the second. The first enemy is back and
    // reset, the other is still out, and so the battle is not over yet.
    StepSeconds(0.6f);
    EXPECT_FALSE(enemy->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(enemy->IsDead()); // reset on return
    EXPECT_EQ(allKilledCount, 0);
    StepSeconds(0.5f);
    EXPECT_EQ(allKilledCount, 1);
    EXPECT_EQ(manager->SpawnedEnemyCount(), 0);
    // The next spawn takes the first one back.
    EXPECT_EQ(Spawn("Wisp"), enemy);
}

// Each row is bracketed from both sides: a Wisp must still be active 59 frames after its death and
// inactive after 61, which fits one second at 60 frames a second. SlowWisp takes twice as long,
// and the two rows with 0 are gone within two frames.
TEST_F(EnemyManagerTest, ReturnDelayComesFromTheEnemyOrTheManager) {
    struct Row {
        const char* name;
        int framesStillOut; // frames after death during which the enemy is still active
    };
    const Row rows[] = {{"QuickWisp", 0}, {"OddWisp", 0}, {"Wisp", 59}, {"SlowWisp", 119}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Enemy* enemy = Spawn(row.name);
        enemy->Kill();
        StepFrames(row.framesStillOut);
        EXPECT_TRUE(enemy->GetGameObject().IsActiveSelf());
        StepFrames(2);
        EXPECT_FALSE(enemy->GetGameObject().IsActiveSelf());
    }
    // Each enemy was alone in play when it went back, so each of the four returns emptied the
    // field and raised the event once.
    EXPECT_EQ(allKilledCount, 4);
}

// An immediate return needs neither a kill nor a wait: the event is raised within the call,
// because the only enemy in play leaves it.
TEST_F(EnemyManagerTest, PrePoolingBySpawnAndImmediateReturnAnnouncesOnce) {
    Enemy* enemy = Spawn("Wisp");
    manager->ReturnEnemyToPoolImmediate(enemy);
    EXPECT_EQ(allKilledCount, 1);
    EXPECT_FALSE(enemy->GetGameObject().IsActiveSelf());
    // Returning one that is not in play resets it and announces nothing.
    enemy->ForceSetEnemyHealth(1);
    manager->ReturnEnemyToPoolImmediate(enemy);
    EXPECT_EQ(enemy->Health(), 5);
    EXPECT_EQ(allKilledCount, 1);
}

// The return call itself enters the stray in the pool list. It was never counted as spawned, so
// its return cannot end a battle.
TEST_F(EnemyManagerTest, AnEnemyTheManagerDidNotMakeIsAdoptedAndLeftActive) {
    Enemy* stray = Activate(MakeEnemy("Stray"));
    manager->ReturnEnemyToPoolImmediate(stray);
    EXPECT_TRUE(stray->GetGameObject().IsActiveSelf());
    EXPECT_EQ(manager->EnemyPool().size(), 1u);
    EXPECT_EQ(allKilledCount, 0);
}

// The block holds back only spawns without a formation. One that names a formation goes through,
// and the enemy then hangs under the formation instead of the manager and is listed in its
// Enemies.
TEST_F(EnemyManagerTest, BlockedSpawningRefusesUnlessAFormationIsGiven) {
    manager->SetCanSpawn(false);
    EXPECT_EQ(Spawn("Wisp"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning,
                             "Cannot spawn enemies while not in gameplay state or spawner is blocked."));
    auto* formation = GameObject::Create("Formation")->AddComponent<EnemyFormation>();
    Enemy* enemy = manager->SpawnEnemy("Wisp", formation);
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->GetTransform().GetParent(), &formation->GetTransform());
    EXPECT_EQ(formation->Enemies.size(), 1u);
}

// Two different faults with their own messages: no template of that name, and a template that
// exists but carries no Enemy. Neither may leave an entry in the pool or raise the spawned count.
TEST_F(EnemyManagerTest, AnUnknownTemplateSpawnsNothingAndSaysSo) {
    EXPECT_EQ(Spawn("Nobody"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "no enemy template named 'Nobody'"));
    EXPECT_EQ(manager->AddEnemyToPool("Nobody"), nullptr);
    EXPECT_EQ(Spawn("Husk"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "the template 'Husk' has no Enemy"));
    EXPECT_TRUE(manager->EnemyPool().empty());
    EXPECT_EQ(manager->SpawnedEnemyCount(), 0);
}

// The template's offset is (0, 0.5, 1). The same instance is spawned twice to show that the offset
// is added to the requested position each time and does not pile up, which would give (0, 1, 2) on
// the second spawn.
TEST_F(EnemyManagerTest, LocalOffsetIsAddedToTheSpawnPosition) {
    Enemy* enemy = Spawn("OffsetWisp", Vector3(2, 0, 0));
    EXPECT_NEAR(glm::distance(enemy->GetTransform().GetPosition(), Vector3(2, 0.5f, 1)), 0.0f, 1e-5f);
    manager->ReturnEnemyToPoolImmediate(enemy);
    EXPECT_EQ(Spawn("OffsetWisp", Vector3(0.0f)), enemy);
    EXPECT_NEAR(glm::distance(enemy->GetTransform().GetPosition(), Vector3(0, 0.5f, 1)), 0.0f, 1e-5f);
}

TEST_F(EnemyManagerTest, StaggerOfAKillAllEnemyKillsEveryOtherSpawnedEnemy) {
    Enemy* brute = Spawn("Brute");
    Enemy* a = Spawn("Wisp");
    Enemy* b = Spawn("QuickWisp");
    BusRecorder bus;
    brute->Damage(5);
    EXPECT_TRUE(brute->IsStaggered());
    EXPECT_TRUE(a->IsDead());
    EXPECT_TRUE(b->IsDead());
    EXPECT_EQ(bus.Count("Killed:Wisp"), 1);
    EXPECT_EQ(bus.Count("Killed:QuickWisp"), 1);
    EXPECT_FALSE(brute->IsDead());
    // Past the return delay of both victims. The brute is still in play, which keeps the count at
    // 1 and the announcement back.
    StepSeconds(1.1f);
    EXPECT_EQ(manager->SpawnedEnemyCount(), 1);
    EXPECT_EQ(allKilledCount, 0);
}

// Clears the pool list and the spawned count in one call and also lifts the spawn block set just
// before it. The enemies die on the way, yet the all-killed event is not raised.
TEST_F(EnemyManagerTest, DestroyAllEnemiesKillsAndRemovesEveryoneAndStartsAfresh) {
    Enemy* pooled = manager->AddEnemyToPool("SlowWisp");
    Enemy* a = Spawn("Wisp");
    // The raw pointer must not be used once the enemy is destroyed; the Ref can still be asked and
    // then tests false.
    engine::Ref<Enemy> aRef(a);
    manager->SetCanSpawn(false);
    BusRecorder bus;
    manager->DestroyAllEnemies();
    EXPECT_TRUE(log.Contains("Destroying all enemies"));
    EXPECT_EQ(bus.Count("Killed:Wisp"), 1);
    EXPECT_TRUE(manager->EnemyPool().empty());
    EXPECT_EQ(manager->SpawnedEnemyCount(), 0);
    EXPECT_TRUE(manager->CanSpawn());
    // Longer than the return delay, so a return still pending from the kill would show up as an
    // announcement.
    StepSeconds(1.5f);
    EXPECT_FALSE(aRef);
    EXPECT_EQ(allKilledCount, 0);
    // A pooled enemy that was not in play stays in the scene, inactive, and is no longer offered.
    EXPECT_TRUE(engine::IsAlive(pooled));
    EXPECT_NE(Spawn("SlowWisp"), pooled);
}

TEST_F(EnemyManagerTest, NearestAndMainEnemy) {
    EXPECT_EQ(manager->FindNearestEnemy(Vector3(0.0f)), nullptr);
    EXPECT_EQ(manager->GetMainEnemy(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning,
                             "EnemyManager.GetMainEnemy() - Couldn't find Enemy! _spawnedEnemies null?: False "
                             "_spawnedEnemies.Count: 0"));
    Enemy* far = Spawn("Wisp", Vector3(5, 0, 0));
    Enemy* near = Spawn("Wisp", Vector3(1, 0, 0));
    Enemy* dead = Spawn("Wisp", Vector3(0.5f, 0, 0));
    // At a distance of 0.5 this one is the closest, so it would win over the one at 1 if enemies
    // without health were not passed over. The main enemy is not a matter of distance: the one
    // spawned first is expected.
    dead->ForceSetEnemyHealth(0);
    EXPECT_EQ(manager->FindNearestEnemy(Vector3(0.0f)), near);
    EXPECT_EQ(manager->GetMainEnemy(), far);
}

// The object needs a NetworkView because the spawn point is handed on by a remote call that names
// the view's ID. No frame is stepped, so sending and receiving both have to happen within Raise.
TEST_F(EnemyManagerTest, SpawnPointComesFromTheSpawnedObjectsView) {
    auto* point = GameObject::Create("Point");
    point->AddComponent<engine::net::NetworkView>();
    point->GetTransform().SetPosition(Vector3(3, 0, -2));
    ARObjectSpawner::EventSpawnedObject.Raise(point);
    EXPECT_TRUE(log.Contains("Sending RPCAssignSpawnPoint..."));
    EXPECT_TRUE(log.Contains("Received RPCAssignSpawnPoint ID: "));
    EXPECT_NEAR(glm::distance(manager->DefaultSpawnPosition(), Vector3(3, 0, -2)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(manager->SpawnEnemy("Wisp", nullptr)->GetTransform().GetPosition(), Vector3(3, 0, -2)),
                0.0f, 1e-5f);
}

// Adds nothing to the set-up; it gives the formation tests a suite of their own.
class EnemyFormationTest : public EnemyManagerTest {};

// An empty formation waits until it is told that all its members were spawned, or it would vanish
// between two spawns. The first half empties it before that call, the second half after it; both
// times it is gone one frame later.
TEST_F(EnemyFormationTest, AFormationGoesOnceAllItsMembersAreSpawnedAndGone) {
    auto* formation = GameObject::Create("Formation")->AddComponent<EnemyFormation>();
    engine::Ref<EnemyFormation> ref(formation);
    Enemy* a = manager->SpawnEnemy("QuickWisp", formation);
    a->Kill();
    EXPECT_TRUE(formation->Enemies.empty());
    // The killed member leaves the formation object at once.
    EXPECT_EQ(a->GetTransform().GetParent(), &manager->GetTransform());
    StepFrames(2);
    EXPECT_TRUE(ref);
    formation->SetAllEnemiesSpawned();
    StepFrames(1);
    EXPECT_FALSE(ref);

    auto* second = GameObject::Create("Second")->AddComponent<EnemyFormation>();
    engine::Ref<EnemyFormation> secondRef(second);
    Enemy* b = manager->SpawnEnemy("Wisp", second);
    second->SetAllEnemiesSpawned();
    StepFrames(1);
    EXPECT_TRUE(secondRef);
    // A Wisp needs a second to return to the pool, but the formation goes one frame after the
    // kill: it counts deaths, not returns.
    b->Kill();
    StepFrames(1);
    EXPECT_FALSE(secondRef);
}

// The base class answers without looking at the enemy, so null will do here. A spline is something
// it does not have, and asking for one is logged as an error.
TEST_F(EnemyFormationTest, TheBaseFormationAnswersItsCentreAndNoSpline) {
    auto* formation = GameObject::Create("Formation")->AddComponent<EnemyFormation>();
    formation->formationCenterPosition = Vector3(1, 2, 3);
    EXPECT_EQ(formation->GetSpawnTargetPositionOnFormation(nullptr), Vector3(1, 2, 3));
    EXPECT_EQ(formation->GetBezierSplineOnFormation(nullptr), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "Trying to get Bezier Spline from the father class EnemyFormation! Returning null..."));
}

} // namespace
} // namespace nauro::test
