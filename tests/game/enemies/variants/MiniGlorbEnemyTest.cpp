// The small ghost: its set-up on each spawn, its death, its throw poses and its delayed scorch touches.
#include "VariantTestSupport.h"

#include "game/enemies/variants/MiniGlorbEnemy.h"
#include "game/player/utilities/SceneHooks.h"

namespace nauro::test {
namespace {

// Takes a small ghost through spawn, death, a second spawn, animation events and particle touches.
// MakeGlorb hangs it under a holder and gives it an animator, root motion, a body and a shadow,
// which a test can switch off or alter to see whether the next activation restores them. The
// member pointers give direct access to these parts, while events are counted by a recorder
// created just before the action under test.
class MiniGlorbEnemyTest : public VariantTest {
protected:
    MiniGlorbEnemy* MakeGlorb(const Vector3& local) {
        holder = GameObject::Create("Holder");
        holder->GetTransform().SetPosition(Vector3(0.0f, 0.0f, 3.0f));
        MiniGlorbEnemy* glorb = MakeVariant<MiniGlorbEnemy>("MiniGlorb");
        // Parented without keeping the world position and then placed locally, so the holder's z
        // of 3 does not enter the local values.
        glorb->GetTransform().SetParent(&holder->GetTransform(), false);
        glorb->GetTransform().SetLocalPosition(local);
        auto* model = GameObject::Create("Model", &glorb->GetTransform());
        animator = model->AddComponent<engine::Animator>();
        animator->controller = MakeController({"IsAttacking", "IsAttackingThrowLeft", "IsAttackingThrowRight"});
        rootMotion = model->AddComponent<RootMotionApply>();
        auto* bodyObject = GameObject::Create("Body", &glorb->GetTransform());
        body = bodyObject->AddComponent<engine::SkinnedMeshRenderer>();
        auto* shadowObject = GameObject::Create("Shadow", &glorb->GetTransform());
        shadow = shadowObject->AddComponent<engine::Projector>();
        glorb->miniglorbSkinnedMeshRenderer = body;
        glorb->shadowProjector = shadow;
        // The touch test steps 3 frames and then 1 to land on either side of this delay.
        glorb->framesDelayForScorchmarksTouch = 4;
        return glorb;
    }

    GameObject* holder = nullptr;
    engine::Animator* animator = nullptr;
    RootMotionApply* rootMotion = nullptr;
    engine::SkinnedMeshRenderer* body = nullptr;
    engine::Projector* shadow = nullptr;
};

TEST_F(MiniGlorbEnemyTest, EachSpawnSwitchesItsAnimationShadowAndBodyOn) {
    MiniGlorbEnemy* glorb = MakeGlorb(Vector3(0.0f, 0.5f, 0.2f));
    Activate(glorb);
    // The local x of 0 triggers the snap, which also drops the y of 0.5 and the z of 0.2.
    EXPECT_EQ(glorb->GetTransform().GetLocalPosition(), Vector3(0.0f)) << "at x 0 it snaps to its holder";
    glorb->Kill(2);
    EXPECT_FALSE(rootMotion->IsEnabled());
    EXPECT_FALSE(shadow->GetGameObject().IsActiveSelf());
    // Switched off by hand, so the next spawn has a hidden body to bring back.
    body->GetGameObject().SetActive(false);
    // A changed speed makes it visible that deactivation puts it back to 1.
    animator->speed = 0.3f;
    glorb->GetGameObject().SetActive(false);
    EXPECT_FALSE(animator->IsEnabled());
    EXPECT_FLOAT_EQ(animator->speed, 1.0f);

    // The ghost is still dead from the Kill above, so it is reset before it is spawned again.
    glorb->Reset();
    glorb->GetTransform().SetLocalPosition(Vector3(1.0f, 0.5f, 0.0f));
    glorb->GetGameObject().SetActive(true);
    EXPECT_EQ(glorb->GetTransform().GetLocalPosition(), Vector3(1.0f, 0.5f, 0.0f)) << "away from x 0 it stays";
    EXPECT_TRUE(animator->IsEnabled());
    EXPECT_TRUE(rootMotion->IsEnabled());
    EXPECT_TRUE(shadow->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(body->GetGameObject().IsActiveSelf());
}

TEST_F(MiniGlorbEnemyTest, KillRunsTheBaseDeath) {
    MiniGlorbEnemy* glorb = Activate(MakeGlorb(Vector3(1.0f, 0.0f, 0.0f)));
    BusRecorder bus;
    EXPECT_TRUE(glorb->Kill(2));
    EXPECT_TRUE(glorb->IsDead());
    EXPECT_EQ(bus.Count("Killed:MiniGlorb:2"), 1);
    // The second call returns true as well, but the count below shows that it does not raise the
    // event again.
    EXPECT_TRUE(glorb->Kill(2)) << "its kill always reports a death";
    EXPECT_EQ(bus.Count("Killed"), 1);
}

TEST_F(MiniGlorbEnemyTest, InstaKillAndAnimatorSpeedComeFromAnimationEvents) {
    MiniGlorbEnemy* glorb = Activate(MakeGlorb(Vector3(1.0f, 0.0f, 0.0f)));
    const engine::Value speed[] = {0.25f};
    engine::CallMethod(*glorb, "SetAnimatorSpeed", speed);
    EXPECT_FLOAT_EQ(animator->speed, 0.25f);
    engine::CallMethod(*glorb, "InstaKill");
    EXPECT_TRUE(glorb->IsDead());
}

TEST_F(MiniGlorbEnemyTest, EitherThrowPoseCountsAsAttacking) {
    MiniGlorbEnemy* glorb = Activate(MakeGlorb(Vector3(1.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(glorb->IsDoingAttackingAnimation());
    animator->SetBool("IsAttacking", true);
    // The general attack flag alone is not enough; the left or the right throw flag has to be set.
    EXPECT_FALSE(glorb->IsDoingAttackingAnimation());
    animator->SetBool("IsAttackingThrowLeft", true);
    EXPECT_TRUE(glorb->IsDoingAttackingAnimation());
    animator->SetBool("IsAttackingThrowLeft", false);
    animator->SetBool("IsAttackingThrowRight", true);
    EXPECT_TRUE(glorb->IsDoingAttackingAnimation());
}

TEST_F(MiniGlorbEnemyTest, EveryTouchingParticleIsFeltItsFramesLater) {
    MiniGlorbEnemy* glorb = Activate(MakeGlorb(Vector3(1.0f, 0.0f, 0.0f)));
    auto* scorch = GameObject::Create("ScorchMarks");
    BusRecorder bus;
    for (int i = 0; i < 3; ++i)
        static_cast<engine::Component*>(glorb)->OnParticleCollision(*scorch);
    // Three frames are one short of the delay of 4, so nothing has arrived yet. The next frame
    // delivers all three touches, which shows that touches from the same frame are counted down
    // separately and not merged.
    StepFrames(3);
    EXPECT_EQ(bus.Count("TouchedScorch"), 0);
    StepFrames(1);
    EXPECT_EQ(bus.Count("TouchedScorch:MiniGlorb"), 3);
}

} // namespace
} // namespace nauro::test
