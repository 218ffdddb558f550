// The movement nodes at the fixed 60 Hz step: follower, impulse, rotator, scaler and waved height against their
// closed forms, the switch fade's soft start and stop, and game time standing still under pause.
#include <cmath>

#include "BehaviourTestSupport.h"
#include "engine/math/VectorMath.h"
#include "game/behaviours/EnemyBehaviourFollower.h"
#include "game/behaviours/EnemyBehaviourImpulse.h"
#include "game/behaviours/EnemyBehaviourRotator.h"
#include "game/behaviours/EnemyBehaviourScaler.h"
#include "game/behaviours/EnemyBehaviourWavedHeight.h"

namespace nauro::test {
namespace {

// The number of fade ticks until v0 eased toward 0 by `speed` per second falls below `minFade`.
int FadeOutTicks(float v0, float speed, float minFade) {
    // Solves |v0| x (1 - speed x step)^n = minFade for n and rounds up to whole ticks. For v0 = 3,
    // speed 1.5 and minFade 0.1 each tick keeps 0.975 of the speed, n comes to 134.3 and the
    // result is 135. The sign of v0 is dropped, so backward speeds work too; v0 must not be zero
    // and speed x step must stay below 1.
    return static_cast<int>(std::ceil(std::log(minFade / std::fabs(v0)) / std::log(1.0f - speed * kFrameStep)));
}

using MovementNodeTest = OneGhostTest;

// ---- Follower ----

struct FollowerRow {
    const char* name;
    EnemyBehaviourFollower::ETARGET target;
    Vector3 childLocal; // where the moved child starts, the ghost standing at the origin
    Vector3 point;      // the custom position (CUSTOM_POSITION rows)
    // The gap kept between the part and the point, measured level because the point takes the
    // part's height.
    float distance;
    // The share of the remaining way covered per second, not metres per second: 3 means 0.05 of
    // the way in each 60 Hz tick.
    float speed;
    int frames;
};

// Each row gets a ghost of its own, so no position or fade carries over. The part is a child
// object, which lets it move while the ghost stays at the origin as the core.
TEST_F(MovementNodeTest, FollowerClosesOnItsGoalByItsShareOfTheWayPerSecondWithoutTurning) {
    using T = EnemyBehaviourFollower::ETARGET;
    const FollowerRow rows[] = {
        {"core", T::CORE, {5, 1, 0}, {}, 2.0f, 3.0f, 30},
        {"core, long run", T::CORE, {0, 0.5f, -4}, {}, 1.0f, 1.5f, 240},
        {"custom position", T::CUSTOM_POSITION, {0, 0, 0}, {6, 3, 8}, 5.0f, 2.0f, 45},
    };
    for (const FollowerRow& r : rows) {
        SCOPED_TRACE(r.name);
        Enemy* g = MakeGhost("Follower");
        auto* child = GameObject::Create("Part", &g->GetTransform());
        child->GetTransform().SetLocalPosition(r.childLocal);
        // A turn other than zero, so that a node which reset the rotation or faced the part toward
        // its goal would fail the yaw check.
        child->GetTransform().SetRotation(engine::Euler(0, 33, 0));
        auto* node = AddNode<EnemyBehaviourFollower>(g, "Follow", false);
        node->target = r.target;
        node->childTransform = &child->GetTransform();
        node->targetDistance = r.distance;
        node->positionLerpSpeed = r.speed;
        node->customPosition = r.point;
        Activate(g);
        node->EnableBehaviour();

        // The goal lies on the line from the point to the part at the kept distance (height kept); the rest of
        // the way shrinks by (1 - speed x step) each tick.
        const Vector3 start = child->GetTransform().GetPosition();
        // The core is the origin because the ghost was activated there without being moved first.
        Vector3 point = r.target == T::CORE ? Vector3(0.0f) : r.point;
        point.y = start.y;
        // In the custom row the part starts at (0, 0, 0) and the point, brought down to its
        // height, is (6, 0, 8), 10 away. Keeping a distance of 5 puts the goal at (3, 0, 4).
        const Vector3 goal = point + engine::Normalized(start - point) * r.distance;
        const float k = r.speed * kFrameStep;
        // In the first row 3 units remain between (5, 1, 0) and the goal (2, 1, 0). With k = 0.05
        // over 30 ticks 0.95^30 = 0.215 of them is left, so x ends near 2.64.
        const Vector3 expected = goal + (start - goal) * std::pow(1.0f - k, static_cast<float>(r.frames));

        StepFrames(r.frames);
        const Vector3 at = child->GetTransform().GetPosition();
        EXPECT_NEAR(at.x, expected.x, 1e-3f);
        EXPECT_NEAR(at.y, expected.y, 1e-4f);
        EXPECT_NEAR(at.z, expected.z, 1e-3f);
        EXPECT_NEAR(Yaw(child->GetTransform()), 33.0f, 1e-2f) << "the follower moves without turning";
        EXPECT_TRUE(node->IsRunning);
        engine::DestroyImmediate(&g->GetGameObject());
    }
}

TEST_F(MovementNodeTest, FollowerAtCoreSettlesAtItsDistanceOnTheChildsSide) {
    auto* child = GameObject::Create("Part", &Self());
    child->GetTransform().SetLocalPosition({5, 0, 0});
    auto* node = AddNode<EnemyBehaviourFollower>(ghost, "Follow", false);
    node->childTransform = &child->GetTransform();
    node->targetDistance = 2.0f;
    node->positionLerpSpeed = 4.0f;
    // The ghost must be moved before it is activated: the core is then (1, 0, 1) and the part
    // starts at (6, 0, 1). Two units from the core on that same side is (3, 0, 1).
    Self().SetPosition({1, 0, 1});
    Activate(ghost);
    node->EnableBehaviour();
    StepSeconds(10.0f);
    EXPECT_NEAR(engine::Distance(child->GetTransform().GetPosition(), Vector3(3, 0, 1)), 0.0f, 1e-3f);
}

TEST_F(MovementNodeTest, FollowerOfThePlayerTakesItsOwnObjectsHeightAndCustomPlayerTheMovedParts) {
    // The nearest player with ignoreTargetY aims at the node object's height, not the moved part's.
    Player* player = MakePlayer({0, 5, 10});
    // Both targets follow the same player from the same start, so the differing end points come
    // from the height each one aims at.
    for (auto target :
         {EnemyBehaviourFollower::ETARGET::NEAREST_PLAYER, EnemyBehaviourFollower::ETARGET::CUSTOM_PLAYER}) {
        Enemy* g = MakeGhost("Follower");
        auto* child = GameObject::Create("Part", &g->GetTransform());
        child->GetTransform().SetLocalPosition({0, 2, 0});
        auto* node = AddNode<EnemyBehaviourFollower>(g, "Follow", false);
        node->target = target;
        node->childTransform = &child->GetTransform();
        node->targetDistance = 1.0f;
        node->positionLerpSpeed = 60.0f; // the whole way each tick
        Activate(g);
        node->EnableBehaviour();
        // The custom player is handed over after the node is enabled and is still used by the very
        // next tick.
        if (target == EnemyBehaviourFollower::ETARGET::CUSTOM_PLAYER) node->SetCustomPlayer(&player->GetTransform());
        StepFrames(1);
        const Vector3 at = child->GetTransform().GetPosition();
        if (target == EnemyBehaviourFollower::ETARGET::NEAREST_PLAYER) {
            // Aimed at (0, 0, 10) from (0, 2, 0): one unit short of it along that slope.
            const Vector3 expected = Vector3(0, 0, 10) - engine::Normalized(Vector3(0, -2, 10)) * 1.0f;
            // The slope (0, -2, 10) is 10.2 long, so stepping back one unit from the player's
            // point gives about (0, 0.2, 9.02): the part sinks as it nears.
            EXPECT_NEAR(engine::Distance(at, expected), 0.0f, 1e-3f);
        } else {
            // Here the aim is (0, 2, 10), level with the part, so the whole unit is taken off z
            // and the height stays at 2.
            EXPECT_NEAR(engine::Distance(at, Vector3(0, 2, 9)), 0.0f, 1e-3f);
        }
        engine::DestroyImmediate(&g->GetGameObject());
    }
}

TEST_F(MovementNodeTest, FollowerFadesOutOverItsClosedFormTicksAndFadesInOnlyOnce) {
    auto* node = AddNode<EnemyBehaviourFollower>(ghost, "Follow", false);
    node->target = EnemyBehaviourFollower::ETARGET::CUSTOM_POSITION;
    node->customPosition = {0, 0, 100};
    node->positionLerpSpeed = 3.0f;
    node->switchFadeSpeed = 1.5f;
    node->minFadeSpeed = 0.1f;
    Activate(ghost);
    node->EnableBehaviour();
    // Enabling a running node must be harmless; a restarted fade would show as a switching state
    // right away.
    node->EnableBehaviour();
    EXPECT_FALSE(node->IsSwitchingState()) << "the target already is the starting speed: no second fade";
    StepFrames(5);

    node->DisableBehaviour();
    // This comes to 135 ticks: after 134 the speed is still about 0.1009, just above the minimum
    // of 0.1, and one more takes it to 0.098.
    const int ticks = FadeOutTicks(3.0f, 1.5f, 0.1f);
    StepFrames(ticks - 1);
    EXPECT_TRUE(node->IsRunning) << "still fading out";
    EXPECT_NEAR(node->positionLerpSpeed, 3.0f * std::pow(1.0f - 1.5f * kFrameStep, ticks - 1.0f), 1e-4f);
    const Vector3 before = Self().GetPosition();
    StepFrames(1);
    EXPECT_FALSE(node->IsRunning);
    // Compared exactly, because the fade ends by setting the speed to zero instead of leaving the
    // small remainder.
    EXPECT_EQ(node->positionLerpSpeed, 0.0f);
    EXPECT_EQ(Self().GetPosition(), before) << "the tick that ends the fade moves nothing";

    // Enabled again it eases back in from 0 to its starting speed.
    node->EnableBehaviour();
    EXPECT_TRUE(node->IsSwitchingState());
    StepFrames(60);
    // The fade covers a share of what is still missing, so it starts fast and slows: after 60
    // ticks 0.975^60 = 0.219 of the way is left and the speed is about 2.34.
    EXPECT_NEAR(node->positionLerpSpeed, 3.0f * (1.0f - std::pow(1.0f - 1.5f * kFrameStep, 60.0f)), 1e-4f);
    StepSeconds(5.0f);
    EXPECT_FALSE(node->IsSwitchingState());
    // Easing alone would only come close to 3; the exact match shows that the fade ends by setting
    // the starting speed.
    EXPECT_EQ(node->positionLerpSpeed, 3.0f);
}

TEST_F(MovementNodeTest, FollowerAutoDisableCountsFromCreationNotFromItsLateEnable) {
    auto* node = AddNode<EnemyBehaviourFollower>(ghost, "Follow", false);
    node->positionLerpSpeed = 1.0f;
    node->AutoDisableTime = 1.0f;
    Activate(ghost);
    // The node stays disabled while its one second of life runs out, so the time is already up
    // when it is enabled.
    StepSeconds(2.0f);
    node->EnableBehaviour();
    // Enabling does not look at the elapsed time; the next tick does.
    EXPECT_FALSE(node->IsSwitchingState());
    StepFrames(1);
    EXPECT_TRUE(node->IsSwitchingState()) << "switched off on its first tick: the fade-out has started";
}

TEST_F(MovementNodeTest, FollowerResetsToItsSpawnPointWhenItsObjectGoes) {
    auto* node = AddNode<EnemyBehaviourFollower>(ghost, "Follow", false);
    node->target = EnemyBehaviourFollower::ETARGET::CUSTOM_POSITION;
    node->customPosition = {10, 0, 0};
    node->positionLerpSpeed = 2.0f;
    Self().SetPosition({1, 0, 2});
    Activate(ghost);
    node->EnableBehaviour();
    StepFrames(30);
    // Makes sure the ghost has really left its start, or the check after the reset would prove
    // nothing.
    EXPECT_GT(Self().GetPosition().x, 2.0f);
    ghost->GetGameObject().SetActive(false);
    // The reset happens within SetActive itself, with no frame in between, and restores the exact
    // position held at activation.
    EXPECT_EQ(Self().GetPosition(), Vector3(1, 0, 2));
}

// ---- Impulse ----

TEST_F(MovementNodeTest, ImpulseTurnsByTheSumOfItsFadingSpeedAndStopsOnce) {
    struct Row {
        EnemyBehaviourImpulse::ETARGET target;
        float speed;
    };
    // The negative speed checks that the fade-out compares the size of the speed and not its
    // signed value. With CORE the pivot is the spawn point, where the ghost stands, so both rows
    // give a pure turn.
    for (const Row& r :
         {Row{EnemyBehaviourImpulse::ETARGET::SELF, 120.0f}, Row{EnemyBehaviourImpulse::ETARGET::CORE, -90.0f}}) {
        Enemy* g = MakeGhost("Impulse");
        auto* node = AddNode<EnemyBehaviourImpulse>(g, "Impulse", false);
        node->target = r.target;
        node->impulseSpeed = r.speed;
        node->switchFadeSpeed = 1.2f;
        Activate(g);
        node->EnableBehaviour();
        // Tick i turns by speed x (1 - a)^i x step, up to the tick whose speed falls below the minimum.
        const float a = 1.2f * kFrameStep;
        // The node's minimum is left at its default, which is the 0.05 used here. The rows take
        // 386 and 372 ticks.
        const int ticks = FadeOutTicks(r.speed, 1.2f, 0.05f);
        float expected = 0.0f;
        // The sum starts at i = 1 because the speed fades before it is applied: the first tick at
        // 120 turns by 120 x 0.98 / 60 = 1.96 degrees. It stops before the last tick, which only
        // ends the impulse. The totals, about 98 and -73 degrees, stay within half a turn.
        for (int i = 1; i < ticks; ++i)
            expected += r.speed * std::pow(1.0f - a, static_cast<float>(i)) * kFrameStep;
        StepFrames(ticks - 1);
        EXPECT_TRUE(node->IsRunning);
        StepFrames(1);
        EXPECT_FALSE(node->IsRunning);
        EXPECT_NEAR(Yaw(g->GetTransform()), expected, 0.05f);
        EXPECT_NEAR(engine::Distance(g->GetTransform().GetPosition(), Vector3(0.0f)), 0.0f, 1e-4f)
            << "turning about its own spawn point leaves it in place";
        engine::DestroyImmediate(&g->GetGameObject());
    }
}

TEST_F(MovementNodeTest, ImpulseWithRandomDirectionTurnsEitherWayAndPositionTypeMovesNothing) {
    int left = 0, right = 0;
    // A fixed seed gives the same directions on each run, so the counts below cannot fail by
    // chance.
    Random::InitState(1234);
    for (int i = 0; i < 40; ++i) {
        Enemy* g = MakeGhost("Impulse");
        auto* node = AddNode<EnemyBehaviourImpulse>(g, "Impulse", false);
        node->target = EnemyBehaviourImpulse::ETARGET::SELF;
        node->impulseSpeed = 300.0f;
        // Halves the speed each tick, so 300 falls below 0.05 in 13 ticks and the 30 stepped below
        // are enough.
        node->switchFadeSpeed = 30.0f;
        node->randomizeImpulseDirection = true;
        Activate(g);
        node->EnableBehaviour();
        (node->CurrentImpulseSpeed() < 0 ? left : right)++;
        StepFrames(30);
        EXPECT_FALSE(node->IsRunning) << "either way the fade-out ends";
        engine::DestroyImmediate(&g->GetGameObject());
    }
    EXPECT_GT(left, 8);
    EXPECT_GT(right, 8);

    auto* node = AddNode<EnemyBehaviourImpulse>(ghost, "Impulse", false);
    node->type = EnemyBehaviourImpulse::ETYPE::POSITION;
    node->target = EnemyBehaviourImpulse::ETARGET::SELF;
    node->impulseSpeed = 200.0f;
    Activate(ghost);
    node->EnableBehaviour();
    // At the default fade a speed of 200 needs 411 ticks to die out; ten seconds give 600.
    StepSeconds(10.0f);
    EXPECT_FALSE(node->IsRunning);
    EXPECT_NEAR(Yaw(Self()), 0.0f, 1e-4f);
}

// ---- Rotator ----

struct RotatorRow {
    const char* name;
    EnemyBehaviourRotator::ETARGET target;
    Vector3 start;
    float speed;
    // When set, the speed is the angle per second itself; otherwise it is divided by the distance
    // to the pivot.
    bool fixOrbital;
    bool reverse;
    float multiplier;
    // Signed, with the direction and the multiplier worked in: 90 / 2 = 45, 60 as it is, -(40 x 2)
    // = -80 and 100 / 5 = 20.
    float expectedDegreesPerSecond;
};

TEST_F(MovementNodeTest, RotatorOrbitsItsPivotAtTheSpeedItsRadiusGives) {
    using T = EnemyBehaviourRotator::ETARGET;
    Player* player = MakePlayer({0, 0, 0});
    const RotatorRow rows[] = {
        {"radius 2, speed per unit of radius", T::CUSTOM_POSITION, {2, 0, 0}, 90.0f, false, false, 1.0f, 45.0f},
        {"fixed orbital speed", T::CUSTOM_POSITION, {3, 0, 0}, 60.0f, true, false, 1.0f, 60.0f},
        {"reversed, speed multiplier 2", T::CUSTOM_POSITION, {4, 0, 0}, 40.0f, true, true, 2.0f, -80.0f},
        {"about the player", T::NEAREST_PLAYER, {0, 0, 5}, 100.0f, false, false, 1.0f, 20.0f},
    };
    for (const RotatorRow& r : rows) {
        SCOPED_TRACE(r.name);
        Enemy* g = MakeGhost("Rotator");
        g->GetTransform().SetPosition(r.start);
        auto* node = AddNode<EnemyBehaviourRotator>(g, "Orbit", false);
        node->target = r.target;
        node->rotationSpeed = r.speed;
        node->fixOrbitalSpeed = r.fixOrbital;
        node->customPosition = {0, 0, 0};
        Activate(g);
        g->EnemySpeedMultiplier(r.multiplier);
        node->SetDirection(r.reverse);
        node->EnableBehaviour();
        StepFrames(90);
        const float radius = glm::length(r.start);
        // 90 frames are 1.5 seconds.
        const float angle = r.expectedDegreesPerSecond * 1.5f * Mathf::Deg2Rad;
        // Turning about world up by a positive angle takes +x towards -z.
        const Vector3 s = r.start;
        // The first row turns by 67.5 degrees, which takes (2, 0, 0) to about (0.77, 0, -1.85).
        const Vector3 expected(s.x * std::cos(angle) + s.z * std::sin(angle), 0,
                               -s.x * std::sin(angle) + s.z * std::cos(angle));
        const Vector3 at = g->GetTransform().GetPosition();
        EXPECT_NEAR(engine::Distance(at, expected), 0.0f, 2e-3f) << at.x << "," << at.z;
        // Checked apart from the position, as an orbit built from small steps must not drift in or
        // out.
        EXPECT_NEAR(glm::length(at), radius, 1e-3f);
        engine::DestroyImmediate(&g->GetGameObject());
    }
    (void)player;
}

TEST_F(MovementNodeTest, RotatorStandingOnItsPivotStaysPutInsteadOfTurningByAnInfiniteAngle) {
    auto* node = AddNode<EnemyBehaviourRotator>(ghost, "Orbit", false);
    node->target = EnemyBehaviourRotator::ETARGET::CORE; // its own spawn point, where it stands
    node->rotationSpeed = 30.0f;
    Self().SetPosition({1, 0, 1});
    Activate(ghost);
    node->EnableBehaviour();
    StepFrames(30);
    EXPECT_EQ(Self().GetPosition(), Vector3(1, 0, 1));
    const Quaternion q = Self().GetRotation();
    // A NaN from the zero radius would show in w and y, the two parts that a turn about the up
    // axis changes.
    EXPECT_FALSE(std::isnan(q.w) || std::isnan(q.y));
    EXPECT_EQ(q, engine::QuaternionIdentity);
}

TEST_F(MovementNodeTest, RotatorSpinsInPlaceFadesOutAndIsRefusedByADeadEnemy) {
    auto* node = AddNode<EnemyBehaviourRotator>(ghost, "Spin", false);
    node->target = EnemyBehaviourRotator::ETARGET::SELF;
    node->rotationSpeed = 45.0f;
    Activate(ghost);
    node->EnableBehaviour();
    StepFrames(60);
    EXPECT_NEAR(Yaw(Self()), 45.0f, 1e-2f);
    node->DisableBehaviour();
    // Fade speed and minimum are the node's defaults; from 45 this takes 337 ticks.
    StepFrames(FadeOutTicks(45.0f, 1.2f, 0.05f));
    EXPECT_FALSE(node->IsRunning);
    EXPECT_EQ(node->rotationSpeed, 0.0f);

    Enemy* dead = MakeGhost("Dead", 1);
    auto* other = AddNode<EnemyBehaviourRotator>(dead, "Spin", false);
    Activate(dead);
    dead->Kill();
    other->EnableBehaviour();
    EXPECT_FALSE(other->IsRunning);
}

TEST_F(MovementNodeTest, RotatorIgnoringItsParentSetsWorldAnglesWithoutSignOrMultiplier) {
    auto* parent = GameObject::Create("Formation");
    parent->GetTransform().SetRotation(engine::Euler(0, 30, 0));
    // Keeps the local pose, so the ghost takes on the parent's yaw of 30 and starts from there in
    // the world.
    Self().SetParent(&parent->GetTransform(), false);
    auto* node = AddNode<EnemyBehaviourRotator>(ghost, "Spin", false);
    node->target = EnemyBehaviourRotator::ETARGET::SELF;
    node->ignoreParent = true;
    node->rotationSpeed = 30.0f;
    Activate(ghost);
    ghost->EnemySpeedMultiplier(3.0f);
    node->SetDirection(true);
    node->EnableBehaviour();
    StepFrames(60);
    // Had the reversed direction and the multiplier of 3 counted, the yaw would be 30 - 90 = -60.
    EXPECT_NEAR(Yaw(Self()), 60.0f, 1e-2f) << "world yaw 30 plus 30 degrees per second";
}

// ---- Scaler ----

TEST_F(MovementNodeTest, ScalerBlendsItsShareEachTickAndAScaleOfZeroFadesOut) {
    Self().SetLocalScale(Vector3(2.0f));
    auto* node = AddNode<EnemyBehaviourScaler>(ghost, "Scale", false);
    node->scale = 1.0f;
    // A share per tick that is not scaled by the frame time, unlike switchFadeSpeed, whose 6 per
    // second makes 0.1 per tick.
    node->lerpSpeed = 0.5f;
    node->switchFadeSpeed = 6.0f;
    Activate(ghost);
    node->EnableBehaviour();
    StepFrames(1);
    // The aimed scale fades 2 -> 1 by 0.1 of the way; the object covers half the way to it.
    const float aimed = 2.0f + (1.0f - 2.0f) * 0.1f;
    EXPECT_NEAR(node->CurrentScale(), aimed, 1e-5f);
    // Two blends follow one another: the aimed scale goes from 2 to 1.9, then the object covers
    // half of that and stands at 1.95.
    EXPECT_NEAR(Self().GetLocalScale().y, 2.0f + (aimed - 2.0f) * 0.5f, 1e-5f);
    StepSeconds(5.0f);
    EXPECT_NEAR(Self().GetLocalScale().x, 1.0f, 1e-3f);
    EXPECT_TRUE(node->IsRunning);

    Enemy* g = MakeGhost("Shrink");
    auto* shrink = AddNode<EnemyBehaviourScaler>(g, "Scale", false);
    shrink->scale = 0.0f;
    Activate(g);
    shrink->EnableBehaviour();
    // The aimed scale starts from the object's own 1.0 and takes 149 ticks to fall below the
    // default minimum.
    const int ticks = FadeOutTicks(1.0f, 1.2f, 0.05f);
    StepFrames(ticks - 1);
    EXPECT_TRUE(shrink->IsRunning);
    const float reached = g->GetTransform().GetLocalScale().x;
    StepFrames(1);
    EXPECT_FALSE(shrink->IsRunning);
    EXPECT_EQ(g->GetTransform().GetLocalScale().x, reached) << "left at the scale it reached";
    // The object trails the aimed scale, so it is still above the minimum when the fade ends.
    EXPECT_GT(reached, 0.05f);
}

// ---- Waved height ----

TEST_F(MovementNodeTest, WavedHeightHoversOnItsSineAboveItsReferenceStartingHalfWay) {
    auto* reference = GameObject::Create("Reference");
    reference->GetTransform().SetPosition({3, 1, -2});
    auto* node = AddNode<EnemyBehaviourWavedHeight>(ghost, "Hover", false);
    node->minHeight = 0.5f;
    node->maxHeight = 1.5f;
    node->referenceTransform = &reference->GetTransform();
    node->positionLerpSpeed = 60.0f; // the whole way each tick: the object sits on the hover point
    node->floatLerpSpeed = 2.0f;
    Activate(ghost);
    // Lets some time pass first, so that a wave counted from activation instead of from the enable
    // would be out of phase.
    StepFrames(7);
    node->EnableBehaviour();
    const float t0 = Time::time;
    float lowest = 10.0f, highest = -10.0f;
    for (int frame = 1; frame <= 240; ++frame) {
        StepFrames(1);
        const Vector3 at = Self().GetPosition();
        // The heights are offsets from the reference at y = 1, which gives a range of 1.5 to 2.5.
        // The sine is shifted to run from 0 to 2 and halved; on the first frame sin(0.033) puts
        // the object at about 2.017.
        const float expected = 1.5f + (std::sin((Time::time - t0) * 2.0f) + 1.0f) * 0.5f;
        ASSERT_NEAR(at.y, expected, 1e-4f) << "frame " << frame;
        ASSERT_NEAR(at.x, 3.0f, 1e-5f);
        ASSERT_NEAR(at.z, -2.0f, 1e-5f);
        if (frame == 1) {
            EXPECT_NEAR(at.y, 2.0f, 0.02f) << "starts half-way";
        }
        // 240 frames at 2 radians per second cover 8 radians, more than a full wave, so both ends
        // of the range are passed.
        lowest = std::min(lowest, at.y);
        highest = std::max(highest, at.y);
    }
    EXPECT_NEAR(lowest, 1.5f, 1e-3f);
    EXPECT_NEAR(highest, 2.5f, 1e-3f);
}

TEST_F(MovementNodeTest, WavedHeightWithoutReferenceUsesWorldHeightsAndEasesTowardThem) {
    Self().SetPosition({1, 0, 1});
    auto* node = AddNode<EnemyBehaviourWavedHeight>(ghost, "Hover", false);
    // Equal heights flatten the wave, leaving only the easing to be measured.
    node->minHeight = 1.0f;
    node->maxHeight = 1.0f;
    node->positionLerpSpeed = 2.0f;
    Activate(ghost);
    node->EnableBehaviour();
    StepFrames(30);
    // One thirtieth of the way per tick leaves 0.362 of it after 30, so the height is about 0.638.
    EXPECT_NEAR(Self().GetPosition().y, 1.0f - std::pow(1.0f - 2.0f * kFrameStep, 30.0f), 1e-4f);
    EXPECT_NEAR(Self().GetPosition().x, 1.0f, 1e-6f);
}

// ---- Pause ----

TEST_F(MovementNodeTest, UnderPauseNothingFadesOrMovesExceptTheScalersPerTickBlend) {
    auto* follow = AddNode<EnemyBehaviourFollower>(ghost, "Follow", false);
    follow->target = EnemyBehaviourFollower::ETARGET::CUSTOM_POSITION;
    follow->customPosition = {0, 0, 50};
    follow->positionLerpSpeed = 1.0f;
    auto* spin = AddNode<EnemyBehaviourRotator>(ghost, "Spin", false);
    spin->target = EnemyBehaviourRotator::ETARGET::SELF;
    spin->rotationSpeed = 90.0f;
    auto* hover = AddNode<EnemyBehaviourWavedHeight>(ghost, "Hover", false);
    hover->minHeight = 0.0f;
    hover->maxHeight = 2.0f;
    hover->positionLerpSpeed = 5.0f;
    hover->floatLerpSpeed = 3.0f;
    auto* scaler = AddNode<EnemyBehaviourScaler>(ghost, "Scale", false);
    scaler->scale = 3.0f;
    Activate(ghost);
    // The element type is spelled out because the four pointers have different types and a plain
    // braced list could not deduce one.
    for (EnemyBehaviour* n : std::initializer_list<EnemyBehaviour*>{follow, spin, hover, scaler})
        n->EnableBehaviour();
    StepFrames(20);
    // Starts a fade-out just before the pause, so that there is a fade in progress to be held
    // still.
    follow->DisableBehaviour();

    Time::timeScale = 0.0f;
    const Vector3 position = Self().GetPosition();
    const float yaw = Yaw(Self());
    const float speed = follow->positionLerpSpeed;
    const float scaleBefore = Self().GetLocalScale().x;
    // Frames still run at a time scale of zero; only the frame time is zero, so whatever is
    // multiplied by it stops.
    StepFrames(120);
    EXPECT_EQ(Self().GetPosition(), position);
    EXPECT_NEAR(Yaw(Self()), yaw, 1e-5f);
    EXPECT_EQ(follow->positionLerpSpeed, speed) << "the fade stands still";
    EXPECT_TRUE(follow->IsRunning);
    // The aimed scale is held as well, but the object had not caught up with it and goes on
    // closing the gap.
    EXPECT_NE(Self().GetLocalScale().x, scaleBefore) << "the scaler's blend goes on per tick";

    Time::timeScale = 1.0f;
    StepFrames(10);
    // The nodes pick up where they stopped, without being enabled again.
    EXPECT_NE(Self().GetPosition(), position);
}

} // namespace
} // namespace nauro::test
