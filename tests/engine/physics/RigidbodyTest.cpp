/*
 * Steps single bodies and a small pile through the physics simulation and compares velocities,
 * poses and mass properties with hand-worked values. Most tests take a ball from MakeBall, act on
 * it and advance with Step, whose fixed length makes the expected numbers exact multiples of
 * kStep. Some effects must show at once and others only after a step, so the order of calls and
 * steps matters. The last test builds the same pile in two separate engines and compares the
 * results bit by bit.
 */
#include <cstring>

#include "PhysicsTestSupport.h"

using namespace engine;
using namespace nauro::test;

namespace {

// Seconds per frame. The expected values count one physics step for each frame of this length.
constexpr float kStep = 0.02f;

class RigidbodyTest : public EngineTest {
protected:
    void Step(int n = 1) { StepFrames(n, kStep); }

    // Angular drag is zero so that spin set by a torque is not damped before it is checked. The
    // radius of 0.5 fixes the inertia expected further down.
    Rigidbody* MakeBall(const Vector3& at, float mass = 1.0f, bool gravity = true) {
        GameObject* go = MakeSphere("Ball", at, 0.5f);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = mass;
        rb->useGravity = gravity;
        rb->angularDrag = 0.0f;
        return rb;
    }
};

TEST_F(RigidbodyTest, FallsUnderGravityStepByStep) {
    Rigidbody* rb = MakeBall(Vector3(0, 10, 0));
    const int n = 25;
    Step(n);
    const float g = -9.81f;
    // Semi-implicit Euler: velocity first, then position.
    EXPECT_NEAR(rb->GetVelocity().y, g * kStep * n, 1e-3f);
    // The falls add up as g h^2 (1 + 2 + ... + n). For n = 25 that is -9.81 * 0.0004 * 325 =
    // -1.275, so y is about 8.725. Moving before updating the velocity would sum to 300 instead of
    // 325 and fail.
    EXPECT_NEAR(rb->GetTransform().GetPosition().y, 10.0f + g * kStep * kStep * n * (n + 1) / 2.0f, 1e-3f);
    Physics::SetGravity(Vector3(0));
    const float v = rb->GetVelocity().y;
    Step(5);
    EXPECT_NEAR(rb->GetVelocity().y, v, 1e-4f);
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float mass;
        float immediate; // velocity right after the call
        float afterStep; // velocity after one step
    };
    // Only Impulse and Force divide by the mass: 2 / 2 = 1 at once, and 2 / 2 * 0.02 = 0.02 after
    // a step. VelocityChange gives the full 2, and Acceleration 2 * 0.02 = 0.04.
    const Case cases[] = {
        {ForceMode::Impulse, 2.0f, 1.0f, 1.0f},
        {ForceMode::VelocityChange, 2.0f, 2.0f, 2.0f},
        {ForceMode::Force, 2.0f, 0.0f, 2.0f / 2.0f * kStep},
        {ForceMode::Acceleration, 2.0f, 0.0f, 2.0f * kStep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody* rb = MakeBall(Vector3(0), c.mass, false);
        Step();
        rb->AddForce(Vector3(2, 0, 0), c.mode);
        EXPECT_NEAR(rb->GetVelocity().x, c.immediate, 1e-5f);
        Step();
        EXPECT_NEAR(rb->GetVelocity().x, c.afterStep, 1e-5f);
        Step();
        EXPECT_NEAR(rb->GetVelocity().x, c.afterStep, 1e-5f); // forces last one step
        // Each case puts its ball at the origin, so the old one has to be gone at once or the two
        // would overlap.
        DestroyImmediate(&rb->GetGameObject());
    }
}

TEST_F(RigidbodyTest, RelativeForceAndTorqueUseTheLocalFrameAndTheInertia) {
    Rigidbody* rb = MakeBall(Vector3(0), 1.0f, false);
    rb->GetTransform().SetRotation(Euler(0, 90, 0)); // local +Z is world +X
    Step();
    rb->AddRelativeForce(Vector3(0, 0, 3), ForceMode::VelocityChange);
    EXPECT_NEAR(rb->GetVelocity().x, 3.0f, 1e-5f);
    // A solid ball of radius 0.5 and 1 kg: I = 0.4 m r^2 = 0.1.
    EXPECT_NEAR(rb->GetInertiaTensor().x, 0.1f, 1e-4f);
    // An angular impulse of 0.2 over an inertia of 0.1 gives 2 radians per second.
    rb->AddTorque(Vector3(0, 0.2f, 0), ForceMode::Impulse);
    EXPECT_NEAR(rb->GetAngularVelocity().y, 2.0f, 1e-3f);
    // Far above the limit, so the speed is clamped to the maximum straight away.
    rb->AddTorque(Vector3(0, 100, 0), ForceMode::VelocityChange);
    EXPECT_NEAR(glm::length(rb->GetAngularVelocity()), rb->GetMaxAngularVelocity(), 1e-4f);
    // Lowering the limit also clamps the spin the body already has.
    rb->SetMaxAngularVelocity(1.0f);
    EXPECT_NEAR(glm::length(rb->GetAngularVelocity()), 1.0f, 1e-4f);
    // Equal on all axes, so the ball's rotation does not matter: an impulse of 1 over 2 gives 0.5.
    // The spin is cleared first so that only this torque is measured.
    rb->SetInertiaTensor(Vector3(2.0f));
    rb->SetAngularVelocity(Vector3(0));
    Step();
    rb->AddTorque(Vector3(1, 0, 0), ForceMode::Impulse);
    EXPECT_NEAR(rb->GetAngularVelocity().x, 0.5f, 1e-4f);
    rb->ResetInertiaTensor();
    Step();
    EXPECT_NEAR(rb->GetInertiaTensor().x, 0.1f, 1e-4f);
}

TEST_F(RigidbodyTest, CentreOfMassFollowsTheCollidersUntilSet) {
    GameObject* go = GameObject::Create("Body");
    auto* box = go->AddComponent<BoxCollider>();
    box->center = Vector3(0, 1, 0);
    auto* rb = go->AddComponent<Rigidbody>();
    // Readable before any step, and taken from the box's centre rather than the object's origin.
    EXPECT_NEAR(rb->GetCenterOfMass().y, 1.0f, 1e-5f);
    rb->SetCenterOfMass(Vector3(0.5f, 0, 0));
    Step();
    EXPECT_NEAR(rb->GetWorldCenterOfMass().x, 0.5f, 1e-5f);
    rb->ResetCenterOfMass();
    Step();
    EXPECT_NEAR(rb->GetCenterOfMass().x, 0.0f, 1e-5f);
    EXPECT_NEAR(rb->GetCenterOfMass().y, 1.0f, 1e-5f);
}

TEST_F(RigidbodyTest, KinematicBodiesIgnoreGravityAndForcesUntilSwitchedBack) {
    Rigidbody* rb = MakeBall(Vector3(0, 3, 0));
    rb->isKinematic = true;
    // The impulse is dropped, not stored: had it been kept, the ball would shoot upwards once it
    // is no longer kinematic, instead of falling below 3.
    rb->AddForce(Vector3(0, 100, 0), ForceMode::Impulse);
    Step(10);
    EXPECT_FLOAT_EQ(rb->GetTransform().GetPosition().y, 3.0f);
    rb->isKinematic = false;
    Step(10);
    EXPECT_LT(rb->GetTransform().GetPosition().y, 3.0f);
}

TEST_F(RigidbodyTest, ATeleportedBodyStartsFromItsNewPlace) {
    Rigidbody* rb = MakeBall(Vector3(0), 1.0f, false);
    rb->SetVelocity(Vector3(1, 0, 0));
    Step();
    // Replaces the x of 0.02 reached so far. The velocity survives, so one step later x is 0.02
    // again; continuing from the old pose would give 0.04.
    rb->GetTransform().SetPosition(Vector3(0, 0, 5));
    Step();
    const Vector3 p = rb->GetTransform().GetPosition();
    EXPECT_NEAR(p.z, 5.0f, 1e-5f);
    EXPECT_NEAR(p.x, kStep, 1e-5f);
}

// Drops a pile of balls and boxes and returns the final poses.
std::vector<float> RunPile() {
    // Local to the call, so it is destroyed on return and the second run inherits nothing from the
    // first.
    Engine engine;
    MakeBox("Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
    // Every pose and torque is computed from i, with no random input, so both runs start the same.
    // Even numbers are boxes and odd ones balls.
    for (int i = 0; i < 8; ++i) {
        GameObject* go = i % 2 ? MakeSphere("S", Vector3(0.1f * i, 1.0f + i, 0.05f * i), 0.4f)
                               : MakeBox("B", Vector3(-0.1f * i, 1.0f + i, 0.0f), Vector3(0.7f));
        go->AddComponent<Rigidbody>()->AddTorque(Vector3(0.1f * i, 0, 0), ForceMode::Impulse);
    }
    for (int f = 0; f < 200; ++f)
        engine.StepFrame(kStep);
    std::vector<float> out;
    for (Rigidbody* rb : FindObjectsOfType<Rigidbody>()) {
        const Vector3 p = rb->GetTransform().GetPosition();
        const Quaternion q = rb->GetTransform().GetRotation();
        out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return out;
}

TEST_F(RigidbodyTest, TheSameStartGivesTheSameEndBitForBit) {
    const std::vector<float> first = RunPile();
    const std::vector<float> second = RunPile();
    // Eight bodies with seven floats each; the floor has no Rigidbody and is not listed.
    ASSERT_EQ(first.size(), 56u);
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

} // namespace
