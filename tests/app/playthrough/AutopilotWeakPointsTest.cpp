// The autopilot's eye for weak points: the nearest one that still glows, and the body once the ghost staggers.
#include "app/AutopilotWeakPoints.h"

#include "engine/physics/PrimitiveColliders.h"
#include "game/behaviours/EnemyBehaviourWeakPoints.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyWeakPoint.h"
#include "support/EngineTest.h"

namespace nauro::test {
namespace {

// Builds a ghost with two eyes as weak points and asks the autopilot's skill for a target three
// times, changing the ghost's state in between. The answer moves from the nearer eye to the
// remaining one, then to no target at all. Each step relies on the state left by the one before,
// so their order matters.
class AutopilotWeakPointsTest : public EngineTest {};

TEST_F(AutopilotWeakPointsTest, TheNearestGlowingWeakPointUntilTheGhostStaggers) {
    auto* go = engine::GameObject::Create("Gnarlhound");
    // The object stays inactive while its components and fields are filled in, so the weak points
    // are set up on activation with both colliders already listed.
    go->SetActive(false);
    go->tag = Enemy::ENEMY_TAG;
    go->GetTransform().SetPosition(engine::Vector3(0.0f, 0.0f, 4.0f));
    auto* enemy = go->AddComponent<Enemy>();
    enemy->initHealth = 4;
    enemy->isShootable = true;
    enemy->isUnkillable = true;
    enemy->ignoreSideArrowsWarningError = true;
    auto* node = go->AddComponent<EnemyBehaviourWeakPoints>();
    node->setupWeakspotsOnEnable = true;
    std::vector<engine::GameObject*> eyes;
    for (float x : {-0.5f, 0.3f}) {
        auto* eye = engine::GameObject::Create("Eye", &go->GetTransform());
        eye->GetTransform().SetLocalPosition(engine::Vector3(x, 1.0f, 0.0f));
        EnemyBehaviourWeakPoints::ColoredColliders record;
        record.collider = eye->AddComponent<engine::SphereCollider>();
        node->weakPointColliders.push_back(record);
        eyes.push_back(eye);
    }
    go->SetActive(true);
    StepFrames(1);

    const app::AutopilotWeakPoints skill;
    // The ghost stands at x = 0, so each eye's local x is also its world x. From here the eye at
    // 0.3 is about 4.06 away and the one at -0.5 about 4.27.
    const engine::Vector3 phone(1.0f, 1.0f, 0.0f);
    auto target = skill.Target(*enemy, phone);
    ASSERT_TRUE(target.has_value());
    EXPECT_NEAR(target->x, 0.3f, 1e-4f) << "the nearer eye";

    eyes[1]->GetComponent<EnemyWeakPoint>()->Kill(-1);
    target = skill.Target(*enemy, phone);
    ASSERT_TRUE(target.has_value());
    EXPECT_NEAR(target->x, -0.5f, 1e-4f) << "the one that still glows";

    // The left eye has not been killed at this point, so the empty answer below comes from the
    // stagger and not from a lack of weak points.
    enemy->Kill(-1);
    ASSERT_TRUE(enemy->IsStaggered());
    EXPECT_FALSE(skill.Target(*enemy, phone).has_value()) << "back to the body for the lasso";
}

} // namespace
} // namespace nauro::test
