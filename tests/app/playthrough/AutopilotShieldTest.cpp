// The autopilot's patience with shields: what stands between the phone and the ghost's body decides whether it fires.
#include "app/AutopilotShield.h"

#include "engine/physics/PrimitiveColliders.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyShield.h"
#include "support/EngineTest.h"

namespace nauro::test {
namespace {

class AutopilotShieldTest : public EngineTest {
protected:
    Enemy* MakeGhost(const std::string& name, const engine::Vector3& at, bool shootable) {
        auto* go = engine::GameObject::Create(name);
        go->SetActive(false);
        go->tag = Enemy::ENEMY_TAG;
        go->GetTransform().SetPosition(at);
        go->AddComponent<engine::SphereCollider>()->radius = 0.3f;
        auto* enemy = go->AddComponent<Enemy>();
        enemy->isShootable = shootable;
        enemy->ignoreSideArrowsWarningError = true;
        go->SetActive(true);
        return enemy;
    }
};

TEST_F(AutopilotShieldTest, ARaisedShieldHoldsTheFireAnotherGhostOrAClearViewDoesNot) {
    const engine::Vector3 eye(0.0f, 0.0f, 0.0f);
    Enemy* ghost = MakeGhost("Sentinel", engine::Vector3(0.0f, 0.0f, 4.0f), true);
    app::AutopilotShield shield;
    StepFrames(1);
    const engine::Vector3 body = ghost->GetTransform().GetPosition();
    EXPECT_FALSE(shield.Blocked(eye, body, *ghost));

    // A shield that the beam cannot hurt, between the phone and the ghost.
    auto* wall = engine::GameObject::Create("Shield", &ghost->GetTransform());
    wall->GetTransform().SetPosition(engine::Vector3(0.0f, 0.0f, 3.0f));
    wall->AddComponent<engine::BoxCollider>()->size = engine::Vector3(1.0f, 1.0f, 0.1f);
    auto* barrier = wall->AddComponent<EnemyShield>();
    barrier->isShootable = false;
    StepFrames(1);
    EXPECT_TRUE(shield.Blocked(eye, body, *ghost));
    EXPECT_EQ(shield.Waits(), 1);
    wall->GetComponent<engine::BoxCollider>()->SetEnabled(false);
    StepFrames(1);
    EXPECT_FALSE(shield.Blocked(eye, body, *ghost)) << "lowered";

    // Another ghost in the way takes the beam as well as this one would.
    MakeGhost("Other", engine::Vector3(0.0f, 0.0f, 2.0f), true);
    StepFrames(1);
    EXPECT_FALSE(shield.Blocked(eye, body, *ghost));
    wall->GetComponent<engine::BoxCollider>()->SetEnabled(true);
    EXPECT_EQ(shield.Waits(), 1);
}

} // namespace
} // namespace nauro::test
