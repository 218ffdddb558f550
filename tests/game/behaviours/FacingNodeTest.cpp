// The facing, avoidance, teleport and transparency nodes: the look-at's blend, angle limits, rig aim target and
// weight, late re-apply; the avoidance push and its drop distance; every teleport kind; the stealth fade.
#include <cmath>

#include "BehaviourTestSupport.h"
#include "engine/anim/RigConstraints.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/Material.h"
#include "game/behaviours/EnemyBehaviourAvoidCollision.h"
#include "game/behaviours/EnemyBehaviourLookAt.h"
#include "game/behaviours/EnemyBehaviourMaterialTransparency.h"
#include "game/behaviours/EnemyBehaviourTeleporter.h"

namespace nauro::test {
namespace {

// Ticked after the graph, like an animation: puts the rotation back.
class PoseReset : public Component {
    NAURO_TYPE(PoseReset, Component)
public:
    static void Describe(TypeBuilder<PoseReset>&) {}

protected:
    // Writes identity every frame, so a turn made earlier in the frame is gone by its end unless
    // something applies it again later. The late re-apply test relies on that.
    void Update() override { GetTransform().SetRotation(engine::QuaternionIdentity); }
};

using FacingNodeTest = OneGhostTest;

// ---- Look-at ----

struct LookRow {
    // Goes into the scoped trace, so a failing expectation tells which row it came from.
    const char* name;
    EnemyBehaviourLookAt::ETARGET target;
    Vector3 point; // the player's or the custom position
    float speed;
    bool invert;
    // Degrees about y added on top of the look direction: a point on +x gives 90, and an offset of
    // 30 makes it 120.
    float offsetYaw;
    int frames;
    // In degrees, with left turns negative: a point on -x is -90, not 270.
    float expectedYaw;
};

TEST_F(FacingNodeTest, LookAtBlendsTowardItsPointByItsSpeedAtTheFixedStep) {
    using T = EnemyBehaviourLookAt::ETARGET;
    // One player stands at (4, 0, 4) for all rows, but only the NEAREST_PLAYER row aims at it; its
    // yaw is atan2(4, 4) = 45. The other rows aim at their custom position and must ignore the
    // player.
    Player* player = MakePlayer({4, 0, 4});
    // Blend = speed x step: 100 turns fully in one frame (1.67, clamped); 6 blends a tenth of the way, which
    // for a normalised quaternion blend of a quarter turn is this angle.
    const float a = 6.0f * kFrameStep;
    // Sine and cosine of 45 degrees are equal, so this one value serves as both the w and the y
    // part of the quarter turn's quaternion.
    const float s45 = std::sin(45.0f * Mathf::Deg2Rad);
    // Blending identity with the quarter turn gives w = 0.9 + 0.0707 and y = -0.0707. Normalising
    // keeps their ratio, so the yaw is -2 x atan(0.0728), about -8.33 degrees. A blend at constant
    // angular speed would give -9, which the tolerance tells apart.
    const float slowYaw = -2.0f * std::atan2(a * s45, 1.0f - a + a * s45) * Mathf::Rad2Deg;
    const LookRow rows[] = {
        {"player, full turn in a frame", T::NEAREST_PLAYER, {4, 0, 4}, 100.0f, false, 0.0f, 1, 45.0f},
        {"custom position, inverted", T::CUSTOM_POSITION, {5, 0, 0}, 100.0f, true, 0.0f, 1, -90.0f},
        {"custom position, offset", T::CUSTOM_POSITION, {5, 0, 0}, 100.0f, false, 30.0f, 1, 120.0f},
        {"slow blend, one frame", T::CUSTOM_POSITION, {-5, 0, 0}, 6.0f, false, 0.0f, 1, slowYaw},
    };
    for (const LookRow& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row gets its own ghost, because the expected angles hold only for a blend that
        // starts from the unturned rotation.
        Enemy* g = MakeGhost("Looker");
        auto* node = AddNode<EnemyBehaviourLookAt>(g, "Look", false);
        node->target = r.target;
        node->lookAtSpeed = r.speed;
        node->invertLookAtDirection = r.invert;
        node->customPosition = r.point;
        node->localEulerAngleOffset = {0, r.offsetYaw, 0};
        Activate(g);
        node->EnableBehaviour();
        StepFrames(r.frames);
        EXPECT_NEAR(Yaw(g->GetTransform()), r.expectedYaw, 1e-3f);
        // Removes the ghost before the next row, so that two lookers are not alive at the same
        // time.
        engine::DestroyImmediate(&g->GetGameObject());
    }
    (void)player;
}

// Two nodes on one ghost cover both ways of working: one turns the ghost itself, the other moves a
// rig's aim target and eases the constraint's weight. Both must stand still at time scale 0 and go
// on afterwards.
TEST_F(FacingNodeTest, UnderPauseTheLookAtNeitherTurnsNorEasesItsRigWeight) {
    auto* rig = GameObject::Create("Rig", &Self());
    auto* constraint = rig->AddComponent<engine::MultiAimConstraint>();
    // The aim target hangs below the ghost, so a turn of the ghost would also carry it along in
    // world space. Its position check under pause therefore depends on both nodes holding still.
    auto* aim = GameObject::Create("AimTarget", &rig->GetTransform());
    auto* turn = AddNode<EnemyBehaviourLookAt>(ghost, "Turn", false);
    turn->target = EnemyBehaviourLookAt::ETARGET::CUSTOM_POSITION;
    turn->customPosition = {5, 0, 0};
    turn->lookAtSpeed = 2.0f;
    auto* aimNode = AddNode<EnemyBehaviourLookAt>(ghost, "Aim", false);
    aimNode->target = EnemyBehaviourLookAt::ETARGET::CUSTOM_POSITION;
    aimNode->customPosition = {0, 0, 5};
    aimNode->lookAtSpeed = 2.0f;
    aimNode->multiAimConstraintAimTarget = &aim->GetTransform();
    Activate(ghost);
    turn->EnableBehaviour();
    aimNode->EnableBehaviour();
    // At speed 2 a frame closes about 1/30 of what is left, so after ten frames roughly 70 percent
    // of the turn is still to come. Any movement under pause would show clearly.
    StepFrames(10);
    Time::timeScale = 0.0f;
    const float yaw = Yaw(Self());
    const Vector3 aimAt = aim->GetTransform().GetPosition();
    const float weight = constraint->GetWeight();
    StepFrames(60);
    EXPECT_NEAR(Yaw(Self()), yaw, 1e-4f);
    EXPECT_NEAR(engine::Distance(aim->GetTransform().GetPosition(), aimAt), 0.0f, 1e-4f);
    // Compared exactly: with no game time passing, the weight has no reason to change even by a
    // rounding step.
    EXPECT_EQ(constraint->GetWeight(), weight);
    Time::timeScale = 1.0f;
    StepFrames(1);
    // Shows that it was the pause that held the turn, and not a node that had already arrived or
    // switched off.
    EXPECT_GT(Yaw(Self()), yaw);
}

TEST_F(FacingNodeTest, LookAtKeepsLocalAnglesWithinTheirLimits) {
    auto* child = GameObject::Create("Head", &Self());
    auto* node = AddNode<EnemyBehaviourLookAt>(ghost, "Look", false);
    node->target = EnemyBehaviourLookAt::ETARGET::CUSTOM_POSITION;
    // With a child transform set, the node turns that child, so the yaw is read from the head and
    // not from the ghost.
    node->childTransform = &child->GetTransform();
    node->localEulerAngleLimit = {0, 30, 0};
    struct Row {
        Vector3 point;
        float expectedYaw;
    };
    // Yaw 350 reads as -10 and is kept; -60 is held at -30; +90 at +30.
    const Row rows[] = {{{-std::sin(10 * Mathf::Deg2Rad), 0, std::cos(10 * Mathf::Deg2Rad)}, -10.0f},
                        {{-std::sin(60 * Mathf::Deg2Rad), 0, std::cos(60 * Mathf::Deg2Rad)}, -30.0f},
                        {{5, 0, 0}, 30.0f}};
    Activate(ghost);
    node->EnableBehaviour();
    for (const Row& r : rows) {
        // Moves the point while the node is running. The rows share one node and start from the
        // previous row's angle, so each must arrive within its single frame, even when going from
        // -30 to +30.
        node->SetCustomData(r.point);
        StepFrames(1);
        EXPECT_NEAR(Yaw(child->GetTransform()), r.expectedYaw, 1e-2f);
    }
}

TEST_F(FacingNodeTest, LookAtWithARigMovesOnlyTheAimTargetAndEasesTheWeightInAndOut) {
    auto* rig = GameObject::Create("Rig", &Self());
    auto* constraint = rig->AddComponent<engine::MultiAimConstraint>();
    // Starts the weight at the lower end of the ease, which the formula checked below assumes.
    constraint->SetWeight(0.0f);
    auto* aim = GameObject::Create("AimTarget", &rig->GetTransform());
    auto* twistObject = GameObject::Create("Spine", &Self());
    auto* twist = twistObject->AddComponent<engine::TwistChainConstraint>();
    auto* node = AddNode<EnemyBehaviourLookAt>(ghost, "Look", false);
    node->target = EnemyBehaviourLookAt::ETARGET::CUSTOM_POSITION;
    node->customPosition = {0, 1, 6};
    node->lookAtSpeed = 3.0f;
    node->multiAimConstraintAimTarget = &aim->GetTransform();
    node->twistChainTransform = &twistObject->GetTransform();
    node->multiAimWeightLookAtSpeed = 2.0f;
    Activate(ghost);
    // The node is given only the aim target. It finds the constraint on that target's parent, and
    // has it as soon as the ghost is activated.
    ASSERT_EQ(node->GetMultiAimConstraint(), constraint);
    node->EnableBehaviour();
    StepFrames(9);
    // The aim target covers 3 x step of the way a frame; nothing turns.
    const float left = std::pow(1.0f - 3.0f * kFrameStep, 9.0f);
    EXPECT_NEAR(aim->GetTransform().GetPosition().z, 6.0f * (1.0f - left), 1e-3f);
    EXPECT_NEAR(Yaw(Self()), 0.0f, 1e-5f);
    // An exact comparison, since with a rig the node must not write the ghost's rotation at all.
    EXPECT_EQ(Self().GetRotation(), engine::QuaternionIdentity);
    // Weight = SmoothStep(0, 1, 2 x elapsed).
    const float s = 9 * kFrameStep * 2.0f;
    EXPECT_NEAR(constraint->GetWeight(), s * s * (3 - 2 * s), 1e-4f);
    // The twist chain has no ease of its own; it is given the same weight as the aim constraint.
    EXPECT_EQ(twist->GetWeight(), constraint->GetWeight());
    StepSeconds(1.0f);
    EXPECT_NEAR(constraint->GetWeight(), 1.0f, 1e-5f);

    // Disabling does not cut the weight off. The component stays enabled to ease it out, and only
    // then switches itself off.
    node->DisableBehaviour();
    int frames = 0;
    // The cap of 600 frames keeps the test from hanging if the component stays enabled; the
    // expectation after the loop then fails instead.
    while (node->IsEnabled() && frames < 600) {
        StepFrames(1);
        ++frames;
    }
    EXPECT_FALSE(node->IsEnabled()) << "the component switches itself off once the weight is back to 0";
    // The ease must end on a plain 0 and not on the small remainder at which it is cut short.
    EXPECT_EQ(constraint->GetWeight(), 0.0f);
    // SmoothStep(1, 0, 2 x elapsed) is below 0.001 from about 0.49 s; one frame later it switches off.
    EXPECT_NEAR(frames * kFrameStep, 0.5f, 0.05f);
}

TEST_F(FacingNodeTest, LookAtReappliesItsTurnAfterTheFramesOtherUpdatesWhenAsked) {
    Player* player = MakePlayer({5, 0, 0});
    auto* node = AddNode<EnemyBehaviourLookAt>(ghost, "Look", false);
    node->useLateUpdate = true;
    // Added after the look-at node, so its Update undoes the turn made in the same frame. What
    // remains visible at the frame's end comes from the late re-apply.
    ghost->GetGameObject().AddComponent<PoseReset>();
    Activate(ghost);
    node->EnableBehaviour();
    StepFrames(2);
    EXPECT_NEAR(Yaw(Self()), 90.0f, 1e-3f);
    // The node still turns the ghost in its normal tick, but the reset now has the last word and
    // the yaw reads 0.
    node->useLateUpdate = false;
    StepFrames(1);
    EXPECT_NEAR(Yaw(Self()), 0.0f, 1e-3f);
    (void)player;
}

TEST_F(FacingNodeTest, LookAtCustomPlayerTakesThePlayerOnItsFirstTickAndTurnsFromTheNext) {
    Player* player = MakePlayer({0, 0, -3});
    auto* node = AddNode<EnemyBehaviourLookAt>(ghost, "Look", false);
    node->target = EnemyBehaviourLookAt::ETARGET::CUSTOM_PLAYER;
    Activate(ghost);
    node->EnableBehaviour();
    StepFrames(1);
    // The first tick is spent on finding the player, and the look target is already set when it
    // ends.
    EXPECT_EQ(node->LookTarget(), &player->GetTransform());
    EXPECT_NEAR(Yaw(Self()), 0.0f, 1e-4f) << "the point stays as it was on that tick";
    StepFrames(1);
    // A player straight behind may be reported as +180 or -180, which are the same heading, so the
    // sign is dropped.
    EXPECT_NEAR(std::fabs(Yaw(Self())), 180.0f, 1e-3f);
}

TEST_F(FacingNodeTest, LookAtTurnsItsSecondObjectTowardThePointAheadOfThePlayerUnlessItIsTooClose) {
    Player* player = MakePlayer({0, 0, 4});
    player->GetTransform().SetRotation(engine::Euler(0, 90, 0)); // facing +x: the point is 2 ahead of it
    auto* eyes = GameObject::Create("Eyes");
    // The eyes are 2 from the player, beyond the minimum of 1.5, and 4 from the point ahead of it.
    eyes->GetTransform().SetPosition({-2, 0, 4});
    auto* node = AddNode<EnemyBehaviourLookAt>(ghost, "Look", false);
    node->applyLookAtRotationTransform = &eyes->GetTransform();
    node->applyLookAtRotationForwardOffset = 2.0f;
    node->applyLookAtRotationMinDistanceFromTarget = 1.5f;
    // Puts the ghost on the other side of the player, facing -x. Its yaw of -90 is then the
    // opposite of the eyes' +90, so it is plain which rotation the eyes have taken.
    Self().SetPosition({5, 0, 4});
    Activate(ghost);
    node->EnableBehaviour();
    StepFrames(1);
    EXPECT_NEAR(Yaw(eyes->GetTransform()), 90.0f, 1e-3f) << "toward (2, 0, 4)";
    EXPECT_NEAR(Yaw(Self()), -90.0f, 1e-3f);

    // Within the minimum distance of the player it takes the node object's rotation instead.
    eyes->GetTransform().SetPosition({-1, 0, 4});
    // The eyes are now 1 from the player but still 3 from the point ahead. Only the distance to
    // the player can bring about the change.
    StepFrames(1);
    EXPECT_NEAR(Yaw(eyes->GetTransform()), -90.0f, 1e-3f);
}

// ---- Avoidance ----

class AvoidanceTest : public FacingNodeTest {
protected:
    // A ghost with a body collider (tag "Enemy") and a trigger child on the avoidance layer.
    Enemy* MakeBody(const std::string& name, const Vector3& at) {
        Enemy* e = MakeGhost(name);
        e->GetTransform().SetPosition(at);
        // Kinematic, so gravity and contacts do not move the ghost, and any change of position
        // comes from the node.
        e->GetGameObject().AddComponent<engine::Rigidbody>()->isKinematic = true;
        e->GetGameObject().AddComponent<engine::SphereCollider>()->radius = 0.1f;
        // The detection range sits on a child because it needs a layer of its own, apart from the
        // body's collider.
        auto* trigger = GameObject::Create("Distance", &e->GetTransform());
        trigger->layer = LayerMask::NameToLayer("EnemyTriggerCollider");
        auto* sphere = trigger->AddComponent<engine::SphereCollider>();
        sphere->isTrigger = true;
        sphere->radius = 1.0f; // touching up to 1.1 apart: only the unassign distance drops a neighbour
        // The caller adds its nodes first and calls Activate afterwards.
        return e;
    }
};

TEST_F(AvoidanceTest, TouchingEnemiesArePushedApartAndDroppedAtTheirUnassignDistance) {
    Enemy* a = MakeBody("A", {0, 0, 0});
    Enemy* b = MakeBody("B", {0.3f, 0.1f, 0}); // a little higher: the push would also take A down
    // Only A gets a node, so only A moves and B stays as a fixed mark to measure from. They start
    // about 0.32 apart, inside the unassign distance of 0.5.
    auto* node = AddNode<EnemyBehaviourAvoidCollision>(a, "Avoid");
    node->avoidCollisionLerpSpeed = 3.0f;
    node->freezeY = true;
    Activate(a);
    Activate(b);
    StepFrames(2);
    // B brings both a body and a trigger child into A's range, yet it must count as one neighbour.
    ASSERT_EQ(node->TouchingCount(), 1);
    const float x0 = a->GetTransform().GetPosition().x;
    StepFrames(1);
    EXPECT_LT(a->GetTransform().GetPosition().x, x0) << "pushed away from B";
    EXPECT_EQ(a->GetTransform().GetPosition().y, 0.0f);
    // Dropped on the first tick that finds it 0.5 or more away, and then no longer pushed.
    ASSERT_TRUE(StepUntil([&] { return node->TouchingCount() == 0; }, 3.0f));
    const float apart = engine::Distance(a->GetTransform().GetPosition(), b->GetTransform().GetPosition());
    EXPECT_GE(apart, 0.5f);
    // The upper bound shows that the drop comes within a small push of the limit, long before the
    // colliders part at 1.1.
    EXPECT_LT(apart, 0.55f);
    const Vector3 left = a->GetTransform().GetPosition();
    StepFrames(10);
    // Compared exactly: once the neighbour is dropped, no leftover push may let A drift.
    EXPECT_EQ(a->GetTransform().GetPosition(), left);

    // Disabling only forgets the touching enemies: the node keeps running.
    node->DisableBehaviour();
    EXPECT_TRUE(node->IsRunning);
    node->ForceDisableBehaviour();
    EXPECT_FALSE(node->IsRunning);
}

TEST_F(AvoidanceTest, WithoutAProperTriggerColliderItReportsAndStops) {
    Enemy* e = MakeGhost("Bare");
    auto* node = AddNode<EnemyBehaviourAvoidCollision>(e, "Avoid");
    Activate(e);
    // No frame has been stepped yet, so the collider check and the stop both happen during
    // activation.
    EXPECT_FALSE(node->IsRunning);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Bare doesn't have a trigger collider to avoid collisions!"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error,
                             "It needs a collider with 'trigger = true' and 'layer = EnemyTriggerCollider'"));
}

// ---- Teleporter ----

TEST_F(FacingNodeTest, TeleporterListKindsVisitTheirEntriesAsTheyShould) {
    using T = EnemyBehaviourTeleporter::ETELEPORT_TYPE;
    // The node is not enabled in this test. TriggerTeleport works without it and moves the ghost
    // at once, so positions are read with no frame in between.
    auto* node = AddNode<EnemyBehaviourTeleporter>(ghost, "Teleport", false);
    const std::vector<Vector3> points = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    Activate(ghost);

    // Sequential: in order from the first, and round again after the last (never past the end).
    node->teleportType = T::POSITION_ON_LIST_SEQUENTIAL;
    node->targetPositionsList = points;
    std::vector<float> visited;
    for (int i = 0; i < 7; ++i) {
        node->TriggerTeleport();
        visited.push_back(Self().GetPosition().x);
    }
    // Seven visits over three entries pass the end of the list twice.
    EXPECT_EQ(visited, (std::vector<float>{1, 2, 3, 1, 2, 3, 1}));

    // Random without repeats over two entries alternates; over one it always takes it.
    Random::InitState(5);
    node->teleportType = T::POSITION_ON_LIST_RANDOM;
    node->targetPositionsList = {{1, 0, 0}, {2, 0, 0}};
    // No entry has this x, so the first draw passes whichever entry it takes.
    float last = -1;
    for (int i = 0; i < 20; ++i) {
        node->TriggerTeleport();
        EXPECT_NE(Self().GetPosition().x, last);
        last = Self().GetPosition().x;
    }
    EXPECT_TRUE(log.Contains("---------------------------------- new pos: "));
    node->targetPositionsList = {{7, 0, 7}};
    // With one entry there is nothing different to draw, so the rule against repeats must give
    // way.
    node->TriggerTeleport();
    EXPECT_EQ(Self().GetPosition(), Vector3(7, 0, 7));

    // Transforms, sequentially.
    auto* p = GameObject::Create("P");
    p->GetTransform().SetPosition({0, 2, 9});
    auto* q = GameObject::Create("Q");
    q->GetTransform().SetPosition({-4, 1, 0});
    node->teleportType = T::TRANSFORM_ON_LIST_SEQUENTIAL;
    node->targetTransformList = {&p->GetTransform(), &q->GetTransform()};
    // The index goes on from the last list's (0): Q, then round to P.
    node->TriggerTeleport();
    EXPECT_EQ(Self().GetPosition(), Vector3(-4, 1, 0));
    node->TriggerTeleport();
    EXPECT_EQ(Self().GetPosition(), Vector3(0, 2, 9));

    // An empty list is a content error; the enemy stays.
    node->teleportType = T::POSITION_ON_LIST_SEQUENTIAL;
    node->targetPositionsList.clear();
    node->TriggerTeleport();
    EXPECT_EQ(Self().GetPosition(), Vector3(0, 2, 9));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "is empty"));
}

TEST_F(FacingNodeTest, TeleporterAroundItsReferenceAndInFrontOfThePlayer) {
    using T = EnemyBehaviourTeleporter::ETELEPORT_TYPE;
    auto* reference = GameObject::Create("Centre");
    // Placed at height 1, so a zero y difference shows that the teleport takes its height from the
    // reference point.
    reference->GetTransform().SetPosition({10, 1, -5});
    auto* node = AddNode<EnemyBehaviourTeleporter>(ghost, "Teleport", false);
    node->referencePoint = &reference->GetTransform();
    node->radius = 2.0f;
    Activate(ghost);
    Random::InitState(9);
    for (int i = 0; i < 50; ++i) {
        node->teleportType = T::RANDOM_POS_AROUND_REF_POINT;
        node->TriggerTeleport();
        const Vector3 around = Self().GetPosition() - reference->GetTransform().GetPosition();
        // Each axis is bounded separately, so the area is a square: a corner lies up to 2.83 from
        // the centre although the radius is 2.
        ASSERT_LE(std::fabs(around.x), 2.0f);
        ASSERT_LE(std::fabs(around.z), 2.0f);
        ASSERT_EQ(around.y, 0.0f);
        node->teleportType = T::RANDOM_POS_AROUND_REF_POINT_FIXED_DISTANCE;
        node->TriggerTeleport();
        const Vector3 ring = Self().GetPosition() - reference->GetTransform().GetPosition();
        // This kind keeps the full radius in every direction, so the length is checked and not the
        // separate axes.
        ASSERT_NEAR(glm::length(ring), 2.0f, 1e-4f);
        ASSERT_EQ(ring.y, 0.0f);
    }

    // In front of the player: Q = p + f x r, then (Q - p) turned by the offset, times r again.
    Player* player = MakePlayer({1, 1.6f, 1});
    player->GetTransform().SetRotation(engine::Euler(0, 90, 0)); // facing +x
    // A height other than the player's 1.6 shows whose height is kept.
    Self().SetPosition({0, 1.2f, 0});
    node->teleportType = T::AROUND_RANDOM_PLAYER;
    node->teleportPlayerOffset = {0, 90, 0};
    // The radius enters twice, as 1.5 x 1.5 = 2.25, which a radius of 1 could not show. The ghost
    // lands at (2.5, 1.2, -1.25).
    node->radius = 1.5f;
    node->TriggerTeleport();
    // Q = (2.5, 1); v = (0, 0, -1.5) after the quarter turn; the height is the ghost's own.
    EXPECT_NEAR(engine::Distance(Self().GetPosition(), Vector3(2.5f, 1.2f, 1.0f - 2.25f)), 0.0f, 1e-4f);
}

TEST_F(FacingNodeTest, TeleporterFiresAtItsPeriodAndOnEnableWhenAsked) {
    auto* node = AddNode<EnemyBehaviourTeleporter>(ghost, "Teleport", false);
    node->teleportType = EnemyBehaviourTeleporter::ETELEPORT_TYPE::POSITION_ON_LIST_SEQUENTIAL;
    node->targetPositionsList = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    // Lies between 29 steps (0.483 s) and 30 steps (0.5 s), so rounding in the summed time cannot
    // move the teleport to another tick.
    node->teleportFrequency = 0.49f;
    node->triggerOnEnable = true;
    Activate(ghost);
    node->EnableBehaviour();
    // Read before any frame is stepped: enabling itself teleports. The period then starts in full,
    // as the next 29 frames show.
    EXPECT_EQ(Self().GetPosition().x, 1.0f) << "on enable";
    StepFrames(29);
    EXPECT_EQ(Self().GetPosition().x, 1.0f);
    StepFrames(1);
    EXPECT_EQ(Self().GetPosition().x, 2.0f) << "once below zero, on the 30th tick";
    Time::timeScale = 0.0f;
    // 120 frames would be four periods of running time.
    StepFrames(120);
    EXPECT_EQ(Self().GetPosition().x, 2.0f) << "the clock stands still under pause";
    Time::timeScale = 1.0f;
    StepFrames(30);
    EXPECT_EQ(Self().GetPosition().x, 3.0f);
}

// ---- Transparency ----

TEST_F(FacingNodeTest, TransparencyFadesTheSharedMaterialAndGlowThenStops) {
    engine::Material material;
    auto* glowObject = GameObject::Create("Camera");
    auto* glow = glowObject->AddComponent<engine::OutlineGlowEffect>();
    auto* node = AddNode<EnemyBehaviourMaterialTransparency>(ghost, "Stealth", false);
    node->materialToChange = &material;
    node->outlineGlow = glow;
    node->switchFadeSpeed = 2.0f;
    // A value other than 0 makes it visible that activation resets the material.
    material.SetFloat("_Stealth", 0.7f);
    Activate(ghost);
    EXPECT_EQ(material.GetFloat("_Stealth"), 0.0f);
    EXPECT_FLOAT_EQ(glow->strength, 0.4f);
    node->EnableBehaviour();
    // 15 frames at speed 2 are 15 / 60 x 2 = 0.5. The glow runs the other way, from 0.4 down to
    // 0.2 at the halfway point.
    StepFrames(15);
    EXPECT_NEAR(material.GetFloat("_Stealth"), 0.5f, 1e-5f);
    EXPECT_NEAR(glow->strength, 0.2f, 1e-5f);
    // After 29 frames in all the fade stands at 0.967 and the node must still run. The 30th frame
    // brings it to 1 and stops it.
    StepFrames(14);
    EXPECT_TRUE(node->IsRunning);
    StepFrames(1);
    EXPECT_FALSE(node->IsRunning);
    EXPECT_NEAR(material.GetFloat("_Stealth"), 1.0f, 1e-6f);

    // Already at 1: it stops on its first tick. Back the other way it returns to 0.
    node->EnableBehaviour();
    StepFrames(1);
    EXPECT_FALSE(node->IsRunning);
    node->turnTransparent = false;
    node->EnableBehaviour();
    // Twice the 0.5 s that the way back takes, so both the stop and the end values are reached.
    StepSeconds(1.0f);
    EXPECT_FALSE(node->IsRunning);
    EXPECT_EQ(material.GetFloat("_Stealth"), 0.0f);
    EXPECT_FLOAT_EQ(glow->strength, 0.4f);
}

} // namespace
} // namespace nauro::test
