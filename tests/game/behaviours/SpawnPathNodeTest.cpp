// The entrance nodes: the spawn path's flight, placement and crawl, its arrival announced once per spawn and a
// pooled enemy's goal staying put over many re-uses; the formation member and the stacker's pile.
#include <cmath>

#include "BehaviourTestSupport.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/BezierSpline.h"
#include "game/behaviours/BezierWalkerWithSpeedStepped.h"
#include "game/behaviours/EnemyBehaviourChanger.h"
#include "game/behaviours/EnemyBehaviourFormationMember.h"
#include "game/behaviours/EnemyBehaviourSpawnPath.h"
#include "game/behaviours/EnemyBehaviourStacker.h"
#include "game/enemies/EnemyFormation.h"

namespace nauro::test {
namespace {

using SpawnType = EnemyBehaviourSpawnPath::ESPAWN_TYPE;

// A formation that counts the members it is handed and gives every enemy one straight spline.
class CountingFormation : public EnemyFormation {
    NAURO_TYPE(CountingFormation, EnemyFormation)
public:
    static void Describe(TypeBuilder<CountingFormation>&) {}
    int updates = 0;
    // Null until a test assigns it, in which case the formation offers no spline.
    Ref<engine::BezierSpline> path;
    void UpdateElement(Enemy*) override { ++updates; }
    engine::BezierSpline* GetBezierSplineOnFormation(Enemy*) override { return path.Get(); }
};

// Keeps the object behind each arrival instead of a bare count, because the event is shared by all
// spawn paths and several tests fly more than one enemy.
class SpawnPathNodeTest : public BehaviourTest {
protected:
    void SetUp() override {
        BehaviourTest::SetUp();
        subs.Add(EnemyBehaviourSpawnPath::EventReachedFinalSpawnPosition,
                 [this](GameObject* go) { arrivals.push_back(go); });
    }
    // A pooled enemy keeps its object, so its count grows by one with each use; the tests below
    // compare it with the number of uses so far.
    int ArrivalsOf(const Enemy* e) const {
        return static_cast<int>(std::count(arrivals.begin(), arrivals.end(), &e->GetGameObject()));
    }
    // What the enemy manager does with a pooled enemy between two uses.
    void Respawn(Enemy* e, const Vector3& at) {
        e->GetGameObject().SetActive(false);
        e->Reset();
        e->GetTransform().SetPosition(at);
        // Activation comes last because it starts the entrance, which takes its start from the
        // current position. Moving the enemy afterwards would leave the goal based on the old
        // place.
        e->GetGameObject().SetActive(true);
    }

    engine::Subscriptions subs;
    std::vector<GameObject*> arrivals;
};

struct FlightRow {
    const char* name;
    float spawnTime;
    float speed;
};

TEST_F(SpawnPathNodeTest, FlightCoversItsShareOfTheWayPerSecondAndAnnouncesOnceAfterItsTime) {
    const FlightRow rows[] = {
        {"two seconds at speed 1", 2.0f, 1.0f}, // about 86 percent of the way at the arrival
        {"half a second at speed 3", 0.5f, 3.0f},
        {"placed at once", 0.0f, 0.0f},
    };
    for (const FlightRow& r : rows) {
        SCOPED_TRACE(r.name);
        // The ghost of the previous row has been destroyed and its address may be used again, so
        // an old entry could pass for an arrival of the new one.
        arrivals.clear();

        Enemy* g = MakeGhost("Flyer");
        auto* reference = GameObject::Create("Portal");
        reference->GetTransform().SetPosition({1, 0, 2});
        g->GetTransform().SetPosition({1, 0, 2});
        auto* node = AddNode<EnemyBehaviourSpawnPath>(g, "Spawn");
        node->spawnType = SpawnType::FLY_TO_PLACE;
        node->spawnTime = r.spawnTime;
        node->speed = r.speed;
        node->referencePoint = &reference->GetTransform();
        node->targetPosition = {0, 1.5f, 3};
        Activate(g);
        const Vector3 start(1, 0, 2);
        // The reference point (1, 0, 2) plus the target offset (0, 1.5, 3).
        const Vector3 goal(1, 1.5f, 5);
        EXPECT_FALSE(node->FinishedEnable());
        StepFrames(1); // the first start-up waits a frame
        ASSERT_TRUE(node->FinishedEnable());
        // Announced on the first tick whose flight time so far (the ticks before it) reaches the spawn time: tick
        // 121 for two seconds (the summed frame times may land a tick either side of the exact sum).
        int ticks = 0;
        // The limit turns an arrival that does not come into a failed check instead of an endless
        // loop.
        while (ArrivalsOf(g) == 0 && ticks < 1000) {
            StepFrames(1);
            ++ticks;
        }
        // The three rows expect ticks 121, 31 and 1.
        EXPECT_NEAR(ticks, std::round(r.spawnTime * 60.0f) + 1.0f, 1.0f);
        EXPECT_EQ(ArrivalsOf(g), 1);
        // Each tick covers speed x step of the rest of the way; placed at once, the whole way.
        const float covered =
            r.spawnTime > 0 ? 1.0f - std::pow(1.0f - r.speed * kFrameStep, static_cast<float>(ticks)) : 1.0f;
        EXPECT_FALSE(node->IsRunning);
        const Vector3 at = g->GetTransform().GetPosition();
        // Since each tick takes a share of what is left, the rest shrinks by a constant factor. At
        // speed 1 it is (59/60) to the power 121, about 0.13, leaving 0.87 covered; at speed 3 it
        // is 0.95 to the power 31, about 0.20. The flight therefore ends short of its goal, and
        // arrival is a matter of time, not of distance.
        EXPECT_NEAR(engine::Distance(at, start + (goal - start) * covered), 0.0f, 1e-3f);
        StepFrames(30);
        EXPECT_EQ(ArrivalsOf(g), 1) << "announced once";
        // Removed at once, so this flyer takes no part in the steps of the next row.
        engine::DestroyImmediate(&g->GetGameObject());
    }
}

TEST_F(SpawnPathNodeTest, TheGraphHearsTheArrivalOnceAndAPausedFlightNeitherMovesNorArrives) {
    Enemy* g = MakeGhost("Flyer");
    auto* node = AddNode<EnemyBehaviourSpawnPath>(g, "Spawn");
    node->spawnType = SpawnType::FLY_TO_PLACE;
    node->spawnTime = 1.0f;
    node->speed = 2.0f;
    node->targetPosition = {0, 0, 4};
    // Added switched off, so its count of enables comes from the trigger alone.
    auto* probe = AddNode<ProbeNode>(g, "Fight", false);
    auto* changer = AddNode<EnemyBehaviourChanger>(g, "OnArrival");
    TriggerBehaviour entry;
    // The changer links the arrival to the probe: when the enemy reaches its spawn position, the
    // probe is switched on.
    entry.trigger = ETRIGGER::REACHED_SPAWN_POS;
    SubTriggerBehaviour on;
    on.behaviour = probe;
    on.enabled = true;
    entry.behaviours = {on};
    changer->triggersList = {entry};
    Activate(g);
    // About a third of a second into a one-second flight, so the pause falls in mid-air.
    StepFrames(20);

    Time::timeScale = 0.0f;
    const Vector3 paused = g->GetTransform().GetPosition();
    // Five seconds of frames, five times the flight time, would complete the flight if its clock
    // ignored the time scale.
    StepFrames(300);
    EXPECT_EQ(g->GetTransform().GetPosition(), paused);
    EXPECT_EQ(ArrivalsOf(g), 0) << "the flight clock stands still";
    Time::timeScale = 1.0f;

    StepSeconds(3.0f);
    EXPECT_EQ(ArrivalsOf(g), 1);
    EXPECT_EQ(probe->enables, 1) << "REACHED_SPAWN_POS fired once";
}

TEST_F(SpawnPathNodeTest, NoEntranceAnnouncesOnItsFirstTickAndLocalFlightUsesTheObjectsFrame) {
    Enemy* g = MakeGhost("Walker");
    auto* node = AddNode<EnemyBehaviourSpawnPath>(g, "Spawn");
    node->spawnType = SpawnType::NONE;
    Activate(g);
    StepFrames(2); // the start-up a frame later, then the first tick
    EXPECT_EQ(ArrivalsOf(g), 1);
    EXPECT_FALSE(node->IsRunning);

    // Placed at once relative to itself: the offset is applied once, not once at creation and again when active.
    Enemy* p = MakeGhost("Placed");
    p->GetTransform().SetPosition({1, 0, 1});
    auto* placed = AddNode<EnemyBehaviourSpawnPath>(p, "Spawn");
    placed->spawnType = SpawnType::FLY_TO_PLACE;
    placed->spawnTime = 0.0f;
    placed->targetPosition = {0, 1, 2};
    Activate(p);
    // Without a reference point the offset counts from the enemy's own position: (1, 0, 1) plus
    // (0, 1, 2). It is already in place when activation returns, and applying the offset twice
    // would give (1, 2, 5).
    EXPECT_EQ(p->GetTransform().GetPosition(), Vector3(1, 1, 3));
    // Enough frames for the delayed start-up and the first tick, either of which could wrongly add
    // the offset again.
    StepFrames(3);
    EXPECT_EQ(p->GetTransform().GetPosition(), Vector3(1, 1, 3));

    // Local: the local position heads for the reference seen from the parent, plus the offset.
    Enemy* l = MakeGhost("Local");
    auto* parent = GameObject::Create("Parent");
    // The parent is moved away from the origin so that mixing up world and local coordinates would
    // show as an error of 10 along z.
    parent->GetTransform().SetPosition({0, 0, 10});
    l->GetTransform().SetParent(&parent->GetTransform(), false);
    auto* local = AddNode<EnemyBehaviourSpawnPath>(l, "Spawn");
    local->spawnType = SpawnType::FLY_TO_PLACE;
    local->spawnTime = 0.0f;
    local->useLocalCoords = true;
    local->targetPosition = {2, 0, 0};
    Activate(l);
    StepFrames(2);
    EXPECT_NEAR(engine::Distance(l->GetTransform().GetLocalPosition(), Vector3(2, 0, 0)), 0.0f, 1e-5f);
}

TEST_F(SpawnPathNodeTest, BackFacingThePortalFacesAlongTheWayToTheGoalLevelAndKeepsItOnArrival) {
    auto* portal = GameObject::Create("Portal");
    portal->GetTransform().SetPosition({2, 0, 0});
    Enemy* g = MakeGhost("Flyer");
    g->GetTransform().SetPosition({2, 0, 0});
    auto* node = AddNode<EnemyBehaviourSpawnPath>(g, "Spawn");
    node->spawnType = SpawnType::FLY_TO_PLACE;
    node->lookType = EnemyBehaviourSpawnPath::ELOOK_TYPE::BACK_FACING_PORTAL;
    node->referencePoint = &portal->GetTransform();
    node->targetPosition = {-3, 2, 0}; // out of the portal, up and toward -x
    node->spawnTime = 3.0f;
    node->speed = 2.0f;
    Activate(g);
    StepFrames(10);
    // Facing the goal, pitch levelled: straight along -x, the portal behind.
    const Vector3 forward = g->GetTransform().GetForward();
    EXPECT_NEAR(forward.x, -1.0f, 1e-4f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-4f);
    // Goes past the three-second flight, so the last check sees the facing after the arrival.
    StepSeconds(4.0f);
    EXPECT_EQ(ArrivalsOf(g), 1);
    EXPECT_NEAR(g->GetTransform().GetForward().x, -1.0f, 1e-4f);
}

TEST_F(SpawnPathNodeTest, PooledEnemyRandomisedInAFormationArrivesAroundItsContentGoalEveryUse) {
    auto* formationObject = GameObject::Create("Formation");
    formationObject->AddComponent<EnemyFormation>();
    Enemy* g = MakeGhost("Pooled");
    g->GetTransform().SetParent(&formationObject->GetTransform(), false);
    auto* node = AddNode<EnemyBehaviourSpawnPath>(g, "Spawn");
    node->spawnType = SpawnType::FLY_TO_PLACE;
    node->spawnTime = 0.0f;
    node->targetPosition = {0, 1, 4};
    node->randomizeAroundTargetPosition = true;
    node->randomizeRadius = 0.5f;
    // A fixed seed repeats the same draws on each run, so the check on their spread below cannot
    // fail by chance now and then.
    Random::InitState(77);
    Activate(g);
    StepFrames(2);
    ASSERT_EQ(ArrivalsOf(g), 1);

    // Starting values far outside any valid offset, so the first use replaces them on every axis.
    Vector3 lowest(100.0f), highest(-100.0f);
    for (int use = 0; use < 200; ++use) {
        Respawn(g, {0, 0, 0});
        // One frame is enough: a re-used entrance skips the start-up wait, and with no flight time
        // it arrives on its first tick.
        StepFrames(1);
        // The activation before the loop was the first arrival, so the pass with index 0 brings
        // the second.
        ASSERT_EQ(ArrivalsOf(g), use + 2) << "once per use";
        // If the draw were written back here, each use would start from the last result and the
        // goal would drift further away over the 200 uses.
        EXPECT_EQ(node->targetPosition, Vector3(0, 1, 4)) << "the content goal never changes";
        const Vector3 offset = g->GetTransform().GetPosition() - Vector3(0, 1, 4);
        // The radius bounds each axis on its own, so the allowed region is checked as a cube and
        // not as a sphere.
        for (int axis = 0; axis < 3; ++axis) {
            ASSERT_LE(std::fabs(offset[axis]), 0.5f + 1e-5f) << "use " << use << " axis " << axis;
            lowest[axis] = std::min(lowest[axis], offset[axis]);
            highest[axis] = std::max(highest[axis], offset[axis]);
        }
        // The goal drawn for this use is kept apart from the content goal and matches where the
        // enemy ended up.
        EXPECT_EQ(node->CurrentTargetPosition(), g->GetTransform().GetPosition());
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_LT(lowest[axis], -0.4f) << "the draws spread over the whole radius";
        EXPECT_GT(highest[axis], 0.4f);
    }
}

TEST_F(SpawnPathNodeTest, PooledFlightReStartsFromItsNewSpawnAndAnnouncesOncePerUse) {
    Enemy* g = MakeGhost("Pooled");
    auto* node = AddNode<EnemyBehaviourSpawnPath>(g, "Spawn");
    node->spawnType = SpawnType::FLY_TO_PLACE;
    node->spawnTime = 1.0f;
    // 60 times the frame step of 1/60 is 1, so the enemy is at its goal after one tick, yet the
    // arrival still waits for the full second.
    node->speed = 60.0f; // the whole way each tick
    node->targetPosition = {0, 2, 0};
    Activate(g);
    StepFrames(70);
    EXPECT_EQ(ArrivalsOf(g), 1);
    for (int use = 1; use <= 20; ++use) {
        // Each use spawns one unit further along x, so a goal left over from the previous use
        // would miss by at least that much.
        const Vector3 spawn(static_cast<float>(use), 0, -1);
        Respawn(g, spawn);
        EXPECT_TRUE(node->FinishedEnable()) << "a re-used entrance starts up at once";
        // Sixty-one ticks bring the arrival and one more is slack for the rounding of summed frame
        // times.
        StepFrames(62);
        ASSERT_EQ(ArrivalsOf(g), use + 1);
        EXPECT_NEAR(engine::Distance(g->GetTransform().GetPosition(), spawn + Vector3(0, 2, 0)), 0.0f, 1e-4f);
    }
}

TEST_F(SpawnPathNodeTest, CrawlWalksTheFormationsSplineFromItsStartOnEveryUse) {
    auto* formationObject = GameObject::Create("Formation");
    auto* formation = formationObject->AddComponent<CountingFormation>();
    auto* pathObject = GameObject::Create("Path");
    auto* spline = pathObject->AddComponent<engine::BezierSpline>();
    // A straight line along z from 0 to 6, which takes two seconds at speed 3.
    spline->points = {{{0, 0, 0}, {}, {0, 0, 1}}, {{0, 0, 6}, {0, 0, -1}, {}}};
    formation->path = spline;

    Enemy* g = MakeGhost("Crawler");
    g->GetTransform().SetParent(&formationObject->GetTransform(), false);
    auto* walker = g->GetGameObject().AddComponent<BezierWalkerWithSpeedStepped>();
    walker->speed = 3.0f;
    walker->lookForward = false;
    auto* node = AddNode<EnemyBehaviourSpawnPath>(g, "Spawn");
    node->spawnType = SpawnType::CRAWL;
    // The listener holds a reference it can test, so a path completed after the node is gone does
    // nothing.
    Ref<EnemyBehaviourSpawnPath> bound(node);
    // For a crawl the arrival comes from the walker finishing its path, passed on by this
    // listener, and not from a flight time.
    walker->onPathCompleted.AddListener([bound] {
        if (bound) bound->ReachedFinalSpawnPosition();
    });
    auto* member = AddNode<EnemyBehaviourFormationMember>(g, "Member");
    Activate(g);
    for (int use = 0; use < 3; ++use) {
        // Respawned well away from the spline, so that being at z 1.5 half a second later shows
        // the walk began again at the start of the path.
        if (use > 0) Respawn(g, {5, 5, 5});
        // The first use alone needs a frame for its start-up; later uses have their walker ready
        // at once.
        StepFrames(use == 0 ? 1 : 0);
        ASSERT_EQ(node->Walker(), walker);
        StepFrames(30); // half a second: 1.5 units along
        EXPECT_NEAR(g->GetTransform().GetPosition().z, 1.5f, 0.1f) << "use " << use;
        // Halfway checks see the arrivals of earlier uses and none yet from this one.
        EXPECT_EQ(ArrivalsOf(g), use);
        // Makes 2.5 seconds in all, past the two the path takes, so the enemy should rest at the
        // end.
        StepSeconds(2.0f);
        EXPECT_EQ(ArrivalsOf(g), use + 1);
        EXPECT_NEAR(g->GetTransform().GetPosition().z, 6.0f, 1e-3f);
    }
    EXPECT_EQ(member->Formation(), formation);
    EXPECT_GT(formation->updates, 100) << "the member hands its enemy over every tick";
}

TEST_F(SpawnPathNodeTest, SteppedWalkerLoopsAndFiresOncePerPassOnlyWhenStepped) {
    auto* go = GameObject::Create("Walker");
    auto* pathObject = GameObject::Create("Path");
    auto* spline = pathObject->AddComponent<engine::BezierSpline>();
    // A straight line along x, 3 units long.
    spline->points = {{{0, 0, 0}, {}, {1, 0, 0}}, {{3, 0, 0}, {-1, 0, 0}, {}}};
    auto* walker = go->AddComponent<BezierWalkerWithSpeedStepped>();
    walker->spline = spline;
    walker->speed = 6.0f;
    walker->lookForward = false;
    walker->travelMode = engine::TravelMode::Loop;
    int completed = 0;
    walker->onPathCompleted.AddListener([&completed] { ++completed; });
    // A second of frames would carry a self-moving walker 6 units.
    StepFrames(60);
    EXPECT_EQ(go->GetTransform().GetPosition(), Vector3(0.0f)) << "it does not move by itself";
    // 105 steps of 0.1 units: 10.5 units over a path of 3, so three passes ended.
    for (int i = 0; i < 105; ++i) {
        StepFrames(1);
        // The frame step supplies the time that has passed and this call does the moving: 6 / 60 =
        // 0.1 units.
        walker->SteppedUpdate();
    }
    EXPECT_EQ(completed, 3);
    // Three passes use up 9 of the 10.5 units, so the walker is 1.5 into the fourth. The distance
    // beyond the end carries over into the next pass.
    EXPECT_NEAR(go->GetTransform().GetPosition().x, 1.5f, 0.02f);
}

TEST_F(SpawnPathNodeTest, StackersPileNewcomersAtTheBottomLiftingAndTurningTheEarlierOnes) {
    auto* formationObject = GameObject::Create("Pile");
    formationObject->AddComponent<EnemyFormation>();
    auto* otherFormation = GameObject::Create("Other");
    otherFormation->AddComponent<EnemyFormation>();
    std::vector<Enemy*> members;
    for (int i = 0; i < 4; ++i) {
        Enemy* g = MakeGhost("Stacked");
        // The first three share one pile; the fourth joins another formation, where it should
        // neither lift the others nor be lifted.
        g->GetTransform().SetParent(&(i < 3 ? formationObject : otherFormation)->GetTransform(), false);
        g->GetGameObject().AddComponent<engine::BoxCollider>()->size = {1, 0.6f, 1};
        auto* rb = g->GetGameObject().AddComponent<engine::Rigidbody>();
        // Kinematic, so gravity and contacts do not shift the pile while its heights are compared.
        rb->isKinematic = true;
        AddNode<EnemyBehaviourStacker>(g, "Stack");
        members.push_back(g);
    }
    // Activated after all four are built, and the order matters: each activation puts that enemy
    // at the bottom of its pile.
    for (Enemy* g : members)
        Activate(g);
    // The collider height of 0.6 plus a gap of 0.001.
    const float h = 0.601f;
    const float rises[] = {2 * h, h, 0, 0};
    // Each newcomer turns those above it by 72 degrees, so the first, with two below it, stands at
    // 144.
    const float turns[] = {144, 72, 0, 0};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(members[i]->GetTransform().GetPosition().y, rises[i], 1e-5f);
        EXPECT_NEAR(members[i]->GetTransform().GetLocalEulerAngles().y, turns[i], 1e-3f);
    }

    // Gone from the pile, it no longer rises.
    members[0]->GetGameObject().SetActive(false);
    // Gets no box here, unlike the earlier ones; the second member still rises by 0.601, so the
    // lift does not depend on a box added to the newcomer.
    Enemy* late = MakeGhost("Stacked");
    late->GetTransform().SetParent(&formationObject->GetTransform(), false);
    AddNode<EnemyBehaviourStacker>(late, "Stack");
    Activate(late);
    // The inactive first member keeps its old height of 1.202, while the second climbs from 0.601
    // to the same value.
    EXPECT_NEAR(members[0]->GetTransform().GetPosition().y, 2 * h, 1e-5f);
    EXPECT_NEAR(members[1]->GetTransform().GetPosition().y, 2 * h, 1e-5f);
}

TEST_F(SpawnPathNodeTest, PooledStackerMadeOutsideAnyFormationJoinsThePileItIsSpawnedInto) {
    auto* pile = GameObject::Create("Pile");
    pile->AddComponent<EnemyFormation>();
    Enemy* bottom = MakeGhost("Stacked");
    bottom->GetTransform().SetParent(&pile->GetTransform(), false);
    bottom->GetGameObject().AddComponent<engine::BoxCollider>()->size = {1, 0.5f, 1};
    AddNode<EnemyBehaviourStacker>(bottom, "Stack");
    Activate(bottom);

    Enemy* pooled = MakeGhost("Stacked"); // made in the pool, then spawned into the pile
    AddNode<EnemyBehaviourStacker>(pooled, "Stack");
    // This first activation happens outside any formation. A node that looked for its pile just
    // once would go without one from here on.
    Activate(pooled);
    pooled->GetGameObject().SetActive(false);
    pooled->GetTransform().SetParent(&pile->GetTransform(), false);
    // Joining again on this activation makes the pooled enemy the newcomer, so the one already
    // there is lifted and turned.
    Activate(pooled);
    // The lifted enemy's own box height of 0.5 plus the 0.001 gap. In the previous test a newcomer
    // made the same way lifted a 0.6 box by 0.601, so the lifted one sets the step.
    EXPECT_NEAR(bottom->GetTransform().GetPosition().y, 0.501f, 1e-5f);
    EXPECT_NEAR(bottom->GetTransform().GetLocalEulerAngles().y, 72.0f, 1e-3f);
}

} // namespace
} // namespace nauro::test
