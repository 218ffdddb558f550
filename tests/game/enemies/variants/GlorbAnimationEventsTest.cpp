// The glorbs' clip-event relays: their logs and the shot they force from the shooter node of their ghost.
#include "VariantTestSupport.h"

#include "game/behaviours/EnemyBehaviourShooter.h"
#include "game/enemies/variants/GlorbAnimationEvents.h"

namespace nauro::test {
namespace {

// Checks that a relay component logs its clip events and fires the shooter of its ghost. The
// fixture puts the shooter on a parent object and the relay on a child, so the relay has to find
// its target across the hierarchy. SetUp counts the shoot events, and ExpectRelayed calls the
// relay's methods by name and compares logs and count. The last test builds a relay with no parent
// at all.
class GlorbAnimationEventsTest : public VariantTest {
protected:
    template <class Relay>
    Relay* MakeRelay(EnemyBehaviourShooter*& shooter) {
        auto* ghost = GameObject::Create("Ghost");
        shooter = ghost->AddComponent<EnemyBehaviourShooter>();
        shooter->shootByAnimationEvent = true;
        // With the node not running, the counted shot has to come from ForceShoot rather than from
        // the node's own update.
        shooter->IsRunning = false;
        return GameObject::Create("Model", &ghost->GetTransform())->AddComponent<Relay>();
    }
    int Shots() const { return shots; }
    // The relay's clip events, called by name as the animation calls them: both logs and one forced shot.
    template <class Relay>
    void ExpectRelayed(const char* vomitLog, const char* ateLog) {
        EnemyBehaviourShooter* shooter = nullptr;
        auto* relay = MakeRelay<Relay>(shooter);
        engine::CallMethod(*relay, "VomitObjectAnimationEvent");
        engine::CallMethod(*relay, "AteObjectAnimationEvent");
        EXPECT_TRUE(log.Contains(vomitLog));
        EXPECT_TRUE(log.Contains(ateLog));
        engine::CallMethod(*relay, "ForceShoot");
        // Exactly one shot after three calls also means that the two logging events do not shoot.
        EXPECT_EQ(Shots(), 1);
    }
    void SetUp() override {
        VariantTest::SetUp();
        subs.Add(EnemyBehaviourShooter::EventShoot, [this](GameObject*) { ++shots; });
    }
    void TearDown() override {
        // The handler captures this, so it is dropped before the fixture goes away.
        subs.Clear();
        VariantTest::TearDown();
    }
    engine::Subscriptions subs;
    int shots = 0;
};

TEST_F(GlorbAnimationEventsTest, TheSmallGhostsRelayLogsAndForcesItsShooter) {
    ExpectRelayed<MiniGlorbAnimationEvents>(" * MiniGlorb Animation Event: VomitObjectAnimationEvent()",
                                            " * MiniGlorbAnimationEvent: AteObjectAnimationEvent()");
}

TEST_F(GlorbAnimationEventsTest, TheEatingGhostsRelayLogsAndForcesItsShooter) {
    ExpectRelayed<GulporAnimationEvents>(" * Gulpor Animation Event: VomitObjectAnimationEvent()",
                                         " * GulporAnimationEvent: AteObjectAnimationEvent()");
}

TEST_F(GlorbAnimationEventsTest, ARelayWithoutAShooterForcesNothing) {
    auto* relay = GameObject::Create("Lonely")->AddComponent<MiniGlorbAnimationEvents>();
    relay->ForceShoot();
    EXPECT_EQ(Shots(), 0);
}

} // namespace
} // namespace nauro::test
