// The scene utility scripts, one table per script kind.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/RigConstraints.h"
#include "engine/math/Rotation.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIParticle.h"
#include "game/framework/GameManager.h"
#include "game/player/utilities/ActivationScripts.h"
#include "game/player/utilities/Billboards.h"
#include "game/player/utilities/SceneHooks.h"
#include "game/player/utilities/SmoothFollow.h"
#include "game/player/utilities/TransformScripts.h"
#include "support/EngineTest.h"

namespace {

using namespace engine;
using NauroAR::Utilities::ARSmoothFollow;
using NauroAR::Utilities::FollowSpace;
using NauroAR::Utilities::SmoothFollow;
using NauroAR::Utilities::StatusBarBillboard;
using NauroAR::Utilities::TextBillboard3D;

// Checks small scene scripts by building objects in code, stepping frames of a known length and
// comparing poses, texts or flags. Most tests are tables whose rows share one scene and one log
// within a test, so a row must clean up or use objects of its own. Many objects are made inactive,
// given their components and fields, and only then activated, because scripts that read their
// settings on activation would otherwise see the defaults. Expected values are worked out from the
// frame length, so a changed step changes them too.
class Utilities : public nauro::test::EngineTest {
protected:
    Camera* MakeMainCamera(const Vector3& position = Vector3(0.0f)) {
        GameObject* go = GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        go->GetTransform().SetPosition(position);
        return go->AddComponent<Camera>();
    }
    static GameObject* At(const char* name, const Vector3& position) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform().SetPosition(position);
        return go;
    }
};

// Compares each axis on its own. It is also used for Euler angles and does not wrap them, so
// expected angles must be in the form the engine returns: 20 degrees upwards is 340, not -20.
void ExpectNear(const Vector3& got, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.x, expected.x, tolerance);
    EXPECT_NEAR(got.y, expected.y, tolerance);
    EXPECT_NEAR(got.z, expected.z, tolerance);
}

// Heading in degrees, taken from the Y part of the Euler angles.
float YawOf(const Quaternion& q) { return ToEulerAngles(q).y; }

TEST_F(Utilities, SmoothFollowMovesByFollowSpeedInEachSpace) {
    struct Row {
        const char* what;
        FollowSpace space;
        bool smooth;
        float speed;
        Vector3 offset;
        Vector3 expectedAfterOneFrame; // from the origin, target at (6, 0, 0) turned 90 degrees and scaled 2
    };
    // 6 times 1/60 is 0.1, so the first row moves 0.6 of the 6 units. In the last row 1000/60 is
    // far above 1, and the follower must land on the target instead of shooting past it.
    const float k = 6.0f * nauro::test::kFrameStep; // followSpeed 6 closes 10 % of the gap in a 60 Hz frame
    const Row rows[] = {
        {"smooth, no offset", FollowSpace::Self, true, 6.0f, Vector3(0.0f), Vector3(6.0f * k, 0, 0)},
        {"snap, world offset", FollowSpace::World, false, 6.0f, Vector3(0, 0, 1), Vector3(6, 0, 1)},
        // In the target's axes: local +Z turned 90 degrees about Y is world +X, times the target's scale 2.
        {"snap, offset in the target's axes", FollowSpace::Self, false, 6.0f, Vector3(0, 0, 1), Vector3(8, 0, 0)},
        {"speed so high it snaps", FollowSpace::World, true, 1000.0f, Vector3(0.0f), Vector3(6, 0, 0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        GameObject* target = At("Target", Vector3(6, 0, 0));
        target->GetTransform().SetRotation(Euler(0, 90, 0));
        target->GetTransform().SetLocalScale(Vector3(2.0f));
        GameObject* go = GameObject::Create("Follower");
        go->SetActive(false);
        auto* follow = go->AddComponent<SmoothFollow>();
        follow->target = &target->GetTransform();
        // Initial placement would put the follower at the target before the first frame, and the
        // smooth row could no longer start from the origin.
        follow->setInitialPosition = false;
        follow->space = row.space;
        follow->smoothPosition = row.smooth;
        follow->followSpeed = row.speed;
        follow->positionOffset = row.offset;
        follow->smoothRotation = false;
        go->SetActive(true);
        StepFrames(1);
        ExpectNear(go->GetTransform().GetPosition(), row.expectedAfterOneFrame);
        // With smoothRotation off, the target's full 90 degrees is taken over in one frame in each
        // row, whatever the position settings are.
        EXPECT_NEAR(YawOf(go->GetTransform().GetRotation()), 90.0f, 1e-3f);
        Destroy(go);
        Destroy(target);
        // Lets the destruction take effect before the next row builds its own pair.
        StepFrames(1);
    }
}

TEST_F(Utilities, SmoothFollowPlacesItselfBeforeTheFirstFrameAndArFollowMovesBeforeRender) {
    MakeMainCamera(Vector3(0, 0, -10));
    GameObject* target = At("Hand", Vector3(1, 2, 3));
    GameObject* initial = GameObject::Create("Initial");
    initial->SetActive(false);
    auto* plain = initial->AddComponent<SmoothFollow>();
    plain->target = &target->GetTransform();
    // With following off, the only thing that can move this object is the initial placement, so
    // reaching the target plus its offset, (1, 3, 3), proves that step alone.
    plain->followPosition = false;
    plain->positionOffset = Vector3(0, 1, 0);
    initial->SetActive(true);

    GameObject* ar = GameObject::Create("AR");
    ar->SetActive(false);
    auto* arFollow = ar->AddComponent<ARSmoothFollow>();
    arFollow->target = &target->GetTransform();
    arFollow->setInitialPosition = false;
    // Without smoothing the move covers the whole gap, so one frame is enough to land exactly on
    // the target.
    arFollow->smoothPosition = false;
    arFollow->followPosition = false;            // the before-render move ignores it
    arFollow->positionOffset = Vector3(0, 5, 0); // and the offset
    ar->SetActive(true);
    StepFrames(1);
    ExpectNear(initial->GetTransform().GetPosition(), Vector3(1, 3, 3));
    ExpectNear(ar->GetTransform().GetPosition(), Vector3(1, 2, 3));

    // Switched off, it no longer follows.
    arFollow->SetEnabled(false);
    // The target jumps away; staying at (1, 2, 3) shows that disabling the component also stops
    // the move made before rendering.
    target->GetTransform().SetPosition(Vector3(9, 9, 9));
    StepFrames(1);
    ExpectNear(ar->GetTransform().GetPosition(), Vector3(1, 2, 3));
}

TEST_F(Utilities, ScaleOnEnableGrowsThenReportsAndSwitchesOff) {
    struct Row {
        const char* what;
        float scaleTime;
        int framesToFull; // at 60 Hz, after the activation frame
    };
    const Row rows[] = {{"two seconds", 2.0f, 120}, {"zero time shows the full scale at once", 0.0f, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        GameObject* go = GameObject::Create("Prize");
        go->SetActive(false);
        // The size set here, before activation, is the one the script must grow back to.
        // Activation itself drops the scale to 0, which is checked before any frame runs.
        go->GetTransform().SetLocalScale(Vector3(3.0f));
        auto* scale = go->AddComponent<ScaleOnEnable>();
        scale->scaleTime = row.scaleTime;
        int ended = 0;
        scale->EventScaleEnded.Add([&] { ++ended; });
        go->SetActive(true);
        EXPECT_EQ(go->GetTransform().GetLocalScale(), Vector3(0.0f));
        StepFrames(1);
        if (row.framesToFull > 0) {
            // The frame already stepped counts towards the half: 1 + 59 = 60 frames, which is 1 s
            // of the 2.
            StepFrames(row.framesToFull / 2 - 1);
            // Half-way through, ease-in cubic: 3 x 0.5^3.
            EXPECT_NEAR(go->GetTransform().GetLocalScale().x, 3.0f * 0.125f, 0.02f);
            // The other 60 frames, making 120 in all. The row with zero time skips this block and
            // must be at full scale after its first frame.
            StepFrames(row.framesToFull - row.framesToFull / 2);
        }
        EXPECT_NEAR(go->GetTransform().GetLocalScale().x, 3.0f, 1e-4f);
        // Full size and the report are separate steps: the event and the switching off come one
        // frame after the scale is reached.
        EXPECT_EQ(ended, 0);
        EXPECT_TRUE(scale->IsEnabled());
        StepFrames(1);
        EXPECT_EQ(ended, 1);
        EXPECT_FALSE(scale->IsEnabled());
        // More frames must not raise the event again.
        StepFrames(3);
        EXPECT_EQ(ended, 1);
        // Showing the object again leaves the switched-off component alone; enabling it replays from 0.
        go->SetActive(false);
        go->SetActive(true);
        EXPECT_NEAR(go->GetTransform().GetLocalScale().x, 3.0f, 1e-4f);
        // The scale is back at 0 without a frame being stepped, so enabling resets it directly and
        // still remembers the full size.
        scale->SetEnabled(true);
        EXPECT_EQ(go->GetTransform().GetLocalScale(), Vector3(0.0f));
        Destroy(go);
        StepFrames(1);
    }
}

TEST_F(Utilities, BillboardTextsAndBars) {
    MakeMainCamera(Vector3(0, 0, 10));
    GameObject* go = GameObject::Create("Bar");
    auto* text = go->AddComponent<ui::MeshText>();
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(nullptr);
    GameObject* barObject = GameObject::Create("Fill", &go->GetTransform());
    barObject->GetTransform().SetLocalScale(Vector3(1, 0.2f, 0.3f));
    auto* bar = go->AddComponent<StatusBarBillboard>();
    bar->text = text;
    bar->meshRenderer = renderer;
    bar->bar = barObject;

    struct SecondsRow {
        float seconds;
        const char* shown;
    };
    // Seconds are rounded up and never shown below 0: 0.2 shows 1 and 2.01 shows 3, while exactly
    // 2 stays 2. A countdown therefore reaches 0 only when no time is left.
    for (const SecondsRow& row : {SecondsRow{0.2f, "1"}, SecondsRow{0.0f, "0"}, SecondsRow{-3.0f, "0"},
                                  SecondsRow{2.0f, "2"}, SecondsRow{2.01f, "3"}}) {
        bar->SetSeconds(row.seconds);
        EXPECT_EQ(text->GetText(), row.shown) << row.seconds;
    }
    bar->SetText("Boo");
    EXPECT_EQ(text->GetText(), "Boo");

    struct BarRow {
        float current, maxValue, share;
    };
    const Color red(1, 0, 0, 1), green(0, 1, 0, 1);
    // The share is current over maximum, held between 0 and 1: 15 of 10 gives 1 and -1 gives 0. A
    // maximum of 0 cannot be divided by, so it counts as empty when current is 0 and as full when
    // current is above 0.
    for (const BarRow& row :
         {BarRow{5, 10, 0.5f}, BarRow{15, 10, 1.0f}, BarRow{-1, 10, 0.0f}, BarRow{0, 0, 0.0f}, BarRow{3, 0, 1.0f}}) {
        SCOPED_TRACE(row.current);
        bar->SetBarValue(row.current, row.maxValue);
        EXPECT_FLOAT_EQ(barObject->GetTransform().GetLocalScale().x, row.share);
        // Only the X scale carries the value; the bar's thickness must survive each change.
        EXPECT_FLOAT_EQ(barObject->GetTransform().GetLocalScale().y, 0.2f);
        if (Material* m = renderer->GetMaterial()) {
            // The expected colour is a straight blend from red when empty to green when full, so a
            // share of 0.5 has 0.5 of each.
            const Color c = m->GetColor("_BaseColor");
            EXPECT_NEAR(c.r, red.r + (green.r - red.r) * row.share, 1e-5f);
            EXPECT_NEAR(c.g, red.g + (green.g - red.g) * row.share, 1e-5f);
        }
    }
    // Turned to the camera each frame.
    StepFrames(1);
    // The camera stands at z = 10 and the bar at the origin, so a forward of +Z points at the
    // camera.
    ExpectNear(go->GetTransform().GetForward(), Vector3(0, 0, 1));
}

TEST_F(Utilities, PlayerFollowCases) {
    struct Row {
        const char* what;
        Vector3 offset;
        bool lockHeight, forceWorldUp;
        Vector3 expectedPosition;
        Vector3 expectedEuler;
    };
    // The player stands at (0, 1.5, 0) turned 90 degrees to the right and 20 degrees down.
    const Row rows[] = {
        {"zero offset copies the rotation", Vector3(0.0f), false, false, Vector3(0, 1.5f, 0), Vector3(20, 90, 0)},
        {"with forceWorldUp only the heading remains", Vector3(0.0f), false, true, Vector3(0, 1.5f, 0),
         Vector3(0, 90, 0)},
        {"an offset faces the player", Vector3(0, 0, 2), false, false,
         Vector3(2 * std::cos(0.349066f), 1.5f - 2 * std::sin(0.349066f), 0), Vector3(340, 270, 0)},
        {"lockHeight keeps the start height", Vector3(0, 0, 2), true, true, Vector3(2 * std::cos(0.349066f), 0.25f, 0),
         Vector3(0, 270, 0)},
    };
    GameObject* playerObject = At("Player", Vector3(0, 1.5f, 0));
    playerObject->GetTransform().SetRotation(Euler(20, 90, 0));
    auto* player = playerObject->AddComponent<Player>();
    GameObject* managerObject = GameObject::Create("Game");
    // Kept inactive until its player is set, so the manager already has it when it wakes. The
    // followers are not handed the player directly.
    managerObject->SetActive(false);
    managerObject->AddComponent<GameManager>()->player = player;
    managerObject->SetActive(true);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The starting height of 0.25 differs from the player's 1.5, so the lockHeight row can be
        // told apart from the ones that take their height from the player.
        GameObject* go = At("Follower", Vector3(0, 0.25f, 0));
        go->SetActive(false);
        auto* follow = go->AddComponent<PlayerFollow>();
        follow->offset = row.offset;
        follow->lockHeight = row.lockHeight;
        follow->forceWorldUp = row.forceWorldUp;
        go->SetActive(true);
        StepFrames(1);
        // The offset is in the player's axes. Forward, turned 90 degrees right and 20 down
        // (0.349066 rad), puts 2 units at x = 2 cos 20 = 1.879 and y = 1.5 - 2 sin 20 = 0.816.
        ExpectNear(go->GetTransform().GetPosition(), row.expectedPosition, 1e-3f);
        // Facing back at the player from ahead and below means a yaw of 270 and looking 20 degrees
        // up, written as 340. With forceWorldUp the pitch falls to 0.
        ExpectNear(go->GetTransform().GetEulerAngles(), row.expectedEuler, 0.05f);
        Destroy(go);
        StepFrames(1);
    }
}

TEST_F(Utilities, PlayerFollowWithoutAPlayerLogsAndStaysPut) {
    GameObject* go = At("Follower", Vector3(1, 2, 3));
    go->AddComponent<PlayerFollow>();
    // No manager or player exists in this scene. The follower must report that by name and keep
    // its pose through both frames.
    StepFrames(2);
    EXPECT_TRUE(log.Contains(LogType::Error, "PlayerFollow on 'Follower' found no player"));
    ExpectNear(go->GetTransform().GetPosition(), Vector3(1, 2, 3));
}

TEST_F(Utilities, PosingScriptsEachFrame) {
    // setUp runs on a fresh object before any frame, and check runs after `frames` steps of `step`
    // seconds each.
    struct Row {
        const char* what;
        float step; // seconds per frame
        int frames;
        std::function<void(GameObject&)> setUp;
        std::function<void(GameObject&)> check;
    };
    const Row rows[] = {
        {"RotateAround: speed 20 at 30 fps turns 50 degrees a second, plus its offset once", 1.0f / 30.0f, 30,
         [](GameObject& go) {
             go.SetActive(false);
             // Set while inactive so that it counts from the start. Thirty frames of 1/30 s turn
             // 50 degrees, and the offset added once makes 60; added per frame it would be far
             // more.
             go.AddComponent<RotateAround>()->offset = 10.0f;
             go.SetActive(true);
         },
         [](GameObject& go) { EXPECT_NEAR(go.GetTransform().GetLocalEulerAngles().y, 60.0f, 0.01f); }},
        {"FixedScale divides by the parent's scale; a zero axis keeps its value", nauro::test::kFrameStep, 1,
         [](GameObject& go) {
             GameObject* parent = GameObject::Create("Parent");
             // The reciprocals of 2 and 4 give 0.5 and 0.25. The zero on Y has no reciprocal, so
             // that axis keeps the 7 it was given.
             parent->GetTransform().SetLocalScale(Vector3(2, 0, 4));
             go.GetTransform().SetParent(&parent->GetTransform(), false);
             go.GetTransform().SetLocalScale(Vector3(7.0f));
             auto* f = go.AddComponent<FixedScale>();
             f->parent = parent;
         },
         [](GameObject& go) { ExpectNear(go.GetTransform().GetLocalScale(), Vector3(0.5f, 7.0f, 0.25f)); }},
        {"FollowTarget closes frame time x moveSpeed of the gap", 0.1f, 1,
         [](GameObject& go) {
             auto* f = go.AddComponent<FollowTarget>();
             f->target = &At("Target", Vector3(10, 0, 0))->GetTransform();
             // 0.1 s times 2 is 0.2 of the gap, so 2 of the 10 units.
             f->moveSpeed = 2.0f;
         },
         [](GameObject& go) { ExpectNear(go.GetTransform().GetPosition(), Vector3(2, 0, 0)); }},
        {"ForceTransformRotation holds its angles plus one degree of yaw", nauro::test::kFrameStep, 2,
         [](GameObject& go) {
             GameObject* parent = GameObject::Create("Spinning parent");
             // The parent's 45 degrees must not show in the result: after two frames the world yaw
             // is 30 + 1 = 31.
             parent->GetTransform().SetRotation(Euler(0, 45, 0));
             go.GetTransform().SetParent(&parent->GetTransform(), false);
             go.AddComponent<ForceTransformRotation>()->rotationOffset = Vector3(0, 30, 0);
         },
         [](GameObject& go) { EXPECT_NEAR(go.GetTransform().GetEulerAngles().y, 31.0f, 1e-3f); }},
        {"ForceYPosition pins the world height late in the frame", nauro::test::kFrameStep, 1,
         [](GameObject& go) {
             // Only Y may change: 5 becomes the script's default height of 0.001, while X and Z
             // stay.
             go.GetTransform().SetPosition(Vector3(1, 5, 2));
             go.AddComponent<ForceYPosition>();
         },
         [](GameObject& go) { ExpectNear(go.GetTransform().GetPosition(), Vector3(1, 0.001f, 2)); }},
        {"ForceYPosition suppressed leaves it", nauro::test::kFrameStep, 1,
         [](GameObject& go) {
             go.GetTransform().SetPosition(Vector3(1, 5, 2));
             go.AddComponent<ForceYPosition>()->_supress = true;
         },
         [](GameObject& go) { ExpectNear(go.GetTransform().GetPosition(), Vector3(1, 5, 2)); }},
        {"ARShadowProjector forces its world angles", nauro::test::kFrameStep, 1,
         [](GameObject& go) {
             GameObject* parent = GameObject::Create("Parent");
             // A parent turned on all three axes shows that the angles are forced in world space;
             // a local rotation of (90, 0, 0) would come out tilted.
             parent->GetTransform().SetRotation(Euler(10, 20, 30));
             go.GetTransform().SetParent(&parent->GetTransform(), false);
             auto* p = go.AddComponent<ARShadowProjector>();
             p->forcedWorldRotation = Vector3(90, 0, 0);
             p->useLateUpdate = true;
         },
         [](GameObject& go) { ExpectNear(go.GetTransform().GetEulerAngles(), Vector3(90, 0, 0), 1e-2f); }},
        {"SmoothLookAt blends speed x frame time towards the target", 0.1f, 1,
         [](GameObject& go) {
             auto* l = go.AddComponent<SmoothLookAt>();
             l->target = &At("Target", Vector3(10, 0, 0))->GetTransform(); // 90 degrees to the right
             l->speed = 5.0f;                                              // half of the turn in 0.1 s
         },
         [](GameObject& go) { EXPECT_NEAR(go.GetTransform().GetEulerAngles().y, 45.0f, 0.01f); }},
        {"SmoothLookAt inverted faces away", 0.1f, 1,
         [](GameObject& go) {
             auto* l = go.AddComponent<SmoothLookAt>();
             l->target = &At("Target", Vector3(10, 0, 0))->GetTransform();
             // 100 times 0.1 s is well above 1, so the turn completes in this one frame. The
             // target lies at a yaw of 90, and facing away from it is 270.
             l->speed = 100.0f;
             l->invertRotation = true;
         },
         [](GameObject& go) { EXPECT_NEAR(go.GetTransform().GetEulerAngles().y, 270.0f, 0.01f); }},
        {"UnparentOnCall detaches to the root keeping the world pose", nauro::test::kFrameStep, 1,
         [](GameObject& go) {
             GameObject* parent = At("Radio", Vector3(3, 0, 0));
             // Passing false keeps the child's local pose, so it moves to its parent at (3, 0, 0).
             // Staying there after the call shows that the world pose was kept.
             go.GetTransform().SetParent(&parent->GetTransform(), false);
             go.AddComponent<UnparentOnCall>();
             CallMethod(*go.GetComponent<UnparentOnCall>(), "Unparent");
         },
         [](GameObject& go) {
             EXPECT_EQ(go.GetTransform().GetParent(), nullptr);
             ExpectNear(go.GetTransform().GetPosition(), Vector3(3, 0, 0));
         }},
    };
    // The posed objects are not destroyed between rows and stay in the scene. Each setUp therefore
    // hands its script its own parent or target.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        GameObject* go = GameObject::Create("Posed");
        row.setUp(*go);
        StepFrames(row.frames, row.step);
        row.check(*go);
    }
}

TEST_F(Utilities, DelayActivatorSwitchesEachRecordAfterItsDelay) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* c = GameObject::Create("C");
    a->SetActive(false);
    b->SetActive(false);
    GameObject* go = GameObject::Create("Delays");
    auto* delays = go->AddComponent<DelayActivator>();
    // Each record names an object, a delay in seconds and the active state to set. The list is
    // filled before the first frame, which is when the waits start.
    delays->_objectsToDelayActivation = {{a, 0.5f, true}, {b, 0.5f, true}, {c, 1.0f, false}};
    StepFrames(30); // 0.5 s, the first frame starting the waits
    EXPECT_FALSE(a->IsActiveSelf());
    // The first frame only starts the waits, so 30 frames cover 29 of waiting and the 31st
    // completes the 0.5 s.
    StepFrames(1);
    EXPECT_TRUE(a->IsActiveSelf());
    EXPECT_TRUE(b->IsActiveSelf()); // same delay, same frame
    EXPECT_TRUE(c->IsActiveSelf());
    // Frame 61 completes the 1 s of the third record. Its delay runs from the same start as the
    // others, not after them; one after another it would end later.
    StepFrames(30);
    EXPECT_FALSE(c->IsActiveSelf());
}

TEST_F(Utilities, OneShotHooks) {
    struct Row {
        const char* what;
        std::function<void()> run;
    };
    const Row rows[] = {
        {"RandomRotation draws a world rotation before the first frame",
         [this] {
             GameObject* go = GameObject::Create("Random");
             go->AddComponent<RandomRotation>();
             // Adding the component alone must not turn the object; the draw belongs to the first
             // frame.
             EXPECT_EQ(go->GetTransform().GetRotation(), QuaternionIdentity);
             StepFrames(1);
             EXPECT_GT(QuaternionAngle(go->GetTransform().GetRotation(), QuaternionIdentity), 0.01f);
         }},
        {"ManualPhysicsOperations pushes along the custom transform's axes",
         [this] {
             GameObject* go = GameObject::Create("Body");
             go->AddComponent<SphereCollider>();
             auto* body = go->AddComponent<Rigidbody>();
             // Without gravity, the impulse is the only thing that can change the velocity.
             body->useGravity = false;
             body->mass = 2.0f;
             GameObject* axes = GameObject::Create("Axes");
             // The body itself is not turned, so a push along world X can only come from these
             // axes: local +Z turned 90 degrees about Y.
             axes->GetTransform().SetRotation(Euler(0, 90, 0));
             auto* push = go->AddComponent<ManualPhysicsOperations>();
             push->localDirection = Vector3(0, 0, 1);
             push->customTransform = &axes->GetTransform();
             const Value force[] = {Value(4.0f)};
             // Called by name with an argument list. The velocity is read without stepping a
             // frame, so the impulse must act at once.
             CallMethod(*push, "AddPhysicsBackImpulse", force);
             EXPECT_TRUE(log.Contains(LogType::Log, "IMPULSE! 4"));
             ExpectNear(body->GetVelocity(), Vector3(2, 0, 0)); // impulse 4 on 2 kg along world +X
         }},
        {"ForceMaterialPropertyStartup writes the shared material at creation",
         [] {
             auto material = std::make_unique<Material>();
             GameObject* go = GameObject::Create("Glow");
             go->SetActive(false);
             go->AddComponent<MeshRenderer>()->SetSharedMaterial(material.get());
             auto* force = go->AddComponent<ForceMaterialPropertyStartup>();
             force->propertyName = "_Glow";
             force->propertyValue = 0.75f;
             go->SetActive(true);
             // Read from the material itself and not through the renderer, which shows that the
             // shared one was written and not a copy.
             EXPECT_FLOAT_EQ(material->GetFloat("_Glow"), 0.75f);
             // The renderer holds a plain pointer to a material owned by this row, so the object
             // must go before the material is freed at the end of the row.
             DestroyImmediate(go);
         }},
        {"ForceUIParticlesBillboard makes the UI particle draw billboards at creation, and needs one",
         [this] {
             GameObject* go = GameObject::Create("Sparks");
             go->SetActive(false);
             auto* particle = go->AddComponent<ui::UIParticle>();
             // Starts in another mode, so the Billboard found afterwards must have been set by the
             // script.
             particle->renderMode = ui::UIParticleRenderMode::StretchedBillboard;
             go->AddComponent<ForceUIParticlesBillboard>();
             go->SetActive(true);
             EXPECT_EQ(particle->renderMode, ui::UIParticleRenderMode::Billboard);
             // Created active, so the script runs its check as soon as it is added, and the error
             // is there without a frame being stepped.
             GameObject::Create("Bare")->AddComponent<ForceUIParticlesBillboard>();
             EXPECT_TRUE(log.Contains(LogType::Error, "ForceUIParticlesBillboard on 'Bare' needs a UIParticle"));
         }},
        {"AssignMainCamToLookConstraint sets source 0 to the camera at weight 0 and turns it on",
         [this] {
             // The camera has to exist before the object is activated, because the script looks it
             // up then and no frame follows.
             Camera* camera = MakeMainCamera();
             GameObject* go = GameObject::Create("Eyes");
             go->SetActive(false);
             auto* constraint = go->AddComponent<LookAtConstraint>();
             go->AddComponent<AssignMainCamToLookConstraint>();
             go->SetActive(true);
             EXPECT_TRUE(constraint->constraintActive);
             EXPECT_EQ(constraint->GetSource(0).transform.Get(), &camera->GetTransform());
             // At weight 0 the camera is in place as a source but does not pull the constraint
             // yet.
             EXPECT_EQ(constraint->GetSource(0).weight, 0.0f);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.run();
    }
}

} // namespace
