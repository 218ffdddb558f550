// The Glorb's intro on the beam weapon: waiting for the weapon's body, holding the weapon, removing itself.
#include "VariantTestSupport.h"

#include "engine/anim/AnimatorController.h"
#include "game/enemies/AnimatorScripts.h"
#include "game/enemies/variants/GlorbIntro.h"
#include "game/player/QuorilGun.h"

namespace nauro::test {
namespace {

// Drives the intro through its two waits: first for an object named Gun_body to appear, then for
// the state of its own animator to end. SetUp builds the intro without a body in the scene, and
// each test creates one when the intro should settle. The lock event is recorded as a list of
// booleans, so both its values and their order can be compared. EndState raises the state event
// directly, so no clip has to play.
class GlorbIntroTest : public VariantTest {
protected:
    void SetUp() override {
        VariantTest::SetUp();
        auto* gunObject = GameObject::Create("QuorilGun");
        gunObject->SetActive(false);
        gunObject->AddComponent<QuorilGun>();
        locks.Add(QuorilGun::EventWeaponLockedMovement, [this](bool locked) { lockCalls.push_back(locked); });
        auto* go = GameObject::Create("GlorbIntro");
        // Inactive while it is assembled, so the intro is first enabled with its animator already
        // assigned.
        go->SetActive(false);
        // An offset and a scale of 2 that settling has to replace with local zero and one.
        go->GetTransform().SetPosition(Vector3(3.0f, 0.0f, 0.0f));
        go->GetTransform().SetLocalScale(Vector3(2.0f));
        glorb = GameObject::Create("Glorb", &go->GetTransform());
        intro = go->AddComponent<GlorbIntro>();
        intro->animator = glorb->AddComponent<engine::Animator>();
        go->SetActive(true);
    }
    void TearDown() override {
        locks.Clear();
        VariantTest::TearDown();
    }
    static void EndState(engine::Animator* on) {
        engine::AnimatorState state;
        state.name = "Intro";
        engine::AnimatorStateInfo info;
        // The info points at a local state, so it is valid only while Raise runs.
        info.state = &state;
        AnimatorStateMachineBehaviourEvents::EventOnStateEnded.Raise(on, info, 0);
    }

    engine::Subscriptions locks;
    std::vector<bool> lockCalls;
    GameObject* glorb = nullptr;
    GlorbIntro* intro = nullptr;
};

TEST_F(GlorbIntroTest, WaitsForTheGunBodyThenSettlesOnItAndHoldsTheWeapon) {
    EXPECT_FALSE(glorb->IsActiveSelf());
    StepFrames(3);
    EXPECT_EQ(intro->GunBody(), nullptr);
    auto* body = GameObject::Create("Gun_body");
    body->GetTransform().SetPosition(Vector3(0.0f, 1.0f, 0.5f));
    StepFrames(1);
    Transform& t = intro->GetTransform();
    EXPECT_EQ(intro->GunBody(), &body->GetTransform());
    EXPECT_EQ(t.GetParent(), &body->GetTransform());
    EXPECT_EQ(t.GetLocalPosition(), Vector3(0.0f));
    EXPECT_EQ(t.GetLocalScale(), Vector3(1.0f));
    EXPECT_TRUE(glorb->IsActiveSelf());
    EXPECT_EQ(lockCalls, (std::vector<bool>{true}));
    StepFrames(2);
    EXPECT_EQ(lockCalls.size(), 1u) << "settles once";
}

TEST_F(GlorbIntroTest, TheEndOfItsOwnAnimationReleasesTheWeaponAndRemovesTheIntro) {
    GameObject::Create("Gun_body");
    StepFrames(1);
    auto* other = GameObject::Create("Other")->AddComponent<engine::Animator>();
    // The end of another animator's state must be ignored, so the intro has to compare the sender
    // with its own animator.
    EndState(other);
    StepFrames(1);
    ASSERT_TRUE(Ref<GlorbIntro>(intro));
    // The Ref turns false once the intro is destroyed, so the check after the step does not touch
    // a dangling pointer.
    Ref<GlorbIntro> alive(intro);
    EndState(intro->animator.Get());
    StepFrames(1);
    EXPECT_FALSE(alive);
    EXPECT_EQ(lockCalls, (std::vector<bool>{true, false}));
}

} // namespace
} // namespace nauro::test
