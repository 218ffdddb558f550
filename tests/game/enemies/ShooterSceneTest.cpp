// The game's shooter ghost against a scripted player holding the phone: ten seconds standing still, then ten
// seconds stepping aside from every shot as it is fired. The shots that reach the player's body are counted.
#include "EnemyTestSupport.h"

#include "engine/math/Rotation.h"
#include "engine/math/VectorMath.h"
#include "engine/net/Network.h"
#include "engine/render/Camera.h"
#include "game/behaviours/EnemyBehaviourShooter.h"
#include "game/enemies/Bullet.h"
#include "game/enemies/EnemyManager.h"
#include "game/enemies/TargetIndicatorsUIContainer.h"
#include "game/episodes/GameConfig.h"
#include "game/framework/GameManager.h"
#include "game/player/Player.h"

namespace nauro::test {
namespace {

class ShooterSceneTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        UseGameContent();
        engine::net::Network::SetOfflineMode(true);
        camera = GameObject::Create("AR Camera");
        camera->tag = "MainCamera";
        camera->GetTransform().SetPosition(Vector3(0, 1.5f, 0));
        camera->AddComponent<engine::Camera>();
        auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        gm->gameConfig = engine::Resources::Load<GameConfig>("Config/GameConfig");
        const auto* playerTemplate = engine::Resources::Load<Template>("Templates/Player");
        ASSERT_NE(playerTemplate, nullptr);
        player = engine::Instantiate(*playerTemplate, &camera->GetTransform())->GetComponent<Player>();
        gm->player = player;
        // The HUD's container for the ghost's off-screen arrow, as in the game scene.
        GameObject::Create("Indicators")->AddComponent<TargetIndicatorsUIContainer>();
        manager = GameObject::Create("EnemyManager")->AddComponent<EnemyManager>();
        subs.Add(Player::EventPlayerDamaged,
                 [this](int, bool) { ++(Time::time < kStandStill ? hitsStill : hitsMoving); });
        subs.Add(EnemyBehaviourShooter::EventShoot, [this](GameObject* shooter) {
            ++(Time::time < kStandStill ? shotsStill : shotsMoving);
            if (Time::time < kStandStill) return;
            // Across the line of fire, 0.8 m to one side, the next time to the other.
            const Vector3 eye = camera->GetTransform().GetPosition();
            Vector3 line = eye - shooter->GetTransform().GetPosition();
            line.y = 0.0f;
            const Vector3 across = engine::Normalized(glm::cross(line, Vector3(0, 1, 0)));
            stepTo = eye + across * (side * 0.8f);
            side = -side;
            sidestep = kStepFrames;
        });
    }
    void TearDown() override {
        subs.Clear();
        EnemyTest::TearDown();
    }

    static constexpr float kStandStill = 10.0f;
    static constexpr int kStepFrames = 12;
    GameObject* camera = nullptr;
    Player* player = nullptr;
    EnemyManager* manager = nullptr;
    int hitsStill = 0, hitsMoving = 0, shotsStill = 0, shotsMoving = 0;
    int sidestep = 0;
    float side = 1.0f;
    Vector3 stepTo{0.0f};
    engine::Subscriptions subs;
};

TEST_F(ShooterSceneTest, APlayerWhoStandsStillIsHitAndOneWhoSidestepsEveryShotIsNot) {
    // Three metres ahead of the phone, its back turned: its graph turns it and aims its muzzle at the player.
    Enemy* ghost = manager->SpawnEnemy("GhostShooter", nullptr, Vector3(0, 0.3f, 3), engine::QuaternionIdentity);
    ASSERT_NE(ghost, nullptr);
    ASSERT_NE(ghost->GetComponent<EnemyBehaviourShooter>(), nullptr);
    player->Health(100);
    beforeFrame = [this](int64_t) {
        if (sidestep == 0) return;
        Transform& t = camera->GetTransform();
        t.SetPosition(t.GetPosition() + (stepTo - t.GetPosition()) / static_cast<float>(sidestep--));
    };
    StepSeconds(2.0f * kStandStill);
    EXPECT_GE(shotsStill, 3);
    EXPECT_GE(shotsMoving, 3);
    // Every shot reaches a player who stands still (the first lands after the battle-start window).
    EXPECT_EQ(hitsStill, shotsStill);
    EXPECT_EQ(hitsMoving, 0);
    EXPECT_EQ(player->Health(), 100 - hitsStill);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

} // namespace
} // namespace nauro::test
