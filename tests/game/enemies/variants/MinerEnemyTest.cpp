// The miner: out of the statue puzzle's holes, its own dynamite, its stun-sized body and its damage sparks, and the
// throw relays of its animation.
#include "VariantTestSupport.h"

#include "game/behaviours/EnemyBehaviourShooter.h"
#include "game/enemies/variants/MinerAnimationEvents.h"
#include "game/enemies/variants/MinerEnemy.h"
#include "game/puzzles/statue/StatuePuzzle.h"
#include "game/puzzles/statue/StatuePuzzleIntroAnimation.h"

namespace nauro::test {
namespace {

using Calls = std::vector<std::string>;

// Builds miners from parts at known offsets, so the expected numbers can be worked out by hand:
// root at (1, 0, 1), capsule radius 0.4 with a stun multiplier of 2, and sparks 0.2 above a parent
// that is 1 above the root. The member pointers are overwritten by each MakeMiner call and refer
// to the latest miner.
class MinerEnemyTest : public VariantTest {
protected:
    MinerEnemy* MakeMiner() {
        MinerEnemy* miner = MakeVariant<MinerEnemy>("Miner");
        Transform& root = miner->GetTransform();
        root.SetPosition(Vector3(1.0f, 0.0f, 1.0f));
        capsule = GameObject::Create("Body", &root)->AddComponent<engine::CapsuleCollider>();
        // Starts as a trigger, so a test can see activation turn it solid.
        capsule->isTrigger = true;
        capsule->radius = 0.4f;
        miner->hittableCapsuleCollider = capsule;
        miner->colliderStunSizeMultiplier = 2.0f;
        sparksParent = GameObject::Create("Chest", &root);
        sparksParent->GetTransform().SetLocalPosition(Vector3(0.0f, 1.0f, 0.0f));
        sparks = GameObject::Create("Sparks", &sparksParent->GetTransform());
        sparks->GetTransform().SetLocalPosition(Vector3(0.0f, 0.2f, 0.1f));
        miner->damageVFX = sparks;
        holes = GameObject::Create("MinerHoles", &root);
        miner->minerHolesObj = holes;
        return miner;
    }
    // A statue puzzle whose intro animation keeps its holes under one parent, posed in the room.
    StatuePuzzle* MakeStatuePuzzle() {
        auto* go = GameObject::Create("StatuePuzzle");
        // Inactive while it is assembled, so the intro and its hole list are complete when the
        // puzzle wakes.
        go->SetActive(false);
        auto* intro = GameObject::Create("Intro", &go->GetTransform())->AddComponent<StatuePuzzleIntroAnimation>();
        puzzleHoles = GameObject::Create("GroundHoles", &go->GetTransform());
        // Position and yaw both differ from the miner's, so holes that were copied cannot be
        // mistaken for untouched ones.
        puzzleHoles->GetTransform().SetPositionAndRotation(Vector3(-2.0f, 0.0f, 3.0f),
                                                           engine::Euler(0.0f, 40.0f, 0.0f));
        intro->_holes.emplace_back(&GameObject::Create("Hole0", &puzzleHoles->GetTransform())->GetTransform());
        auto* puzzle = go->AddComponent<StatuePuzzle>();
        go->SetActive(true);
        return puzzle;
    }

    engine::CapsuleCollider* capsule = nullptr;
    GameObject* sparksParent = nullptr;
    GameObject* sparks = nullptr;
    GameObject* holes = nullptr;
    GameObject* puzzleHoles = nullptr;
};

TEST_F(MinerEnemyTest, CreationMakesItsBodySolid) {
    Activate(MakeMiner());
    EXPECT_FALSE(capsule->isTrigger);
}

TEST_F(MinerEnemyTest, ItDigsOutOfTheStatuePuzzlesHolesAndPutsThePuzzleAway) {
    // The puzzle has to exist before the miner is activated, because that is when the miner looks
    // for it.
    StatuePuzzle* puzzle = MakeStatuePuzzle();
    // The puzzle turned to face the player when it opened: the holes are copied where they stand now.
    const Vector3 at = puzzleHoles->GetTransform().GetPosition();
    const float yaw = puzzleHoles->GetTransform().GetEulerAngles().y;
    Activate(MakeMiner());
    const Vector3 p = holes->GetTransform().GetPosition();
    // Only x, z and yaw are compared; the height of the holes is left open.
    EXPECT_NEAR(p.x, at.x, 1e-4f);
    EXPECT_NEAR(p.z, at.z, 1e-4f);
    EXPECT_NEAR(holes->GetTransform().GetEulerAngles().y, yaw, 1e-3f);
    // The holes are sqrt(13), about 3.6, from the origin and the miner sqrt(2), about 1.4. As long
    // as the puzzle only turns about the origin, they stay at least 2.2 apart, well over the limit
    // of 1.
    EXPECT_GT(glm::length(at - Vector3(1.0f, 0.0f, 1.0f)), 1.0f) << "somewhere else than the miner";
    EXPECT_FALSE(puzzle->GetGameObject().IsActiveSelf());
}

TEST_F(MinerEnemyTest, WithoutAStatuePuzzleItLeavesItsHolesAlone) {
    MinerEnemy* miner = Activate(MakeMiner());
    // The holes are a child without an offset of their own, so x 1 is simply the miner's own x.
    EXPECT_NEAR(holes->GetTransform().GetPosition().x, 1.0f, 1e-4f);
    miner->GetGameObject().SetActive(false);
    StatuePuzzle* puzzle = MakeStatuePuzzle();
    // The first search found nothing and is not repeated, so this second activation must neither
    // copy the new puzzle's pose nor switch the puzzle off.
    miner->GetGameObject().SetActive(true);
    EXPECT_NEAR(holes->GetTransform().GetPosition().x, 1.0f, 1e-4f) << "the puzzle is looked for once";
    EXPECT_TRUE(puzzle->GetGameObject().IsActiveSelf());
}

TEST_F(MinerEnemyTest, ItsOwnDynamiteIsReportedButDoesNotHurtIt) {
    MinerEnemy* miner = Activate(MakeMiner());
    BusRecorder bus;
    miner->DamageByOwnBullet(4);
    // The damage of 4 reaches the event although none of it is taken: health stays at 10 and no
    // stun follows.
    EXPECT_EQ(bus.calls, (Calls{"DamagedByOwnBullet:Miner:-1:4"}));
    EXPECT_EQ(miner->Health(), 10);
    EXPECT_FALSE(miner->IsStunned());
}

TEST_F(MinerEnemyTest, StunGrowsTheBodyAndCarriesTheSparksReleaseLeavesThemWhereTheyFlared) {
    MinerEnemy* miner = Activate(MakeMiner());
    miner->SetStunned(true);
    // 0.4 * 2 = 0.8, the radius times the stun multiplier.
    EXPECT_FLOAT_EQ(capsule->radius, 0.8f);
    EXPECT_EQ(sparks->GetTransform().GetParent(), &sparksParent->GetTransform());
    miner->SetStunned(false);
    // Release has to restore the original radius rather than scale the current one again.
    EXPECT_FLOAT_EQ(capsule->radius, 0.4f);
    EXPECT_EQ(sparks->GetTransform().GetParent(), nullptr);
    const Vector3 where = sparks->GetTransform().GetPosition();
    // Root 0 + chest 1.0 + sparks 0.2 = 1.2, so detaching kept the world position.
    EXPECT_NEAR(where.y, 1.2f, 1e-4f) << "detached where it was";
    // Moving the miner shows that the detached sparks no longer follow it.
    miner->GetTransform().SetPosition(Vector3(5.0f, 0.0f, 5.0f));
    EXPECT_NEAR(sparks->GetTransform().GetPosition().x, where.x, 1e-4f);

    // Whatever the base decides: a stun refused during the release invulnerability still carries the sparks.
    miner->SetStunned(true);
    // No frame has been stepped since the release, so the invulnerability still holds and the stun
    // is refused. The radius and the sparks change all the same.
    EXPECT_FALSE(miner->IsStunned());
    EXPECT_FLOAT_EQ(capsule->radius, 0.8f);
    EXPECT_EQ(sparks->GetTransform().GetParent(), &sparksParent->GetTransform());
    // The original local offset must come back. Keeping the world position instead would give
    // about (-4, 0.2, -3.9), since the miner has moved to (5, 0, 5).
    EXPECT_EQ(sparks->GetTransform().GetLocalPosition(), Vector3(0.0f, 0.2f, 0.1f));
}

TEST_F(MinerEnemyTest, StaggerPutsTheSparksBackOnItsBody) {
    MinerEnemy* miner = MakeMiner();
    miner->isUnkillable = true;
    Activate(miner);
    // Detached by hand before the second MakeMiner, which overwrites the sparks member. From then
    // on the first miner's sparks are reached through its damageVFX.
    sparks->GetTransform().SetParent(nullptr, true);
    MinerEnemy* other = Activate(MakeMiner());
    other->isUnkillable = true;
    // The stagger event goes out to listeners of every miner, so a miner has to compare the
    // staggered enemy with itself before it takes its sparks back.
    other->Kill(0);
    EXPECT_EQ(miner->damageVFX->GetTransform().GetParent(), nullptr) << "another miner's stagger";
    miner->Kill(0);
    EXPECT_TRUE(miner->IsStaggered());
    EXPECT_NE(miner->damageVFX->GetTransform().GetParent(), nullptr);
    miner->GetGameObject().SetActive(false);
    miner->damageVFX->GetTransform().SetParent(nullptr, true);
    // Raised directly with this miner as the sender, so only the dropped subscription can keep the
    // sparks detached.
    Enemy::EventEnemyStaggered.Raise(miner, 0);
    EXPECT_EQ(miner->damageVFX->GetTransform().GetParent(), nullptr) << "not listening while inactive";
}

TEST_F(MinerEnemyTest, EachThrowNamesItsShooterNode) {
    auto* ghost = GameObject::Create("MinerRoot");
    std::vector<EnemyBehaviourShooter*> shooters;
    for (int i = 0; i < 4; ++i) {
        // The order in which the nodes are added is what tells them apart: each throw picks its
        // shooter by position, 0 to 3.
        shooters.push_back(ghost->AddComponent<EnemyBehaviourShooter>());
        shooters.back()->IsRunning = false;
    }
    auto* relay = GameObject::Create("Model", &ghost->GetTransform())->AddComponent<MinerAnimationEvents>();
    std::vector<EnemyBehaviourShooter*> thrown;
    engine::Subscriptions subs;
    subs.Add(MinerAnimationEvents::EventDynamiteThrown, [&thrown](EnemyBehaviourShooter* s) { thrown.push_back(s); });
    // The calls follow the order of creation: single is node 0, left 1, right 2 and delayed 3. The
    // recorded list must therefore equal the list of shooters.
    for (const char* method :
         {"ThrowSingleDynamite", "ThrowLeftDynamite", "ThrowRightDynamite", "ThrowDelayedDynamite"})
        engine::CallMethod(*relay, method);
    EXPECT_EQ(thrown, shooters);
    // The handler refers to the local list, so it is removed before that list goes out of scope.
    subs.Clear();
}

TEST_F(MinerEnemyTest, AThrowNamingAMissingShooterThrowsNothing) {
    auto* ghost = GameObject::Create("MinerRoot");
    ghost->AddComponent<EnemyBehaviourShooter>()->IsRunning = false;
    auto* relay = GameObject::Create("Model", &ghost->GetTransform())->AddComponent<MinerAnimationEvents>();
    int thrown = 0;
    engine::Subscriptions subs;
    subs.Add(MinerAnimationEvents::EventDynamiteThrown, [&thrown](EnemyBehaviourShooter*) { ++thrown; });
    // The delayed throw needs the fourth node and only the first exists, so it raises nothing. The
    // single throw that follows finds its node, which gives a total of 1 and proves that the
    // handler was listening.
    relay->ThrowDelayedDynamite();
    relay->ThrowSingleDynamite();
    EXPECT_EQ(thrown, 1);
    subs.Clear();
}

} // namespace
} // namespace nauro::test
