// The game's own ghost and player templates load cleanly and work with the pool and the animation handler.
#include "EnemyTestSupport.h"

#include "engine/net/Network.h"
#include "game/enemies/EnemyAnimationStateHandler.h"
#include "game/enemies/EnemyManager.h"
#include "game/enemies/TargetIndicatorsUIContainer.h"
#include "game/episodes/GameConfig.h"
#include "game/player/Player.h"

namespace nauro::test {
namespace {

class GhostContentTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        UseGameContent();
        // Set before a test creates its manager, so spawning runs without a connection.
        engine::net::Network::SetOfflineMode(true);
        // The HUD's container for the ghost's off-screen arrow, as in the game scene.
        GameObject::Create("Indicators")->AddComponent<TargetIndicatorsUIContainer>();
    }
};

// Follows one ghost from spawn through stagger to death, so the later steps depend on the state
// left by the earlier ones.
TEST_F(GhostContentTest, TheGhostSpawnsFromThePoolReadyForBattle) {
    // Created directly and not through MakeManager, which would add the test content's root to the
    // game content used here.
    auto* manager = GameObject::Create("EnemyManager")->AddComponent<EnemyManager>();
    Enemy* ghost = manager->SpawnEnemy("GhostWisp", nullptr, Vector3(0, 0, 2));
    ASSERT_NE(ghost, nullptr);
    // Read straight after the spawn, so a message logged while loading or creating the ghost fails
    // the test.
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0);
    EXPECT_EQ(ghost->GetGameObject().name, "GhostWisp");
    EXPECT_TRUE(ghost->IsShootable());
    EXPECT_TRUE(ghost->isUnkillable);
    EXPECT_GT(ghost->safeDistanceRequiredToStartBattle, 0.0f);
    ASSERT_NE(ghost->GetAnimator(), nullptr);
    ASSERT_NE(ghost->GetRenderer(), nullptr);
    EXPECT_TRUE(ghost->showDamageColorChange);
    EXPECT_NE(ghost->hittableCollider.Get(), nullptr);
    EXPECT_NE(ghost->GetBeamExplosionRef(), nullptr);

    auto* handler = ghost->GetComponent<EnemyAnimationStateHandler>();
    ASSERT_NE(handler, nullptr);
    // The parameter name is streamed into the failure message, which tells which of the ten is
    // absent from the controller.
    for (const char* bool_ : {"IsIdle", "IsAttacking", "IsDying", "IsStaggered", "IsStunned", "IsDodging",
                              "IsAttackingStartup", "IsAttackingActive", "IsAttackingRecovery", "IsTrapping"})
        EXPECT_TRUE(ghost->GetAnimator()->HasParameter(bool_)) << bool_;

    // Damage equal to the whole health staggers the ghost and does not kill it, because
    // isUnkillable is still set.
    ghost->Damage(ghost->Health());
    EXPECT_TRUE(ghost->IsStaggered());
    StepFrames(2);
    // With the flag cleared, Kill succeeds. The handler is read without a frame in between, so it
    // must enter KILL during the call.
    ghost->isUnkillable = false;
    EXPECT_TRUE(ghost->Kill());
    EXPECT_EQ(handler->CurrentState(), AnimationStateHandler::EANIMATION_STATE::KILL);
}

TEST_F(GhostContentTest, ThePlayerTemplateLoads) {
    // The shared config is installed before the player is instantiated, so components can read it
    // during their creation.
    GameConfig::Instance(engine::Resources::Load<GameConfig>("Config/GameConfig"));
    const auto* player = engine::Resources::Load<Template>("Templates/Player");
    // Stops the test here, since the template is dereferenced next.
    ASSERT_NE(player, nullptr);
    GameObject* go = engine::Instantiate(*player);
    auto* p = go->GetComponent<Player>();
    ASSERT_NE(p, nullptr);
    EXPECT_NE(p->PlayerCollider(), nullptr);
    EXPECT_EQ(p->Health(), 3);
    EXPECT_NE(p->screenShockParticlesRef.Get(), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

} // namespace
} // namespace nauro::test
