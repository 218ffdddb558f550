// Which events a triggerable node listens to: those of the kinds its records use (all of them without records),
// kept in step when the records change, and safe when a node stops or dies while an event is being raised.
#include "BehaviourTestSupport.h"
#include "game/behaviours/EnemyBehaviourChanger.h"
#include "game/effects/Slime2DScreenEffect.h"

namespace nauro::test {
namespace {

class TriggerSubscriptionTest : public BehaviourTest {
protected:
    void SetUp() override {
        BehaviourTest::SetUp();
        ghost = MakeGhost("Ghost", 10);
        probe = AddNode<ProbeNode>(ghost, "Probe", false);
    }

    EnemyBehaviourChanger* Changer(const char* name, std::vector<ETRIGGER> kinds) {
        auto* changer = AddNode<EnemyBehaviourChanger>(ghost, name);
        changer->triggersList = Records(kinds);
        return changer;
    }

    std::vector<TriggerBehaviour> Records(const std::vector<ETRIGGER>& kinds) {
        std::vector<TriggerBehaviour> list;
        for (ETRIGGER kind : kinds) {
            TriggerBehaviour r;
            r.trigger = kind;
            SubTriggerBehaviour on;
            on.behaviour = probe;
            on.enabled = true;
            r.behaviours = {on};
            list.push_back(r);
        }
        return list;
    }

    Enemy* ghost = nullptr;
    ProbeNode* probe = nullptr;
};

TEST_F(TriggerSubscriptionTest, ANodeListensOnlyToTheEventsOfItsRecordsAndANodeWithoutRecordsToAll) {
    const size_t moved = Player::EventPlayerMoved.ListenerCount();
    const size_t stunned = Enemy::EventEnemyStunned.ListenerCount();
    const size_t slime = Slime2DScreenEffect::EventSlimeActivated.ListenerCount();
    Changer("Timer", {ETRIGGER::TIME_PASSED, ETRIGGER::PLAYERS_NEAR});
    Changer("Mover", {ETRIGGER::PLAYER_MOVED});
    Changer("Slime", {ETRIGGER::SLIME_CLEARED});
    AddNode<EnemyBehaviourChanger>(ghost, "Empty");
    Activate(ghost);
    EXPECT_EQ(Player::EventPlayerMoved.ListenerCount(), moved + 2) << "the mover and the node without records";
    EXPECT_EQ(Enemy::EventEnemyStunned.ListenerCount(), stunned + 1);
    EXPECT_EQ(Slime2DScreenEffect::EventSlimeActivated.ListenerCount(), slime + 2) << "one event, two kinds";
}

TEST_F(TriggerSubscriptionTest, RecordsChangedAfterCreationAreHeardFromTheNextEnableOrTick) {
    auto* changer = Changer("Changer", {ETRIGGER::DEAD});
    Activate(ghost);

    // Enabled again after the change: the stun raised before the next tick fires.
    changer->triggersList = Records({ETRIGGER::STUNNED});
    changer->EnableBehaviour();
    Enemy::EventEnemyStunned.Raise(ghost);
    StepFrames(1);
    EXPECT_TRUE(probe->IsRunning);

    // Changed while running: from the next tick on.
    probe->IsRunning = false;
    changer->triggersList = Records({ETRIGGER::ENEMY_GRABBED});
    StepFrames(1);
    Enemy::EventEnemyGrabbed.Raise(ghost);
    StepFrames(1);
    EXPECT_TRUE(probe->IsRunning);

    // Emptied: the node hears every event again.
    changer->triggersList.clear();
    StepFrames(1);
    Enemy::EventEnemyDodged.Raise(ghost);
    EXPECT_TRUE(changer->IsTriggered(Triggers(ETRIGGER::DODGED, 0.0f, Vector3(0.0f), "")));
}

TEST_F(TriggerSubscriptionTest, ANodeStoppedOrDestroyedByAnEarlierHandlerOfTheSameRaiseIsSafe) {
    auto* first = Changer("First", {ETRIGGER::STUNNED});
    auto* stopped = Changer("Stopped", {ETRIGGER::STUNNED});
    auto* destroyed = Changer("Destroyed", {ETRIGGER::STUNNED});
    // Subscribed before the nodes are created, so it runs before their handlers.
    engine::Subscriptions subs;
    subs.Add(Enemy::EventEnemyStunned, [&](Enemy*) {
        stopped->DisableBehaviour();
        engine::DestroyImmediate(destroyed);
    });
    const size_t listeners = Enemy::EventEnemyStunned.ListenerCount();
    Activate(ghost);
    EXPECT_EQ(Enemy::EventEnemyStunned.ListenerCount(), listeners + 3);

    Enemy::EventEnemyStunned.Raise(ghost);
    EXPECT_TRUE(first->IsTriggered(Triggers(ETRIGGER::STUNNED, 0.0f, Vector3(0.0f), "")));
    EXPECT_FALSE(stopped->IsTriggered(Triggers(ETRIGGER::STUNNED, 0.0f, Vector3(0.0f), "")))
        << "stopped before its handler ran";
    EXPECT_EQ(Enemy::EventEnemyStunned.ListenerCount(), listeners + 2);
}

} // namespace
} // namespace nauro::test
