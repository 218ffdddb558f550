/*
 * Checks which contact callbacks reach which objects, and in which step. Each test builds a small
 * scene, puts a ContactRecorder on the objects of interest, moves or switches something, steps the
 * engine and reads the recorded strings. Changes made between steps produce callbacks only in a
 * following step, so a test has to call Step before it looks at the log. Callback counts depend on
 * the number of steps, so an extra Step can break the expectations after it.
 */
#include "PhysicsTestSupport.h"
#include "engine/core/Time.h"

using namespace engine;
using namespace nauro::test;

namespace {

constexpr float kStep = 0.02f; // one fixed step per frame

class ContactTest : public EngineTest {
protected:
    // With frames as long as the fixed step, n frames run n physics steps, which is what makes
    // exact counts of stay callbacks possible.
    void Step(int n = 1) { StepFrames(n, kStep); }

    // A trigger box at the origin and a kinematic ball that the test moves.
    void MakeTriggerScene() {
        // The box covers -1 to 1 on each axis, so the ball at x = -5 with radius 0.25 starts well
        // outside.
        zone = MakeBox("Zone", Vector3(0), Vector3(2.0f));
        zone->GetComponent<Collider>()->isTrigger = true;
        zoneLog = zone->AddComponent<ContactRecorder>();
        ball = MakeSphere("Ball", Vector3(-5, 0, 0), 0.25f);
        // Without a Rigidbody on either side the pair would be static and report nothing.
        // Kinematic keeps gravity from moving the ball, so it stays where the test puts it.
        ball->AddComponent<Rigidbody>()->isKinematic = true;
        ballLog = ball->AddComponent<ContactRecorder>();
    }

    // Filled by MakeTriggerScene or by the test itself, and null until then.
    GameObject* zone = nullptr;
    GameObject* ball = nullptr;
    ContactRecorder* zoneLog = nullptr;
    ContactRecorder* ballLog = nullptr;
};

TEST_F(ContactTest, TriggerEnterStayAndExitFireOncePerTransitionOnBothSides) {
    MakeTriggerScene();
    Step();
    EXPECT_TRUE(zoneLog->calls.empty());
    ball->GetTransform().SetPosition(Vector3(0));
    Step();
    EXPECT_EQ(zoneLog->calls, (std::vector<std::string>{"TriggerEnter:Ball"}));
    EXPECT_EQ(ballLog->calls, (std::vector<std::string>{"TriggerEnter:Zone"}));
    Step(3);
    EXPECT_EQ(zoneLog->Count("TriggerEnter:Ball"), 1);
    // The step that reports the enter reports no stay, so the three steps after it give exactly
    // three.
    EXPECT_EQ(zoneLog->Count("TriggerStay:Ball"), 3);
    ball->GetTransform().SetPosition(Vector3(5, 0, 0));
    // Two steps, so that an exit repeated in the second one would be noticed.
    Step(2);
    EXPECT_EQ(zoneLog->Count("TriggerExit:Ball"), 1);
    EXPECT_EQ(ballLog->Count("TriggerExit:Zone"), 1);
    // One enter, three stays and one exit.
    EXPECT_EQ(zoneLog->calls.size(), 5u);
}

TEST_F(ContactTest, TriggerCallbacksComeInTheFixedStepBeforeUpdate) {
    MakeTriggerScene();
    ball->GetTransform().SetPosition(Vector3(0));
    // 1/60 s frames: the first fixed step (0.02 s) falls in the second frame.
    StepFrames(1);
    EXPECT_TRUE(zoneLog->calls.empty());
    StepFrames(1);
    // Two frames add up to about 0.033 s, enough for one fixed step but not two, so there is an
    // enter and no stay yet.
    EXPECT_EQ(zoneLog->calls.size(), 1u);
}

TEST_F(ContactTest, DisablingAColliderInsideATriggerReportsExit) {
    MakeTriggerScene();
    ball->GetTransform().SetPosition(Vector3(0));
    Step();
    ball->GetComponent<Collider>()->SetEnabled(false);
    Step();
    EXPECT_EQ(zoneLog->Count("TriggerExit:Ball"), 1);
    EXPECT_EQ(ballLog->Count("TriggerExit:Zone"), 1); // its object is still active
    Step(2);
    // The collider was switched off before a second step inside the trigger, so no stay was ever
    // due.
    EXPECT_EQ(zoneLog->Count("TriggerStay:Ball"), 0);

    // Deactivating the object: the trigger hears the exit; the inactive object hears nothing.
    ball->GetComponent<Collider>()->SetEnabled(true);
    Step();
    // Counts run over the whole test, so the second entry brings the total to 2.
    EXPECT_EQ(zoneLog->Count("TriggerEnter:Ball"), 2);
    ball->SetActive(false);
    Step();
    EXPECT_EQ(zoneLog->Count("TriggerExit:Ball"), 2);
    // Still 1 from the earlier exit: the deactivated ball received no second one.
    EXPECT_EQ(ballLog->Count("TriggerExit:Zone"), 1);
}

TEST_F(ContactTest, ATriggerEnabledWithSomethingInsideReportsEnterAtTheNextStep) {
    MakeTriggerScene();
    zone->GetComponent<Collider>()->SetEnabled(false);
    ball->GetTransform().SetPosition(Vector3(0));
    Step(2);
    EXPECT_TRUE(zoneLog->calls.empty());
    zone->GetComponent<Collider>()->SetEnabled(true);
    // Enabling the collider does not call back on the spot; the enter waits for the step below.
    EXPECT_TRUE(zoneLog->calls.empty());
    Step();
    EXPECT_EQ(zoneLog->calls, (std::vector<std::string>{"TriggerEnter:Ball"}));
}

TEST_F(ContactTest, CallbacksReachTheRigidbodysObjectAndDestroyedPartnersAreDropped) {
    zone = MakeBox("Zone", Vector3(0), Vector3(2.0f));
    zone->GetComponent<Collider>()->isTrigger = true;
    // The body has a Rigidbody but no collider of its own; the sphere on its child supplies the
    // shape. Both objects carry a recorder, and both are expected to hear the enter.
    GameObject* body = GameObject::Create("Body");
    body->AddComponent<Rigidbody>()->isKinematic = true;
    auto* bodyLog = body->AddComponent<ContactRecorder>();
    GameObject* part = MakeSphere("Part", Vector3(0), 0.3f);
    part->GetTransform().SetParent(&body->GetTransform());
    auto* partLog = part->AddComponent<ContactRecorder>();
    Step();
    // Re-parented under the body: it moves with the body from the next sync.
    EXPECT_EQ(part->GetComponent<Collider>()->GetAttachedRigidbody(), body->GetComponent<Rigidbody>());
    EXPECT_EQ(bodyLog->Count("TriggerEnter:Zone"), 1);
    EXPECT_EQ(partLog->Count("TriggerEnter:Zone"), 1);
    // The zone is gone before the next step, so there is no partner left to name in an exit.
    // Disabling a collider differs: that does report one.
    DestroyImmediate(zone);
    Step();
    EXPECT_EQ(partLog->Count("TriggerExit:Zone"), 0);
    EXPECT_EQ(partLog->Count("TriggerStay:Zone"), 0);
}

TEST_F(ContactTest, StaticCollidersAloneNeverReportContacts) {
    GameObject* a = MakeBox("A", Vector3(0));
    a->GetComponent<Collider>()->isTrigger = true;
    auto* aLog = a->AddComponent<ContactRecorder>();
    // The boxes overlap between x = 0 and 0.5, so only the missing Rigidbody explains the silence.
    MakeBox("B", Vector3(0.5f, 0, 0));
    Step(3);
    EXPECT_TRUE(aLog->calls.empty());
}

TEST_F(ContactTest, AFallingBodyCollidesWithTheFloorOnceAndExitsWhenLifted) {
    // The floor is 1 high and centred at -0.5, so its top is at y = 0 and the ball of radius 0.5
    // comes to rest with its centre at 0.5.
    GameObject* floor = MakeBox("Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
    auto* floorLog = floor->AddComponent<ContactRecorder>();
    ball = MakeSphere("Ball", Vector3(0, 1, 0), 0.5f);
    ball->AddComponent<Rigidbody>();
    ballLog = ball->AddComponent<ContactRecorder>();
    Step(60);
    EXPECT_NEAR(ball->GetTransform().GetPosition().y, 0.5f, 0.02f);
    // Comparing the whole list also rules out a bounce, which would add an exit and a second
    // enter.
    EXPECT_EQ(ballLog->calls, (std::vector<std::string>{"CollisionEnter:Floor"}));
    EXPECT_EQ(floorLog->calls, (std::vector<std::string>{"CollisionEnter:Ball"}));
    ASSERT_EQ(ballLog->collisions.size(), 1u);
    const Collision& hit = ballLog->collisions[0];
    EXPECT_EQ(hit.collider, floor->GetComponent<Collider>());
    // Null because the floor has a collider but no Rigidbody.
    EXPECT_EQ(hit.rigidbody, nullptr);
    ASSERT_GT(hit.ContactCount(), 0);
    EXPECT_NEAR(hit.GetContact(0).normal.y, 1.0f, 1e-3f); // from the floor towards the ball
    EXPECT_GT(hit.relativeVelocity.y, 1.0f);              // the floor meets the falling ball from below
    // Each side gets the normal pointing towards itself, so the floor sees the opposite sign.
    EXPECT_NEAR(floorLog->collisions[0].GetContact(0).normal.y, -1.0f, 1e-3f);

    ball->GetTransform().SetPosition(Vector3(0, 5, 0));
    // Clears any speed left from the fall, so the lifted ball starts from rest.
    ball->GetComponent<Rigidbody>()->SetVelocity(Vector3(0));
    Step();
    EXPECT_EQ(ballLog->Count("CollisionExit:Floor"), 1);
    EXPECT_EQ(floorLog->Count("CollisionExit:Ball"), 1);
}

TEST_F(ContactTest, IgnoredLayerPairsPassThroughEachOther) {
    // Has to come first: it replaces the engine, and the layer names below are looked up in the
    // content it loads.
    RestartOnGameContent(engine);
    const int ghost = LayerMask::NameToLayer("ghost"), projectile = LayerMask::NameToLayer("projectile");
    MakeBox("Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10), ghost);
    ball = MakeSphere("Ball", Vector3(0, 1, 0), 0.5f, projectile);
    ball->AddComponent<Rigidbody>();
    ballLog = ball->AddComponent<ContactRecorder>();
    Physics::IgnoreLayerCollision(ghost, projectile);
    Step(60);
    // The floor's underside is at y = -1, so a ball below -2 has gone right through it.
    EXPECT_LT(ball->GetTransform().GetPosition().y, -2.0f);
    EXPECT_TRUE(ballLog->calls.empty());
}

TEST_F(ContactTest, KinematicBodiesPushDynamicOnes) {
    GameObject* pusher = MakeBox("Pusher", Vector3(-2, 0, 0));
    pusher->AddComponent<Rigidbody>()->isKinematic = true;
    ball = MakeSphere("Ball", Vector3(0, 0, 0), 0.5f);
    // With gravity off, only the pusher can move the ball.
    ball->AddComponent<Rigidbody>()->useGravity = false;
    for (int i = 0; i < 60; ++i) {
        // Moves 0.05 per step, from -2 to -2 + 0.05 * 59 = 0.95. The box's front face is 0.5
        // ahead, so it reaches the ball's near side at x = -0.5 when the box is at -1.
        pusher->GetTransform().SetPosition(Vector3(-2.0f + 0.05f * static_cast<float>(i), 0, 0));
        Step();
    }
    EXPECT_GT(ball->GetTransform().GetPosition().x, 0.4f);
    // The pusher ends exactly where it was placed: pushing the ball does not slow it down.
    EXPECT_NEAR(pusher->GetTransform().GetPosition().x, 0.95f, 1e-4f);
}

} // namespace
