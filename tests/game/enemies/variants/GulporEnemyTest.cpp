// The eating ghost: its stagger on every killing call, the player's collider, its death and its soft reset.
#include "VariantTestSupport.h"

#include "engine/render/ImageEffects.h"
#include "game/behaviours/EnemyBehaviour.h"
#include "game/enemies/variants/GulporEnemy.h"
#include "game/player/QuorilGun.h"

namespace nauro::test {
namespace {

using Calls = std::vector<std::string>;

// A node that stays running until switched off, to tell whether the graph was stopped.
class GulporTestNode : public EnemyBehaviour {
    NAURO_TYPE(GulporTestNode, EnemyBehaviour)
public:
    // Counts real updates, which tells a node that runs from one whose flag is merely set.
    int ticks = 0;
    void BehaviourUpdate() override { ++ticks; }
};

// Builds a ghost with 2 health, a soft reset value of 4 and one running node, which shows whether
// a stagger, a death or the player's death stops the graph. The unkillable flag chooses the
// outcome of a killing call: true leads to a stagger, false to a death.
class GulporEnemyTest : public VariantTest {
protected:
    GulporEnemy* MakeGulpor(bool unkillable) {
        player = MakePlayer(Vector3(0.0f, 1.6f, 0.0f));
        GulporEnemy* gulpor = MakeVariant<GulporEnemy>("Gulpor");
        gulpor->initHealth = 2;
        gulpor->softResetHealth = 4;
        gulpor->isUnkillable = unkillable;
        node = gulpor->GetGameObject().AddComponent<GulporTestNode>();
        node->IsRunning = true;
        // Activation comes last, so the health values, the flag and the node are in place when the
        // ghost wakes.
        Activate(gulpor);
        return gulpor;
    }
    bool PlayerColliderOn() const { return player->PlayerCollider()->IsEnabled(); }

    Player* player = nullptr;
    GulporTestNode* node = nullptr;
};

TEST_F(GulporEnemyTest, EveryKillingCallAtZeroHealthStaggersAgainAndTakesThePlayersCollider) {
    GulporEnemy* gulpor = MakeGulpor(true);
    StepFrames(1); // the player has started
    BusRecorder bus;
    // 2 - 2 = 0 health makes this a killing call. The Damage(1) below arrives at zero health and
    // must stagger the ghost a second time.
    gulpor->Damage(2);
    EXPECT_TRUE(gulpor->IsStaggered());
    EXPECT_FALSE(PlayerColliderOn());
    gulpor->Damage(1);
    EXPECT_EQ(bus.Count("Staggered:Gulpor"), 2);
    EXPECT_EQ(LogCount("Enemy Staggered!: Gulpor"), 2);
    EXPECT_FALSE(gulpor->IsDead());
    EXPECT_TRUE(gulpor->IsShootable());
    StepFrames(1);
    EXPECT_GT(node->ticks, 0) << "a staggered ghost keeps its graph";
    EXPECT_FALSE(PlayerColliderOn());

    bus.Clear();
    gulpor->SoftReset();
    // The whole list is compared, so the reset may put nothing else on the bus.
    EXPECT_EQ(bus.calls, (Calls{"SoftReset:Gulpor"}));
    EXPECT_FALSE(gulpor->IsStaggered());
    // The 4 comes from softResetHealth, not from the initial 2.
    EXPECT_EQ(gulpor->Health(), 4);
    EXPECT_TRUE(PlayerColliderOn());
}

TEST_F(GulporEnemyTest, AfterThePlayerDiedTheNextKillingCallStopsTheGraphInstead) {
    GulporEnemy* gulpor = MakeGulpor(true);
    // The ghost has to be active to hear this. It remembers the death and turns a later killing
    // call from a stagger into a stopped graph.
    Player::EventPlayerKilled.Raise();
    BusRecorder bus;
    EXPECT_FALSE(gulpor->Kill(1));
    EXPECT_TRUE(log.Contains("Player was killed right before hitting Gulpor haha! What a luck .."));
    EXPECT_EQ(bus.Count("Staggered"), 0);
    EXPECT_FALSE(node->IsRunning);
    EXPECT_TRUE(PlayerColliderOn());
    // Switching off and on runs the activation again, which must not clear the remembered death.
    gulpor->GetGameObject().SetActive(false);
    gulpor->GetGameObject().SetActive(true);
    EXPECT_FALSE(gulpor->Kill(1)) << "the player's death is never forgotten";
    EXPECT_EQ(bus.Count("Staggered"), 0);
}

TEST_F(GulporEnemyTest, APlayerDeathWhileInactiveIsNotHeard) {
    GulporEnemy* gulpor = MakeGulpor(true);
    gulpor->GetGameObject().SetActive(false);
    // Nothing is remembered here, so the Kill below staggers as usual.
    Player::EventPlayerKilled.Raise();
    gulpor->GetGameObject().SetActive(true);
    BusRecorder bus;
    gulpor->Kill(1);
    EXPECT_EQ(bus.Count("Staggered"), 1);
}

TEST_F(GulporEnemyTest, ItsDeathLeavesTheGraphAndTheStunRunning) {
    GulporEnemy* gulpor = MakeGulpor(false);
    // 2 - 1 = 1 health is left, so this stuns without killing. The stun is needed to see below
    // that death does not clear it.
    gulpor->Damage(1);
    ASSERT_TRUE(gulpor->IsStunned());
    BusRecorder bus;
    EXPECT_TRUE(gulpor->Kill(5));
    EXPECT_EQ(bus.calls, (Calls{"Killed:Gulpor:5"}));
    EXPECT_TRUE(gulpor->IsDead());
    EXPECT_FALSE(gulpor->IsShootable());
    EXPECT_TRUE(gulpor->IsStunned());
    EXPECT_TRUE(node->IsRunning);
    EXPECT_TRUE(log.Contains("Enemy Dead!: Gulpor"));

    // A repeated kill returns false and only logs. The count of one Killed event shows that it is
    // not reported twice.
    EXPECT_FALSE(gulpor->Kill(5));
    EXPECT_TRUE(log.Contains("Is enemy already killed? True"));
    EXPECT_EQ(bus.Count("Killed"), 1);

    gulpor->SoftReset();
    EXPECT_TRUE(gulpor->IsDead()) << "the soft reset leaves death alone";
    EXPECT_FALSE(gulpor->IsShootable());
}

TEST_F(GulporEnemyTest, BeforeItsFirstFrameItLightsTheWeaponsHighlight) {
    auto* gunObject = GameObject::Create("QuorilGun");
    // The weapon's object stays inactive, yet its highlight must still be switched on.
    gunObject->SetActive(false);
    auto* gun = gunObject->AddComponent<QuorilGun>();
    auto* highlight = GameObject::Create("Highlight")->AddComponent<engine::OutlineGlowEffect>();
    highlight->SetEnabled(false);
    gun->highlightFX = highlight;
    MakeGulpor(true);
    // Activation alone must not light the highlight; that happens during the first frame step.
    EXPECT_FALSE(highlight->IsEnabled());
    StepFrames(1);
    EXPECT_TRUE(highlight->IsEnabled());
    EXPECT_TRUE(log.Contains("Quorilgun.highlightFX Enabled for Gulpor Battle ..."));
}

} // namespace
} // namespace nauro::test
