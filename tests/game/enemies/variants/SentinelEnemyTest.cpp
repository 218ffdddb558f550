// The sentinel: its place in front of the player, its attack poses, its eyes on the HUD and its shield's switch.
#include "VariantTestSupport.h"

#include "game/enemies/variants/SentinelEnemy.h"

namespace nauro::test {
namespace {

// Builds one inactive sentinel per test, lets the test fill in its fields, then activates it and
// steps frames to watch the results. Activation switches the collider off and starts a short
// delay, after which the sentinel is moved in front of the player and the collider comes back on.
// Later tests read the same enemy through its animator, its scare object and its stun, while the
// last two drive the eye and shield helpers on objects of their own.
class SentinelEnemyTest : public VariantTest {
protected:
    SentinelEnemy* MakeSentinel() {
        SentinelEnemy* sentinel = MakeVariant<SentinelEnemy>("Sentinel");
        // The spawn differs from every expected place, and its height 0.7 differs from the
        // player's 1.6, so a check can tell whose height was kept.
        sentinel->GetTransform().SetPosition(Vector3(5.0f, 0.7f, 5.0f));
        // The collider sits on a child, so with `_capsuleCollider` unset the sentinel has to
        // search its children to find it.
        capsule = GameObject::Create("Body", &sentinel->GetTransform())->AddComponent<engine::CapsuleCollider>();
        return sentinel;
    }
    engine::CapsuleCollider* capsule = nullptr;
};

TEST_F(SentinelEnemyTest, TakesItsPlaceInFrontOfThePlayerAfterATenthOfASecond) {
    // Yaw 90 looks along +X, so the expected place is x = 1 + 3 = 4 with z still 2.
    MakePlayer(Vector3(1.0f, 1.6f, 2.0f), 90.0f); // looking along +X
    SentinelEnemy* sentinel = MakeSentinel();
    sentinel->distanceFromPlayer = 3.0f;
    Activate(sentinel);
    EXPECT_FALSE(capsule->IsEnabled()) << "found among the children and switched off";
    // The two steps bracket the delay of 0.1 s: at 0.05 s nothing has moved, at 0.15 s the placing
    // is done.
    StepSeconds(0.05f);
    EXPECT_NEAR(sentinel->GetTransform().GetPosition().x, 5.0f, 1e-4f);
    EXPECT_FALSE(capsule->IsEnabled());
    StepSeconds(0.1f);
    const Vector3 p = sentinel->GetTransform().GetPosition();
    EXPECT_NEAR(p.x, 4.0f, 1e-4f);
    EXPECT_NEAR(p.y, 0.7f, 1e-4f) << "its own height";
    EXPECT_NEAR(p.z, 2.0f, 1e-4f);
    const Vector3 forward = sentinel->GetTransform().GetForward();
    // From (4, 0.7, 2) to the player at (1, 1.6, 2) the direction is (-3, 0.9, 0) with length
    // about 3.13, which gives x = -0.96: the sentinel tilts up to the player's height.
    EXPECT_NEAR(forward.x, -0.96f, 0.05f) << "facing the player";
    EXPECT_TRUE(capsule->IsEnabled());
}

TEST_F(SentinelEnemyTest, ConfiguredColliderWinsAndEveryActivationPlacesAgain) {
    Player* player = MakePlayer(Vector3(0.0f, 1.6f, 0.0f));
    SentinelEnemy* sentinel = MakeSentinel();
    auto* configured = sentinel->GetGameObject().AddComponent<engine::CapsuleCollider>();
    // With the field set, the child's capsule stays enabled throughout, which shows that the
    // search is skipped and not merely overruled.
    sentinel->_capsuleCollider = configured;
    Activate(sentinel);
    EXPECT_FALSE(configured->IsEnabled());
    EXPECT_TRUE(capsule->IsEnabled());
    StepSeconds(0.15f);
    // `distanceFromPlayer` keeps its default here: 2 in front of a player at z 0 gives 2, and
    // after the player moves to z 10 it gives 12.
    EXPECT_NEAR(sentinel->GetTransform().GetPosition().z, 2.0f, 1e-4f);
    sentinel->GetGameObject().SetActive(false);
    player->GetTransform().SetPosition(Vector3(0.0f, 1.6f, 10.0f));
    sentinel->GetGameObject().SetActive(true);
    StepSeconds(0.15f);
    EXPECT_NEAR(sentinel->GetTransform().GetPosition().z, 12.0f, 1e-4f);
}

TEST_F(SentinelEnemyTest, WithoutAPlayerItKeepsItsSpawnButStillSwitchesItsColliderOn) {
    SentinelEnemy* sentinel = Activate(MakeSentinel());
    StepSeconds(0.15f);
    EXPECT_NEAR(sentinel->GetTransform().GetPosition().x, 5.0f, 1e-4f);
    EXPECT_TRUE(capsule->IsEnabled());
}

TEST_F(SentinelEnemyTest, DeactivationPutsTheScareObjectAway) {
    SentinelEnemy* sentinel = MakeSentinel();
    GameObject* scare = GameObject::Create("Scare");
    sentinel->scareObject = scare;
    Activate(sentinel);
    // `Scare` is a separate root object and the check reads its own flag, so it can only turn
    // false if the sentinel switches it off itself.
    sentinel->GetGameObject().SetActive(false);
    EXPECT_FALSE(scare->IsActiveSelf());
}

TEST_F(SentinelEnemyTest, AnyOfItsThreeAttackPosesCountsAsAttacking) {
    SentinelEnemy* sentinel = MakeSentinel();
    engine::Animator* animator =
        AddAnimator(sentinel, {"IsAttacking", "IsAttacking_V1", "IsAttacking_V2", "IsAttacking_V2_Speed"});
    Activate(sentinel);
    EXPECT_FALSE(sentinel->IsDoingAttackingAnimation());
    for (const char* pose : {"IsAttacking_V1", "IsAttacking_V2", "IsAttacking_V2_Speed"}) {
        SCOPED_TRACE(pose);
        animator->SetBool(pose, true);
        EXPECT_TRUE(sentinel->IsDoingAttackingAnimation());
        // Each pose is cleared before the next one, so every pass tests a single pose alone.
        animator->SetBool(pose, false);
    }
    animator->SetBool("IsAttacking", true);
    EXPECT_FALSE(sentinel->IsDoingAttackingAnimation()) << "the base's pose is not one of the sentinel's";
    // A hit while it attacks waits for the pose to end.
    animator->SetBool("IsAttacking_V2", true);
    sentinel->Damage(1);
    EXPECT_FALSE(sentinel->IsStunned());
    // `IsAttacking` is still true here, yet the stun arrives one frame later: the wait depends on
    // the sentinel's own three poses only.
    animator->SetBool("IsAttacking_V2", false);
    StepFrames(1);
    EXPECT_TRUE(sentinel->IsStunned());
}

TEST_F(SentinelEnemyTest, EyesFireOnTheCanvasThatStartedLast) {
    auto* eyes = GameObject::Create("SentinelAnimator")->AddComponent<SentinelEyeController>();
    eyes->PlaySentinelEyes(); // no canvas yet: nothing happens
    auto makeCanvas = [this](const char* name) {
        auto* canvas = GameObject::Create(name)->AddComponent<SentinelEyesCanvas>();
        auto* animator = canvas->GetGameObject().AddComponent<engine::Animator>();
        // No bool names are passed, since the eyes fire a trigger: that parameter is appended by
        // hand, and `Resolve` runs after it and before the animator gets the controller.
        auto* controller = MakeController({});
        engine::AnimatorControllerParameter fire;
        fire.name = "FireThemUp";
        fire.type = engine::AnimatorControllerParameterType::Trigger;
        controller->parameters.push_back(fire);
        controller->Resolve(engine::LoadContext{});
        animator->controller = controller;
        canvas->_animator = animator;
        return animator;
    };
    engine::Animator* first = makeCanvas("EyesA");
    engine::Animator* second = makeCanvas("EyesB");
    // Both canvases start in this frame, `EyesB` after `EyesA`, so the second one is the target
    // afterwards.
    StepFrames(1);
    eyes->PlaySentinelEyes();
    EXPECT_FALSE(first->GetBool("FireThemUp"));
    EXPECT_TRUE(second->GetBool("FireThemUp"));
}

TEST_F(SentinelEnemyTest, ShieldControllerRaisesAndLowersTheShield) {
    auto* go = GameObject::Create("Shield");
    auto* animator = go->AddComponent<engine::Animator>();
    animator->controller = MakeController({"IsShieldActive"});
    // No field links the two components: the controller finds the animator on its own object, and
    // works before any frame has run.
    auto* shield = go->AddComponent<SentinelShieldAnimatorController>();
    shield->ActivateShield();
    EXPECT_TRUE(animator->GetBool("IsShieldActive"));
    shield->DeactivateShield();
    EXPECT_FALSE(animator->GetBool("IsShieldActive"));
}

} // namespace
} // namespace nauro::test
