// The Battle Testing ghost's own graph, read from the game's content: it turns to face the player, starts
// circling the player after three seconds at a steady distance and speed, and stops circling once staggered.
#include <cmath>

#include "BehaviourTestSupport.h"
#include "engine/math/VectorMath.h"
#include "engine/net/Network.h"
#include "game/behaviours/EnemyBehaviourLookAt.h"
#include "game/behaviours/EnemyBehaviourRotator.h"
#include "game/enemies/EnemyManager.h"
#include "game/enemies/TargetIndicatorsUIContainer.h"

namespace nauro::test {
namespace {

float FlatAngle(const Vector3& v) { return std::atan2(v.x, v.z) * Mathf::Rad2Deg; }

class BattleGhostGraphTest : public BehaviourTest {
protected:
    void SetUp() override {
        BehaviourTest::SetUp();
        UseGameContent();
        engine::net::Network::SetOfflineMode(true);
        player = MakePlayer({0, 1.4f, 0});
        log.Clear(); // the player without its tuning asset says so; the ghost must not
        // The HUD's container for the ghost's off-screen arrow, as in the game scene.
        GameObject::Create("Indicators")->AddComponent<TargetIndicatorsUIContainer>();
        auto* manager = GameObject::Create("EnemyManager")->AddComponent<EnemyManager>();
        ghost = manager->SpawnEnemy("GhostWisp", nullptr, Vector3(0, 0, 2.5f));
    }
    Player* player = nullptr;
    Enemy* ghost = nullptr;
};

TEST_F(BattleGhostGraphTest, FacesThePlayerThenCirclesItUntilStaggered) {
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    auto* face = ghost->GetComponent<EnemyBehaviourLookAt>();
    auto* orbit = ghost->GetComponent<EnemyBehaviourRotator>();
    ASSERT_NE(face, nullptr);
    ASSERT_NE(orbit, nullptr);
    EXPECT_TRUE(face->IsRunning);
    EXPECT_FALSE(orbit->IsRunning);

    // Facing: yaw only, toward the player behind it (the ghost is spawned looking away).
    StepSeconds(2.0f);
    const Vector3 forward = ghost->GetTransform().GetForward();
    EXPECT_NEAR(forward.y, 0.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(FlatAngle(forward)), 180.0f, 1.0f);
    EXPECT_EQ(ghost->GetTransform().GetPosition(), Vector3(0, 0, 2.5f)) << "nothing moves it yet";

    // Three seconds in, it circles the player at ten degrees a second, keeping its distance and height.
    ASSERT_TRUE(StepUntil([&]() -> bool { return orbit->IsRunning; }, 1.5f));
    const float start = FlatAngle(ghost->GetTransform().GetPosition());
    StepSeconds(3.0f);
    const Vector3 at = ghost->GetTransform().GetPosition();
    EXPECT_NEAR(std::hypot(at.x, at.z), 2.5f, 1e-3f);
    EXPECT_NEAR(at.y, 0.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(Mathf::DeltaAngle(start, FlatAngle(at))), 30.0f, 1.0f);

    // Staggered, it slows to a stop and does not start again.
    ghost->Damage(ghost->Health());
    ASSERT_TRUE(ghost->IsStaggered());
    EXPECT_TRUE(StepUntil([&] { return !orbit->IsRunning; }, 2.0f));
    const Vector3 stopped = ghost->GetTransform().GetPosition();
    StepSeconds(5.0f);
    EXPECT_EQ(ghost->GetTransform().GetPosition(), stopped);
}

} // namespace
} // namespace nauro::test
