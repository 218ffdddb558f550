// The trigger vocabulary of triggerable nodes: what raises each of the 36 kinds, which filter to their own
// enemy, the edge flags, the counts and accumulators, and the kinds that never fire.
#include <functional>
#include <set>

#include "BehaviourTestSupport.h"
#include "engine/math/Rotation.h"
#include "game/ar/ARInteractable.h"
#include "game/ar/ARManager.h"
#include "game/behaviours/EnemyBehaviourChanger.h"
#include "game/behaviours/EnemyBehaviourEnemySpawner.h"
#include "game/behaviours/EnemyBehaviourResetter.h"
#include "game/behaviours/EnemyBehaviourShooter.h"
#include "game/behaviours/EnemyBehaviourSpawnPath.h"
#include "game/effects/Slime2DScreenEffect.h"
#include "game/episodes/EpisodeManager.h"

namespace nauro::test {
namespace {

// Two ghosts, each with its own changer node, so that a test can raise an event for one enemy and
// question the node of the other. Neither node has records, so both listen to every event.
class TriggerTest : public BehaviourTest {
protected:
    void SetUp() override {
        BehaviourTest::SetUp();
        ghost = MakeGhost("Ghost", 10);
        // The PLAYER_GAZED row looks this component up on the enemy it is given and raises the
        // event with it, so both ghosts need one.
        ghost->GetGameObject().AddComponent<ARInteractable>();
        node = AddNode<EnemyBehaviourChanger>(ghost, "Changer");
        other = MakeGhost("Other", 10);
        other->GetGameObject().AddComponent<ARInteractable>();
        otherNode = AddNode<EnemyBehaviourChanger>(other, "OtherChanger");
        Activate(ghost);
        Activate(other);
    }

    // Asks the node directly with a throwaway trigger instead of waiting for a tick. The question
    // has side effects: a true answer uses up a flag or one count, and the time and frame kinds
    // advance each time they are asked. Calling it twice is therefore not the same as calling it
    // once.
    bool Fires(ETRIGGER kind, float fValue = 0.0f, Vector3 v3 = Vector3(0.0f), std::string s = "") {
        return node->IsTriggered(Triggers(kind, fValue, v3, std::move(s)));
    }

    Enemy* ghost = nullptr;
    Enemy* other = nullptr;
    EnemyBehaviourChanger* node = nullptr;
    EnemyBehaviourChanger* otherNode = nullptr;
};

// How a kind reacts to its event when the event names another enemy (or object).
enum class Filter { Own, Any, Never };

// One event-driven kind: how to raise its event for a given enemy, whose events the node must
// react to, and whether repeated events add up.
struct EventRow {
    ETRIGGER kind;
    Filter filter;
    // Raises the kind's event for `e` (the node's own enemy or the other one).
    std::function<void(Enemy* e)> raise;
    // Counted kinds fire once per event; the others once per burst of events.
    bool counted = false;
};

// Some events carry the GameObject instead of the Enemy, so the rows for those convert here.
GameObject* Obj(Enemy* e) { return &e->GetGameObject(); }

// Built once on the first call and shared by the test that fires the rows and the test that checks
// the kinds are complete. The lambdas capture nothing, so the table can outlive each fixture.
const std::vector<EventRow>& EventRows() {
    static const std::vector<EventRow> rows = {
        {ETRIGGER::PLAYER_GAZED, Filter::Own,
         [](Enemy* e) { ARManager::EventOnGazeEnterInteractable.Raise(e->GetComponent<ARInteractable>()); }},
        {ETRIGGER::DEAD, Filter::Own, [](Enemy* e) { Enemy::EventEnemyKilled.Raise(e, 0); }},
        {ETRIGGER::REACHED_SPAWN_POS, Filter::Own,
         [](Enemy* e) { EnemyBehaviourSpawnPath::EventReachedFinalSpawnPosition.Raise(Obj(e)); }},
        {ETRIGGER::SPAWNED_ENEMY, Filter::Own,
         [](Enemy* e) { EnemyBehaviourEnemySpawner::EventEnemySpawned.Raise(Obj(e)); }, true},
        {ETRIGGER::ATTACK, Filter::Own, [](Enemy* e) { EnemyBehaviourShooter::EventShoot.Raise(Obj(e)); }},
        {ETRIGGER::PREPARE_ATTACK, Filter::Own,
         [](Enemy* e) { EnemyBehaviourShooter::EventPrepareShoot.Raise(Obj(e)); }},
        {ETRIGGER::STAGGERED, Filter::Any, [](Enemy* e) { Enemy::EventEnemyStaggered.Raise(e, 0); }},
        {ETRIGGER::RESET, Filter::Any, [](Enemy*) { EnemyBehaviourResetter::EventEnemyResetWithParameters.Raise(); }},
        {ETRIGGER::ENEMY_CHILD_KILLED, Filter::Any,
         [](Enemy* e) { EnemyBehaviourEnemySpawner::EventChildEnemyKilled.Raise(e); }, true},
        {ETRIGGER::PLAYER_DAMAGED, Filter::Any, [](Enemy*) { Player::EventPlayerDamaged.Raise(1, false); }},
        {ETRIGGER::STUNNED, Filter::Own, [](Enemy* e) { Enemy::EventEnemyStunned.Raise(e); }},
        {ETRIGGER::STUN_RELEASED, Filter::Own, [](Enemy* e) { Enemy::EventEnemyStunReleased.Raise(e); }},
        {ETRIGGER::DODGED, Filter::Own, [](Enemy* e) { Enemy::EventEnemyDodged.Raise(e); }},
        {ETRIGGER::ENEMY_GRABBED, Filter::Own, [](Enemy* e) { Enemy::EventEnemyGrabbed.Raise(e); }},
        {ETRIGGER::ENEMY_RELEASED, Filter::Own, [](Enemy* e) { Enemy::EventEnemyGrabReleased.Raise(e); }},
        {ETRIGGER::SUBEPISODE_ENDED, Filter::Any, [](Enemy*) { EpisodeManager::EventSubEpisodeEnded.Raise(nullptr); }},
        {ETRIGGER::SLIME_CLEARED, Filter::Any, [](Enemy*) { Slime2DScreenEffect::EventSlimeActivated.Raise(false); }},
        {ETRIGGER::TOUCHED_SCORCH, Filter::Own, [](Enemy* e) { e->SendTouchedScorchEvent(); }},
        {ETRIGGER::SLIME_ACTIVATED, Filter::Any, [](Enemy*) { Slime2DScreenEffect::EventSlimeActivated.Raise(true); }},
        {ETRIGGER::HIT_BY_OWN_BULLET, Filter::Any,
         [](Enemy* e) { Enemy::EventEnemyDamagedByOwnBullet.Raise(e, -1, 1); }},
        {ETRIGGER::RENDERER_BECAME_VISIBLE, Filter::Own, [](Enemy* e) { Enemy::EventRendererBecameVisible.Raise(e); }},
        {ETRIGGER::RENDERER_BECAME_INVISIBLE, Filter::Own,
         [](Enemy* e) { Enemy::EventRendererBecameInvisible.Raise(e); }},
        // Nothing in the game raises IDLE, and ON_DISABLE is raised only while the node runs, which it no longer
        // does once disabling has begun.
        {ETRIGGER::IDLE, Filter::Never, [](Enemy*) {}},
        {ETRIGGER::ON_DISABLE, Filter::Never,
         [](Enemy* e) { e->GetComponent<EnemyBehaviourChanger>()->DisableBehaviour(); }},
        {ETRIGGER::ENEMIES_NEAR, Filter::Never, [](Enemy*) {}},
        {ETRIGGER::CORE_NEAR, Filter::Never, [](Enemy*) {}},
    };
    return rows;
}

// The same node goes through all rows, so a row must leave nothing pending for the next. Each row
// is checked in three steps: no event, one event of the other enemy, then two events of the own
// enemy.
TEST_F(TriggerTest, EachEventDrivenKindFiresFromItsEventWithItsFilterAndEdge) {
    for (const EventRow& row : EventRows()) {
        SCOPED_TRACE(std::string(ToString(row.kind)));
        // The ON_DISABLE row stops the node, and the rows after it need it running again. Enabling
        // also sets the ON_ENABLE flag, which the next call uses up.
        node->EnableBehaviour();
        (void)Fires(ETRIGGER::ON_ENABLE);
        EXPECT_FALSE(Fires(row.kind)) << "fires with no event";

        row.raise(other);
        // Only Any may answer true here. Own must ignore the other enemy, and Never stays silent
        // whatever is raised.
        EXPECT_EQ(Fires(row.kind), row.filter == Filter::Any) << "event of the other enemy";
        // Drains leftovers so that they are not counted as firings of the own enemy below. The
        // loop ends because the kinds in the table use up what they fire; a level kind such as
        // PLAYERS_FAR would keep it spinning.
        while (Fires(row.kind)) {
        }

        row.raise(ghost);
        row.raise(ghost);
        // Two STUNNED events set one flag and fire once, while two SPAWNED_ENEMY events are
        // counted and fire twice.
        const int expected = row.filter == Filter::Never ? 0 : (row.counted ? 2 : 1);
        int fired = 0;
        // Four polls are more than the largest expected count of 2, so a kind that fires too often
        // shows up as 3 or 4.
        for (int i = 0; i < 4; ++i)
            fired += Fires(row.kind) ? 1 : 0;
        EXPECT_EQ(fired, expected) << "two events of the own enemy";
    }
}

// Fails when a kind is added to or dropped from the vocabulary without a matching change in these
// tests. The table gives 26 kinds and the list below the other 10.
TEST_F(TriggerTest, TheTablesCoverAllThirtySixKinds) {
    // The event-driven kinds are in the table above; the level tests, accumulators and counts have their own
    // tests below.
    std::set<int> kinds;
    for (const EventRow& row : EventRows())
        kinds.insert(static_cast<int>(row.kind));
    // insert reports false for a value already in the set, so a kind named both here and in the
    // table is caught by name.
    for (ETRIGGER k : {ETRIGGER::PLAYERS_FAR, ETRIGGER::PLAYERS_NEAR, ETRIGGER::DAMAGE_TAKEN, ETRIGGER::TIME_PASSED,
                       ETRIGGER::PLAYER_MOVED, ETRIGGER::ON_ENABLE, ETRIGGER::REACHED_CUSTOM_POS,
                       ETRIGGER::FRAMES_PASSED, ETRIGGER::HEALTH_REMAINING, ETRIGGER::CUSTOM_TRIGGER})
        EXPECT_TRUE(kinds.insert(static_cast<int>(k)).second) << ToString(k);
    // The set is sorted and holds no duplicates, so a size of 36 with a smallest value of 1 and a
    // largest of 36 means that each number from 1 to 36 occurs.
    EXPECT_EQ(kinds.size(), 36u);
    EXPECT_EQ(*kinds.begin(), 1);
    EXPECT_EQ(*kinds.rbegin(), 36);
}

TEST_F(TriggerTest, EventsReachOnlyARunningNodeOnAnActiveObject) {
    // An event raised while the node is stopped is not kept for later: enabling the node
    // afterwards does not make it fire.
    node->DisableBehaviour();
    Enemy::EventEnemyStunned.Raise(ghost);
    node->EnableBehaviour();
    EXPECT_FALSE(Fires(ETRIGGER::STUNNED));

    ghost->GetGameObject().SetActive(false);
    // Becoming inactive resets the running state, so it is set by hand here. That leaves the
    // inactive object as the only reason for the node not to hear the events.
    node->IsRunning = true;
    Enemy::EventEnemyStunned.Raise(ghost);
    // Damage is still summed while a node is stopped, as the next test shows, but not while its
    // object is inactive: these 5 points must not reach even a threshold of 1.
    Enemy::EventEnemyDamaged.Raise(ghost, 0, 5);
    ghost->GetGameObject().SetActive(true);
    EXPECT_FALSE(Fires(ETRIGGER::STUNNED));
    EXPECT_FALSE(Fires(ETRIGGER::DAMAGE_TAKEN, 1.0f));
}

TEST_F(TriggerTest, DamageAndDodgeCountWhileTheNodeIsStopped) {
    node->DisableBehaviour();
    Enemy::EventEnemyDamaged.Raise(ghost, 0, 3);
    // Damage to the other ghost must stay out of the sum; with these 9 points the first check
    // against 4 would already fire.
    Enemy::EventEnemyDamaged.Raise(other, 0, 9);
    Enemy::EventEnemyDodged.Raise(ghost);
    // The sum is 3, below 4, and a failed check keeps it. One more point makes 3 + 1 = 4, and
    // reaching the threshold exactly is enough.
    EXPECT_FALSE(Fires(ETRIGGER::DAMAGE_TAKEN, 4.0f));
    Enemy::EventEnemyDamaged.Raise(ghost, 0, 1);
    EXPECT_TRUE(Fires(ETRIGGER::DAMAGE_TAKEN, 4.0f));
    EXPECT_FALSE(Fires(ETRIGGER::DAMAGE_TAKEN, 1.0f)) << "the accumulator starts again at 0";
    // The dodge was raised while the node was stopped and is still pending, unlike a stun in the
    // same situation.
    EXPECT_TRUE(Fires(ETRIGGER::DODGED));
}

// Spawns are counted instead of flagged: each poll uses up one of the three, and the fourth finds
// none left.
TEST_F(TriggerTest, ThreeSpawnsInOneFrameFireOnThreeTicks) {
    for (int i = 0; i < 3; ++i)
        EnemyBehaviourEnemySpawner::EventEnemySpawned.Raise(&ghost->GetGameObject());
    EXPECT_TRUE(Fires(ETRIGGER::SPAWNED_ENEMY));
    EXPECT_TRUE(Fires(ETRIGGER::SPAWNED_ENEMY));
    EXPECT_TRUE(Fires(ETRIGGER::SPAWNED_ENEMY));
    EXPECT_FALSE(Fires(ETRIGGER::SPAWNED_ENEMY));
}

TEST_F(TriggerTest, TimeAndFramesAccumulatePerNodeAndStandStillWhilePaused) {
    // Two TIME_PASSED records share one accumulator: each evaluation advances it.
    std::vector<TriggerBehaviour> list(2);
    for (auto& r : list) {
        r.trigger = ETRIGGER::TIME_PASSED;
        r.fValue = 1.0f;
    }
    int fired = 0;
    // Steps of 1/64 s add up exactly.
    for (int frame = 0; frame < 64; ++frame) {
        // Each frame has two evaluations of 1/64 s, so the sum reaches 1.0 at the 64th evaluation,
        // in frame 32, starts again at 0 and reaches it once more in frame 64. A binary fraction
        // avoids rounding that could push a firing past the last frame.
        StepFrames(1, 1.0f / 64.0f);
        for (const auto& r : list)
            fired += node->IsTriggered(r) ? 1 : 0;
    }
    EXPECT_EQ(fired, 2) << "one second of frames, advanced twice per frame";

    node->DisableBehaviour();
    EXPECT_EQ(node->GetTimePassed(), 0.0f);
    node->EnableBehaviour();
    // With a time scale of 0 the frames add no time, so half a second is not reached after 120 of
    // them.
    Time::timeScale = 0.0f;
    StepFrames(120);
    EXPECT_FALSE(Fires(ETRIGGER::TIME_PASSED, 0.5f));
    Time::timeScale = 1.0f;

    int frames = 0;
    // No frame is stepped in this loop, so it is the evaluations that are counted: four answer
    // false and the fifth reaches 5, which leaves the counter at 4.
    while (!Fires(ETRIGGER::FRAMES_PASSED, 5.0f))
        ++frames;
    EXPECT_EQ(frames, 4);
}

TEST_F(TriggerTest, PlayerDistanceAndAngle) {
    // Every distance would pass a far limit of 0 or a near limit of 100 here, so false can only
    // come from the absent player.
    EXPECT_FALSE(Fires(ETRIGGER::PLAYERS_FAR, 0.0f)) << "no player";
    EXPECT_FALSE(Fires(ETRIGGER::PLAYERS_NEAR, 100.0f)) << "no player";
    Player* player = MakePlayer(Vector3(0.0f, 1.5f, 2.0f));
    // The ghost faces +Z; the player stands 2 m in front, 1.5 m higher (ignored by the angle).
    struct Row {
        float fValue;
        // x is the smallest angle allowed and y the angle that must not be reached, in degrees; a
        // zero vector means no angle test. A z above 0 takes the place of fValue.
        Vector3 v3;
        bool near;
    };
    const Row rows[] = {
        {3.0f, Vector3(0.0f), true},                // distance only: 2.5 < 3
        {2.0f, Vector3(0.0f), false},               // 2.5 is not < 2
        {100.0f, Vector3(0.0f, 0.0f, 2.0f), false}, // z replaces fValue as the limit
        {3.0f, Vector3(0.0f, 45.0f, 0.0f), true},   // straight ahead: 0 degrees in [0, 45)
        {3.0f, Vector3(10.0f, 45.0f, 0.0f), false}, // not at least 10 degrees off
    };
    for (const Row& r : rows)
        EXPECT_EQ(Fires(ETRIGGER::PLAYERS_NEAR, r.fValue, r.v3), r.near) << r.fValue;

    // 60 degrees to the side on the floor, whatever the height.
    player->GetTransform().SetPosition(Vector3(std::sin(glm::radians(60.0f)), 5.0f, std::cos(glm::radians(60.0f))));
    // The player is 1 m away on the floor and 5 m up, about 5.1 m in all and within 10. The angle
    // decides: 60 is outside [0, 45) and inside [45, 90).
    EXPECT_FALSE(Fires(ETRIGGER::PLAYERS_NEAR, 10.0f, Vector3(0.0f, 45.0f, 0.0f)));
    EXPECT_TRUE(Fires(ETRIGGER::PLAYERS_NEAR, 10.0f, Vector3(45.0f, 90.0f, 0.0f)));
    // A ghost pitched down still counts the player as in front.
    ghost->GetTransform().SetRotation(engine::Euler(40.0f, 60.0f, 0.0f));
    // Turned by 60 degrees the ghost faces the player on the floor plane, so the angle fits into
    // [0, 1) although the 40 degrees of pitch point it elsewhere.
    EXPECT_TRUE(Fires(ETRIGGER::PLAYERS_NEAR, 10.0f, Vector3(0.0f, 1.0f, 0.0f)));

    EXPECT_TRUE(Fires(ETRIGGER::PLAYERS_FAR, 5.0f));
    EXPECT_TRUE(Fires(ETRIGGER::PLAYERS_FAR, 5.0f)) << "a level: fires on every evaluation";
    // The distance of about 5.1 m lies beyond 5 but not beyond 6.
    EXPECT_FALSE(Fires(ETRIGGER::PLAYERS_FAR, 6.0f));
}

// The five steps of 0.2 add up to 1.0, twice the threshold, and still must not fire, because steps
// are not summed. A single step of 0.6 does, once.
TEST_F(TriggerTest, PlayerMovedNeedsOneStepAsLongAsTheThreshold) {
    for (int i = 0; i < 5; ++i) {
        Player::EventPlayerMoved.Raise(0.2f);
        EXPECT_FALSE(Fires(ETRIGGER::PLAYER_MOVED, 0.5f));
    }
    Player::EventPlayerMoved.Raise(0.6f);
    EXPECT_TRUE(Fires(ETRIGGER::PLAYER_MOVED, 0.5f));
    EXPECT_FALSE(Fires(ETRIGGER::PLAYER_MOVED, 0.5f));
}

TEST_F(TriggerTest, LevelTestsOnHealthAndCustomPosition) {
    ghost->ForceSetEnemyHealth(8);
    // Health of 8 is at or below 10 on both calls, as a level is not used up by firing; it is not
    // at or below 7.
    EXPECT_TRUE(Fires(ETRIGGER::HEALTH_REMAINING, 10.0f));
    EXPECT_TRUE(Fires(ETRIGGER::HEALTH_REMAINING, 10.0f));
    EXPECT_FALSE(Fires(ETRIGGER::HEALTH_REMAINING, 7.0f));

    ghost->GetTransform().SetPosition(Vector3(1.0f, 0.0f, 0.0f));
    // The ghost is 0.2 m from the point, inside the radius of 0.5. Once the custom position is
    // set, the distance is 4 m and the same trigger no longer fires.
    EXPECT_TRUE(Fires(ETRIGGER::REACHED_CUSTOM_POS, 0.5f, Vector3(1.2f, 0.0f, 0.0f)));
    node->SetCustomPos(Vector3(5.0f, 0.0f, 0.0f));
    EXPECT_FALSE(Fires(ETRIGGER::REACHED_CUSTOM_POS, 0.5f, Vector3(1.2f, 0.0f, 0.0f))) << "the set position wins";
}

TEST_F(TriggerTest, OnEnableFiresOnceAfterEnabling) {
    node->EnableBehaviour();
    EXPECT_TRUE(Fires(ETRIGGER::ON_ENABLE));
    // The first poll uses up the flag, although the node goes on running.
    EXPECT_FALSE(Fires(ETRIGGER::ON_ENABLE));
}

TEST_F(TriggerTest, CustomTriggersCountPerNameFromAnyEnemy) {
    other->FireCustomTrigger("Alpha");
    other->FireCustomTrigger("Alpha");
    ghost->FireCustomTrigger("Beta");
    EXPECT_EQ(node->PendingCustomTriggers("Alpha"), 2);
    EXPECT_EQ(otherNode->PendingCustomTriggers("Beta"), 1) << "custom triggers are global";

    // Asking for a name that nobody fired answers false and leaves the pending Alpha and Beta
    // firings alone.
    EXPECT_FALSE(Fires(ETRIGGER::CUSTOM_TRIGGER, 0, Vector3(0.0f), "Gamma"));
    EXPECT_TRUE(Fires(ETRIGGER::CUSTOM_TRIGGER, 0, Vector3(0.0f), "Beta"));
    EXPECT_FALSE(Fires(ETRIGGER::CUSTOM_TRIGGER, 0, Vector3(0.0f), "Beta"));
    // Using up one name keeps the other's pending firings.
    EXPECT_TRUE(Fires(ETRIGGER::CUSTOM_TRIGGER, 0, Vector3(0.0f), "Alpha"));
    EXPECT_TRUE(Fires(ETRIGGER::CUSTOM_TRIGGER, 0, Vector3(0.0f), "Alpha"));
    EXPECT_FALSE(Fires(ETRIGGER::CUSTOM_TRIGGER, 0, Vector3(0.0f), "Alpha"));

    // Enabling the node forgets what was pending.
    ghost->FireCustomTrigger("Alpha");
    node->EnableBehaviour();
    EXPECT_FALSE(Fires(ETRIGGER::CUSTOM_TRIGGER, 0, Vector3(0.0f), "Alpha"));
}

TEST_F(TriggerTest, OutOfRangeKindsNeverFireAndTheAvailabilityHelpers) {
    // 0 and 37 lie just outside the valid range of 1 to 36.
    EXPECT_FALSE(Fires(static_cast<ETRIGGER>(0)));
    EXPECT_FALSE(Fires(static_cast<ETRIGGER>(37)));

    std::vector<Triggers> list = {Triggers(ETRIGGER::PLAYER_GAZED, 0, Vector3(0.0f), ""),
                                  Triggers(ETRIGGER::PLAYERS_NEAR, 0, Vector3(0.0f), "")};
    // Available means not yet used in the list, so the listed PLAYERS_NEAR is refused and
    // PLAYERS_FAR is offered. NextTriggerAvailable returns a kind as its number, or -1 when all 36
    // are taken.
    EXPECT_FALSE(EnemyBehaviourTriggerable::IsTriggerAvailable(ETRIGGER::PLAYERS_NEAR, list));
    EXPECT_TRUE(EnemyBehaviourTriggerable::IsTriggerAvailable(ETRIGGER::PLAYERS_FAR, list));
    EXPECT_EQ(EnemyBehaviourTriggerable::NextTriggerAvailable(list), 2);
    list.clear();
    for (int v = 1; v <= 36; ++v)
        list.emplace_back(static_cast<ETRIGGER>(v), 0.0f, Vector3(0.0f), "");
    EXPECT_EQ(EnemyBehaviourTriggerable::NextTriggerAvailable(list), -1);
}

TEST_F(TriggerTest, ResetClearsAccumulatorsAndSomeFlagsAndBecomingInactiveResets) {
    Enemy::EventEnemyDamaged.Raise(ghost, 0, 3);
    ARManager::EventOnGazeEnterInteractable.Raise(ghost->GetComponent<ARInteractable>());
    Enemy::EventEnemyStunned.Raise(ghost);
    // A reset is partial: the damage sum and the gaze flag are cleared, while the stun flag stays
    // pending.
    node->Reset();
    EXPECT_FALSE(Fires(ETRIGGER::DAMAGE_TAKEN, 1.0f));
    EXPECT_FALSE(Fires(ETRIGGER::PLAYER_GAZED));
    EXPECT_TRUE(Fires(ETRIGGER::STUNNED)) << "other flags survive a reset";

    node->DisableBehaviour();
    // The node has just been stopped, so a true IsRunning afterwards can only come from the reset
    // on becoming inactive; it was set up as running.
    ghost->GetGameObject().SetActive(false);
    EXPECT_TRUE(node->IsRunning) << "becoming inactive resets to the configured running state";
}

} // namespace
} // namespace nauro::test
