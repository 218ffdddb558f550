// The miner's dynamite, pooled by a shooter node on a stand-in miner: held in the hand, thrown on the miner's
// animation event, exploding at the end of its time or when shot down (hurting the miner and a close player),
// vanishing without an explosion when the miner is stopped while holding it.
#include "EnemyTestSupport.h"

#include "engine/net/Network.h"
#include "game/behaviours/EnemyBehaviourShooter.h"
#include "game/enemies/DynamiteBullet.h"
#include "game/enemies/variants/MinerAnimationEvents.h"
#include "game/episodes/GameConfig.h"
#include "game/framework/SystemManager.h"
#include "game/player/Player.h"

namespace nauro::test {
namespace {

class DynamiteTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        UseGameContent();
        engine::Resources::AddRoot(TestContentRoot() + "/Projectiles");
        engine::net::Network::SetOfflineMode(true);
        GameObject::Create("SystemManager")->AddComponent<SystemManager>();
        miner = MakeEnemy("Miner");
        miner->initHealth = 20;
        // The hand: the dynamite waits under the muzzle, which hangs under the hand joint.
        joint = GameObject::Create("Hand", &miner->GetTransform());
        joint->GetTransform().SetLocalPosition(Vector3(0.3f, 0.8f, 0));
        GameObject* muzzle = GameObject::Create("Muzzle", &joint->GetTransform());
        shooter = miner->GetGameObject().AddComponent<EnemyBehaviourShooter>();
        shooter->Name = "Throw";
        shooter->IsRunning = false;
        shooter->shootByAnimationEvent = true;
        shooter->enemyBulletName = "Templates/Projectiles/Dynamite";
        shooter->bulletPoolSize = 1;
        shooter->bulletSpeed = 2.0f;
        shooter->shootingFromTransform = &muzzle->GetTransform();
        shooter->spawnAsChildOfTransform = true;
        events = GameObject::Create("Body", &miner->GetTransform())->AddComponent<MinerAnimationEvents>();
        Activate(miner);
        dynamite = dynamic_cast<DynamiteBullet*>(shooter->BulletPool().at(0).Get());
        ASSERT_NE(dynamite, nullptr);
        dynamite->Miner(miner);
    }

    // The miner takes the dynamite in hand.
    void Hold() {
        shooter->AnimationEventShoot();
        StepFrames(2);
    }

    Enemy* miner = nullptr;
    GameObject* joint = nullptr;
    EnemyBehaviourShooter* shooter = nullptr;
    MinerAnimationEvents* events = nullptr;
    DynamiteBullet* dynamite = nullptr;
};

TEST_F(DynamiteTest, AHeldDynamiteWaitsOnTheHandJointAndExplodesThereAfterItsTime) {
    Hold();
    ASSERT_TRUE(dynamite->GetGameObject().IsActiveSelf());
    EXPECT_EQ(dynamite->bulletSpeed, 0.0f) << "it waits in the hand";
    EXPECT_EQ(dynamite->GetTransform().GetParent(), &joint->GetTransform()) << "attached to the hand a frame later";
    const Vector3 held = dynamite->GetTransform().GetPosition();
    StepSeconds(3.8f);
    EXPECT_FALSE(dynamite->IsExploding());
    StepSeconds(0.3f);
    EXPECT_TRUE(dynamite->IsExploding());
    EXPECT_FALSE(dynamite->WasThrown());
    EXPECT_EQ(dynamite->GetTransform().GetPosition(), held);
    EXPECT_EQ(dynamite->GetTransform().GetParent(), nullptr);
    EXPECT_EQ(miner->Health(), 20 - 4) << "the miner is within a metre: twice the dynamite's damage";
    EXPECT_EQ(dynamite->explosionContainer->GetTransform().GetLocalScale(), Vector3(1.5f));
    // The explosion's animation would end it; without one it stays as it is, colliders off.
    StepSeconds(0.2f);
    EXPECT_FALSE(dynamite->GetComponent<engine::SphereCollider>()->IsEnabled());
    dynamite->Disable();
    EXPECT_FALSE(dynamite->GetGameObject().IsActiveSelf());
    EXPECT_EQ(miner->Health(), 16) << "ending the explosion hurts no one again";
}

TEST_F(DynamiteTest, TheThrowEventSendsItFlyingAndTheBeamShootsItDownNearAPlayer) {
    GameConfig::Instance(engine::Resources::Load<GameConfig>("Config/GameConfig"));
    Player* player = GameObject::Create("Player")->AddComponent<Player>();
    player->GetTransform().SetPosition(Vector3(0, 0, -20));
    player->Health(10);
    StepSeconds(3.1f); // past the battle-start window
    Hold();
    events->ThrowSingleDynamite();
    EXPECT_TRUE(dynamite->WasThrown());
    EXPECT_EQ(dynamite->bulletSpeed, 2.0f);
    EXPECT_EQ(dynamite->GetTransform().GetParent(), nullptr);
    StepSeconds(1.0f);
    const Vector3 at = dynamite->GetTransform().GetPosition();
    EXPECT_GT(glm::distance(at, joint->GetTransform().GetPosition()), 1.5f) << "flew on";

    // The player 0.8 m away on the floor plane, much higher up: heights do not count.
    player->GetTransform().SetPosition(at + Vector3(0.8f, 5.0f, 0));
    int explodedOnPlayer = 0;
    const auto token = DynamiteBullet::EventBulletExplodedOnPlayer.Add([&](DynamiteBullet*) { ++explodedOnPlayer; });
    IDamageable& target = *dynamite;
    target.Damage(1, -1);
    EXPECT_TRUE(dynamite->IsExploding());
    EXPECT_EQ(player->Health(), 8);
    EXPECT_EQ(explodedOnPlayer, 1);
    EXPECT_EQ(miner->Health(), 20) << "the miner is far from it";
    target.Damage(1, -1);
    EXPECT_EQ(player->Health(), 8) << "one explosion per flight";
    DynamiteBullet::EventBulletExplodedOnPlayer.Remove(token);
}

TEST_F(DynamiteTest, AStunnedMinerMakesAHeldDynamiteVanishAFrameLaterButAThrownOneFliesOn) {
    Hold();
    miner->SetStunned(true);
    EXPECT_TRUE(dynamite->GetGameObject().IsActiveSelf());
    StepFrames(1);
    EXPECT_FALSE(dynamite->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(dynamite->IsExploding());
    EXPECT_EQ(miner->Health(), 20);

    miner->SetStunned(false);
    StepSeconds(1.0f); // back in the pool
    Hold();
    ASSERT_TRUE(dynamite->GetGameObject().IsActiveSelf());
    events->ThrowSingleDynamite();
    miner->SetStunned(true);
    StepFrames(3);
    EXPECT_TRUE(dynamite->GetGameObject().IsActiveSelf());

    // The miner's hole trigger is another cause, also while thrown.
    miner->FireCustomTrigger("MinerInHole");
    StepFrames(2);
    EXPECT_FALSE(dynamite->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(dynamite->IsExploding());
}

} // namespace
} // namespace nauro::test
