// The enemy-spawner node (single enemy, list in order, looped and at random, children and their deaths) and the
// weak-points node (set-up, health sharing, damage relay, shootable switch, colour shuffle).
#include "BehaviourTestSupport.h"
#include "engine/net/Network.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/render/Renderer.h"
#include "game/behaviours/EnemyBehaviourChanger.h"
#include "game/behaviours/EnemyBehaviourEnemySpawner.h"
#include "game/behaviours/EnemyBehaviourWeakPoints.h"
#include "game/enemies/EnemyManager.h"
#include "game/enemies/EnemyWeakPoint.h"

namespace nauro::test {
namespace {

// Runs the spawner and weak-point nodes on ghosts built in code, and checks them by what they
// send, log and leave behind. Both fixtures build the ghost inactive, attach and fill in the
// nodes, then activate it; the spawner tests afterwards enable their nodes by hand. Spawns reach
// the tests through an event that appends to the fixture's lists, so the order and number of
// entries stand for the order and number of spawns. Time moves when a test steps frames or
// seconds, which makes the delays exact enough to check from both sides.
class SpawnerNodeTest : public BehaviourTest {
protected:
    void SetUp() override {
        BehaviourTest::SetUp();
        engine::Resources::AddRoot(TestContentRoot() + "/GameEnemies");
        engine::net::Network::SetOfflineMode(true);
        manager = GameObject::Create("EnemyManager")->AddComponent<EnemyManager>();
        // A killed enemy goes back to the pool after this half second, so a test that needs it
        // gone has to step a little longer, such as 0.6 s.
        manager->returnToPoolDelay = 0.5f;
        point = &GameObject::Create("SpawnPoint")->GetTransform();
        point->SetPosition(Vector3(2.0f, 0.0f, 3.0f));
        // The event hands over the spawner's own object and not the new enemy, so the enemy's name
        // is read from the end of the manager's list. This relies on the manager having listed the
        // enemy before the event is sent.
        subs.Add(EnemyBehaviourEnemySpawner::EventEnemySpawned, [this](GameObject* go) {
            if (!manager->SpawnedEnemies().empty())
                spawned.push_back(manager->SpawnedEnemies().back()->GetGameObject().name);
            spawnerObjects.push_back(go);
        });
    }
    void TearDown() override {
        // The handler captures this fixture and reads its manager, so it is dropped before the
        // base tear-down begins.
        subs.Clear();
        BehaviourTest::TearDown();
    }
    static Template* T(const std::string& name) { return Resources::Load<Template>("Templates/Enemies/" + name); }
    // A list spawner on a ghost, switched off until enabled.
    EnemyBehaviourEnemySpawner* MakeListSpawner(bool loop, bool random) {
        ghost = MakeGhost("Mother", 50);
        auto* node = AddNode<EnemyBehaviourEnemySpawner>(ghost, "Spawner", false);
        // The node has a single-enemy mode and a list mode; this has to be off for the list to be
        // used. The fields are filled in before Activate, so the node sees them when the ghost
        // wakes.
        node->spawnSingleEnemy = false;
        node->enemiesToSpawn = {T("Wisp"), T("QuickWisp"), T("SlowWisp")};
        node->spawnTransform = point;
        node->loopMultipleEnemySpawns = loop;
        node->spawnRandomEnemyFromList = random;
        Activate(ghost);
        return node;
    }

    EnemyManager* manager = nullptr;
    Transform* point = nullptr;
    Enemy* ghost = nullptr;
    std::vector<std::string> spawned;
    std::vector<GameObject*> spawnerObjects;
    Subscriptions subs;
};

TEST_F(SpawnerNodeTest, AListWithoutLoopSpawnsEachInTurnThenSwitchesOff) {
    EnemyBehaviourEnemySpawner* node = MakeListSpawner(false, false);
    node->EnableBehaviour();
    StepFrames(1);
    EXPECT_EQ(spawned, (std::vector<std::string>{"Wisp"}));
    // The delay is left at its default, which these two steps bracket: after 4.9 s there is still
    // one enemy, and 0.2 s later, at about 5.1 s, the second has come. Changing that default
    // breaks this test.
    StepSeconds(4.9f);
    EXPECT_EQ(spawned.size(), 1u);
    StepSeconds(0.2f);
    EXPECT_EQ(spawned, (std::vector<std::string>{"Wisp", "QuickWisp"}));
    ASSERT_TRUE(StepUntil([&] { return spawned.size() == 3; }, 5.0f));
    EXPECT_EQ(spawned, (std::vector<std::string>{"Wisp", "QuickWisp", "SlowWisp"}));
    // The node is still running in the frame of its last spawn and switches itself off in the next
    // one, hence the single frame between the two checks.
    EXPECT_TRUE(node->IsRunning);
    StepFrames(1);
    EXPECT_FALSE(node->IsRunning);
    EXPECT_EQ(node->EnemiesSpawned().size(), 3u);
    EXPECT_EQ(spawnerObjects[0], &ghost->GetGameObject());
    const Enemy* first = node->EnemiesSpawned()[0].Get();
    EXPECT_NEAR(glm::distance(first->GetTransform().GetPosition(), point->GetPosition()), 0.0f, 1e-5f);
}

TEST_F(SpawnerNodeTest, ALoopedListStartsOverAndARandomOneNeverStops) {
    EnemyBehaviourEnemySpawner* looped = MakeListSpawner(true, false);
    looped->delayBetweenEnemiesSpawn = 1.0f;
    looped->EnableBehaviour();
    // With a delay of 1 s the spawns fall at about 0, 1, 2, 3 and 4 s, so 4.5 s gives five: the
    // three of the list and then its first two again.
    StepSeconds(4.5f);
    EXPECT_EQ(spawned, (std::vector<std::string>{"Wisp", "QuickWisp", "SlowWisp", "Wisp", "QuickWisp"}));
    EXPECT_TRUE(looped->IsRunning);
    // The looped node would go on spawning into the same record, so it is stopped and the record
    // emptied before the second ghost is made.
    looped->DisableBehaviour();
    spawned.clear();

    Random::InitState(3);
    EnemyBehaviourEnemySpawner* random = MakeListSpawner(false, true);
    random->delayBetweenEnemiesSpawn = 0.5f;
    random->EnableBehaviour();
    StepSeconds(5.2f);
    // One spawn at the start and one each 0.5 s gives 1 + 10 = 11 in 5.2 s; the tolerance of one
    // allows for delays that end on frame boundaries. That is well past the list's three entries,
    // so random choice goes on although the loop flag is off.
    EXPECT_NEAR(static_cast<double>(spawned.size()), 11.0, 1.0);
    EXPECT_TRUE(random->IsRunning);
}

TEST_F(SpawnerNodeTest, ASingleInstanceIsNotSpawnedAgainWhileItLivesButIsListedAgain) {
    ghost = MakeGhost("Mother", 50);
    auto* node = AddNode<EnemyBehaviourEnemySpawner>(ghost, "Single", false);
    node->singleEnemyToSpawn = T("Wisp");
    node->spawnTransform = point;
    node->spawnSingleEnemyInstance = true;
    Activate(ghost);
    node->EnableBehaviour();
    Enemy* child = node->SpawnedEnemy();
    ASSERT_NE(child, nullptr);
    // The second enabling finds the child alive: no spawn event is sent and SpawnedEnemy stays the
    // same, yet the child is entered in EnemiesSpawned a second time. That list can therefore hold
    // duplicates, and its size is not a count of living children.
    node->EnableBehaviour();
    EXPECT_EQ(spawned.size(), 1u);
    EXPECT_EQ(node->SpawnedEnemy(), child);
    EXPECT_EQ(node->EnemiesSpawned().size(), 2u);
    // Once it has gone back to the pool a new one comes.
    child->Kill();
    StepSeconds(0.6f);
    node->EnableBehaviour();
    EXPECT_EQ(spawned.size(), 2u);
}

TEST_F(SpawnerNodeTest, ASingleEnemyWithoutTransformUsesThePositionAndAnglesOrSitsInsideThePoint) {
    ghost = MakeGhost("Mother", 50);
    auto* free = AddNode<EnemyBehaviourEnemySpawner>(ghost, "Free", false);
    free->singleEnemyToSpawn = T("Wisp");
    // With no spawnTransform set, the node falls back on this world position and on the rotation,
    // given as Euler angles in degrees.
    free->spawnPosition = Vector3(-1.0f, 0.5f, 4.0f);
    free->spawnRotation = Vector3(0.0f, 90.0f, 0.0f);
    auto* inside = AddNode<EnemyBehaviourEnemySpawner>(ghost, "Inside", false);
    inside->singleEnemyToSpawn = T("SlowWisp");
    inside->spawnTransform = point;
    // This makes the child a transform child of the point at local zero, so it would follow the
    // point if that moved; otherwise the point just supplies the place.
    inside->spawnInsideSpawnPosition = true;
    Activate(ghost);
    free->EnableBehaviour();
    const Transform& a = free->SpawnedEnemy()->GetTransform();
    EXPECT_NEAR(glm::distance(a.GetPosition(), Vector3(-1.0f, 0.5f, 4.0f)), 0.0f, 1e-5f);
    EXPECT_NEAR(a.GetEulerAngles().y, 90.0f, 1e-3f);
    inside->EnableBehaviour();
    const Transform& b = inside->SpawnedEnemy()->GetTransform();
    EXPECT_EQ(b.GetParent(), point);
    EXPECT_EQ(b.GetLocalPosition(), Vector3(0.0f));
}

TEST_F(SpawnerNodeTest, AChildsDeathIsCountedOnceAndFiresTheChildKilledCondition) {
    ghost = MakeGhost("Mother", 50);
    auto* node = AddNode<EnemyBehaviourEnemySpawner>(ghost, "Single", false);
    node->singleEnemyToSpawn = T("Wisp");
    node->sendEventWhenChildKilled = true;
    auto* probe = AddNode<ProbeNode>(ghost, "OnChildKilled", false);
    auto* changer = AddNode<EnemyBehaviourChanger>(ghost, "Changer");
    TriggerBehaviour record;
    record.trigger = ETRIGGER::ENEMY_CHILD_KILLED;
    // The changer compares the number of killed children with this value, so the one death below
    // is enough to enable the probe.
    record.fValue = 1.0f;
    SubTriggerBehaviour sub;
    sub.behaviour = probe;
    sub.enabled = true;
    record.behaviours.push_back(sub);
    changer->triggersList.push_back(record);
    Activate(ghost);
    std::vector<Enemy*> reported;
    subs.Add(EnemyBehaviourEnemySpawner::EventChildEnemyKilled, [&](Enemy* e) { reported.push_back(e); });

    node->EnableBehaviour();
    Enemy* child = node->SpawnedEnemy();
    // The manager spawns this one directly, so it is no child of the node and its death must not
    // be reported.
    Enemy* stranger = manager->SpawnEnemy("QuickWisp", nullptr, Vector3(0.0f));
    stranger->Kill();
    EXPECT_TRUE(reported.empty());
    child->Kill();
    // Comparing the whole list proves both that the right enemy is reported and that it is
    // reported once.
    EXPECT_EQ(reported, (std::vector<Enemy*>{child}));
    EXPECT_TRUE(node->EnemiesSpawned().empty());
    StepFrames(1);
    EXPECT_EQ(probe->enables, 1);
    // Without the flag the child leaves the list silently.
    node->sendEventWhenChildKilled = false;
    node->EnableBehaviour();
    node->SpawnedEnemy()->Kill();
    EXPECT_EQ(reported.size(), 1u);
    EXPECT_TRUE(node->EnemiesSpawned().empty());
}

TEST_F(SpawnerNodeTest, ItFillsThePoolAtCreation) {
    ghost = MakeGhost("Mother", 50);
    auto* node = AddNode<EnemyBehaviourEnemySpawner>(ghost, "Pooler", false);
    node->enemiesToPool = {T("Wisp"), T("SlowWisp")};
    node->pooledEnemies = 2;
    Activate(ghost);
    // Two templates with two copies each make 4 pooled enemies. They wait in the pool and do not
    // count as spawned.
    EXPECT_EQ(manager->EnemyPool().size(), 4u);
    EXPECT_EQ(manager->SpawnedEnemyCount(), 0);
}

// ---- weak points ----

class WeakPointsNodeTest : public BehaviourTest {
protected:
    // Makes an armoured ghost with one child object per record, then activates it so that the node
    // turns the records into weak points. At most three records are possible, because each takes
    // its colour from the fixture's three.
    EnemyBehaviourWeakPoints* Build(int health, int records) {
        ghost = MakeGhost("Armoured", health);
        node = AddNode<EnemyBehaviourWeakPoints>(ghost, "WeakPoints");
        node->setupWeakspotsOnEnable = true;
        for (int i = 0; i < records; ++i) {
            auto* go = GameObject::Create("Spot" + std::to_string(i), &ghost->GetTransform());
            go->AddComponent<engine::MeshRenderer>();
            auto* collider = go->AddComponent<engine::SphereCollider>();
            node->weakPointColliders.push_back(
                {colors[static_cast<size_t>(i)], Ref<engine::Collider>(collider), false});
        }
        Activate(ghost);
        return node;
    }
    EnemyWeakPoint* Spot(size_t i) const { return node->WeakPoints()[i].Get(); }

    Enemy* ghost = nullptr;
    EnemyBehaviourWeakPoints* node = nullptr;
    const std::vector<Color> colors{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
};

TEST_F(WeakPointsNodeTest, HealthIsSharedOverTheActiveWeakPoints) {
    Build(100, 3);
    ASSERT_TRUE(node->DataIsSet());
    ASSERT_EQ(node->WeakPoints().size(), 3u);
    // The share is a whole number: 100 / 3 gives 33, and the ghost's own health is set to 3 * 33 =
    // 99 so that it equals the sum of its weak points.
    EXPECT_EQ(ghost->Health(), 99);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Spot(i)->Health(), 33);
    EXPECT_TRUE(log.Contains("RPCWeakpointReset - totalHealth:99 activeColliders: 3 _weakPoints.Length: 3"));

    Spot(2)->SetActive(false);
    node->Reset();
    // The new share starts from the full 100 and not from the 99 left by the first rounding: 100 /
    // 2 = 50 for each of the two active spots.
    EXPECT_EQ(ghost->Health(), 100);
    EXPECT_EQ(Spot(0)->Health(), 50);
    EXPECT_EQ(Spot(1)->InitHealth(), 50);
    EXPECT_EQ(Spot(2)->Health(), 33); // inactive: untouched
}

TEST_F(WeakPointsNodeTest, WithNoActiveWeakPointTheSharingTakesTheWholeHealth) {
    Build(100, 2);
    Spot(0)->SetActive(false);
    Spot(1)->SetActive(false);
    node->Reset();
    // The total is the share times the number of active spots, so with none active it is 0 and the
    // ghost counts as dead straight after the reset.
    EXPECT_EQ(ghost->Health(), 0);
    EXPECT_TRUE(ghost->IsDead());
}

TEST_F(WeakPointsNodeTest, AWeakPointHitHurtsBothAndAForeignOneIsRefused) {
    Build(90, 3);
    // Each spot starts with 90 / 3 = 30. The hit takes 10 from the spot and the same 10 from the
    // ghost, and the other spots keep their 30.
    Spot(1)->Damage(10, 2);
    EXPECT_EQ(ghost->Health(), 80);
    EXPECT_EQ(Spot(1)->Health(), 20);
    EXPECT_EQ(Spot(0)->Health(), 30);

    auto* strangerGo = GameObject::Create("Stranger");
    auto* stranger = strangerGo->AddComponent<EnemyWeakPoint>();
    // This weak point is not among the node's own, so the node logs a warning and leaves the
    // ghost's health alone.
    node->DamageWeakSpot(stranger, 10, -1);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Weak spot not found..."));
    EXPECT_EQ(ghost->Health(), 80);
    EXPECT_EQ(stranger->Health(), 0);

    // Down to zero: that weak point dies, the ghost lives on with the others' share.
    Spot(0)->Damage(30);
    EXPECT_TRUE(Spot(0)->IsDead());
    // 80 - 30 = 50, which is again the sum of what the spots have left: 0 + 20 + 30.
    EXPECT_EQ(ghost->Health(), 50);
}

TEST_F(WeakPointsNodeTest, ShootableSwitchAndColourShuffle) {
    Build(90, 3);
    node->SendRPCSetWeakPointsShootable(false);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_FALSE(Spot(i)->IsShootable());
    // The same method is called by its name with a list of values, so the name and its one bool
    // parameter must stay as they are for such calls to work.
    engine::CallMethod(*node, "SendRPCSetWeakPointsShootable", std::vector<Value>{true});
    EXPECT_TRUE(Spot(2)->IsShootable());

    // Set-up keeps the records' colours; each shuffle hands each weak point another one.
    EXPECT_EQ(Spot(0)->interactibleColor, colors[0]);
    node->RandomChangeColors();
    // After the first shuffle spot i holds colors[(i + 2) % 3]: spot 0 has colour 2, spot 1 colour
    // 0 and spot 2 colour 1. The loop after the second shuffle uses this formula for the colour
    // each spot must have given up.
    EXPECT_EQ(Spot(0)->interactibleColor, colors[2]);
    EXPECT_EQ(Spot(1)->interactibleColor, colors[0]);
    EXPECT_EQ(Spot(2)->interactibleColor, colors[1]);
    node->RandomChangeColors();
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NE(Spot(i)->interactibleColor, colors[(i + 2) % 3]);
    // A new activation starts from the records' colours again.
    ghost->GetGameObject().SetActive(false);
    ghost->GetGameObject().SetActive(true);
    EXPECT_EQ(Spot(0)->interactibleColor, colors[0]);
}

} // namespace
} // namespace nauro::test
