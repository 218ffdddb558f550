// Damage forms, defence rounding, stun thresholds, death and stagger, and the order of the bus events.
#include "EnemyTestSupport.h"

namespace nauro::test {
namespace {

using Calls = std::vector<std::string>;

// The tests rely on what MakeEnemy gives by default: an enemy named Ghost with 10 health, so a
// plain hit of 3 leaves 7.
class EnemyDamageTest : public EnemyTest {};

struct DefenceRow {
    const char* label;
    float defense;
    int damage;
    int healthAfter;
    // What defenseModifier reads after the hit; it differs from defense only in the negative row.
    float storedDefense;
};

TEST_F(EnemyDamageTest, DefenceDividesDamageRoundingHalfToEven) {
    // A hit of 5 over 2.0 is 2.5 and goes down to the even 2; a hit of 3 over 2.0 is 1.5 and goes
    // up to 2, so both leave 8. The row with 3 over 0.4f also pins the precision: 0.4f lies
    // slightly above 0.4, so the quotient is 7.5 only when rounded to float. In double it stays
    // just below, would round to 7 and leave 3 instead of 2.
    const DefenceRow rows[] = {
        {"plain", 1.0f, 3, 7, 1.0f},
        {"2.5 rounds to 2", 2.0f, 5, 8, 2.0f},
        {"1.5 rounds to 2", 2.0f, 3, 8, 2.0f},
        {"0.5 rounds to 0", 2.0f, 1, 10, 2.0f},
        {"3.5 rounds to 4", 2.0f, 7, 6, 2.0f},
        {"small modifier multiplies", 0.4f, 1, 8, 0.4f},
        {"3 / 0.4 is 7.5 in float and rounds to 8", 0.4f, 3, 2, 0.4f},
        {"zero takes nothing", 0.0f, 5, 10, 0.0f},
        {"negative is stored as zero", -2.0f, 5, 10, 0.0f},
    };
    for (const DefenceRow& row : rows) {
        SCOPED_TRACE(row.label);
        // A new enemy for each row, since the damage of the row before would still count on the
        // old one.
        Enemy* enemy = MakeEnemy();
        enemy->defenseModifier = row.defense;
        Activate(enemy);
        enemy->Damage(row.damage);
        EXPECT_EQ(enemy->Health(), row.healthAfter);
        EXPECT_FLOAT_EQ(enemy->defenseModifier, row.storedDefense);
        // The warning is expected for zero and for negative input, as both end as a stored 0, and
        // must be absent in the other rows.
        EXPECT_EQ(log.Contains(engine::LogType::Warning, "has a defenseModifier of 0"), row.storedDefense == 0.0f);
        // Without this the warning of the zero row would still be there and pass the check for the
        // negative row.
        log.Clear();
    }
}

TEST_F(EnemyDamageTest, EveryDamageFormReachesTheSameDamageWithItsGroup) {
    struct Row {
        const char* label;
        void (*hit)(Enemy&);
        Calls expected;
    };
    // An expected entry reads event, enemy, group, damage. Group -1 is what listeners get from a
    // form without a group, and also from the form with a hit point, although 5 is passed there.
    // DamageNoAnimation differs by the missing DamageAnimated entry, DamageByOwnBullet by one more
    // event after the stun.
    const Row rows[] = {
        {"damage", [](Enemy& e) { e.Damage(2); }, {"Damaged:Ghost:-1:2", "DamageAnimated:Ghost:-1:2", "Stunned:Ghost"}},
        {"damage and group",
         [](Enemy& e) { e.Damage(2, 5); },
         {"Damaged:Ghost:5:2", "DamageAnimated:Ghost:5:2", "Stunned:Ghost"}},
        {"damage, group, hit and view: group dropped",
         [](Enemy& e) { e.Damage(2, 5, Vector3(1.0f), 7); },
         {"Damaged:Ghost:-1:2", "DamageAnimated:Ghost:-1:2", "Stunned:Ghost"}},
        {"no animation", [](Enemy& e) { e.DamageNoAnimation(2, 3); }, {"Damaged:Ghost:3:2", "Stunned:Ghost"}},
        {"own bullet",
         [](Enemy& e) { e.DamageByOwnBullet(2); },
         {"Damaged:Ghost:-1:2", "DamageAnimated:Ghost:-1:2", "Stunned:Ghost", "DamagedByOwnBullet:Ghost:-1:2"}},
        {"remote call by name",
         [](Enemy& e) {
             // The order counts, as the call is made by name with untyped values: 2 arrives as the
             // damage and 4 as the group.
             const engine::Value args[] = {2, 4, false};
             engine::CallMethod(e, "RPCDamage", args);
         },
         {"Damaged:Ghost:4:2", "DamageAnimated:Ghost:4:2", "Stunned:Ghost"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Enemy* enemy = Activate(MakeEnemy());
        // The recorder starts after activation, so the list holds only what the hit itself sends.
        BusRecorder bus;
        row.hit(*enemy);
        EXPECT_EQ(bus.calls, row.expected);
        EXPECT_EQ(enemy->Health(), 8);
        EXPECT_TRUE(log.Contains("]: Enemy 'Ghost' Damaged!: 2 . HP left: 8"));
        engine::DestroyImmediate(&enemy->GetGameObject());
    }
}

// The stun flag is written after both stun events: their listeners read the value from before the change.
TEST_F(EnemyDamageTest, StunListenersReadTheFlagFromBeforeTheChange) {
    Enemy* enemy = Activate(MakeEnemy());
    std::vector<std::string> seen;
    // Declared after seen and so destroyed before it, while the list that the listeners write to
    // still exists.
    engine::Subscriptions subs;
    subs.Add(Enemy::EventEnemyStunned,
             [&](Enemy* e) { seen.push_back(std::string("stunned, flag ") + (e->IsStunned() ? "on" : "off")); });
    subs.Add(Enemy::EventEnemyStunReleased,
             [&](Enemy* e) { seen.push_back(std::string("released, flag ") + (e->IsStunned() ? "on" : "off")); });
    enemy->SetStunned(true);
    EXPECT_TRUE(enemy->IsStunned());
    enemy->SetStunned(false);
    EXPECT_FALSE(enemy->IsStunned());
    EXPECT_EQ(seen, (std::vector<std::string>{"stunned, flag off", "released, flag on"}));
}

TEST_F(EnemyDamageTest, KillingHitReleasesTheStunThenKillsOnce) {
    Enemy* enemy = Activate(MakeEnemy());
    BusRecorder bus;
    // The two hits of 4 and 6 add up to exactly the 10 health: the first leaves 6 and a stunned
    // enemy, the second reaches 0.
    enemy->Damage(4, 2);
    EXPECT_TRUE(enemy->IsStunned());
    enemy->Damage(6, 2);
    // The second hit adds no Stunned entry because the stun is already on. Both damage events go
    // out before the release, and the release before the kill, so a Killed listener can count on
    // the stun being announced as over.
    EXPECT_EQ(bus.calls, (Calls{"Damaged:Ghost:2:4", "DamageAnimated:Ghost:2:4", "Stunned:Ghost", "Damaged:Ghost:2:6",
                                "DamageAnimated:Ghost:2:6", "StunReleased:Ghost", "Killed:Ghost:2"}));
    EXPECT_TRUE(enemy->IsDead());
    EXPECT_FALSE(enemy->IsShootable());
    EXPECT_FALSE(enemy->IsStunned());
    EXPECT_TRUE(log.Contains("Enemy Dead!: Ghost"));

    // A dead enemy still hears damage and, once the release window is over, is stunned by it.
    bus.Clear();
    // The killing hit released the stun and so opened the release window; a hit right away would
    // not stun.
    StepSeconds(0.6f);
    enemy->Damage(1);
    EXPECT_EQ(bus.calls, (Calls{"Damaged:Ghost:-1:1", "DamageAnimated:Ghost:-1:1", "Stunned:Ghost"}));
    EXPECT_EQ(bus.Count("Killed"), 0);
    // Health is not held at zero: one more hit of 1 takes it from 0 to -1, without a second Killed
    // event.
    EXPECT_EQ(enemy->Health(), -1);
}

TEST_F(EnemyDamageTest, KillListenersRunBeforeTheEnemyIsMarkedDead) {
    Enemy* enemy = Activate(MakeEnemy());
    // Starts as true so that the test also fails when the listener is not called at all.
    bool deadSeenByListener = true;
    engine::Subscriptions subs;
    subs.Add(Enemy::EventEnemyKilled, [&](Enemy* e, int) { deadSeenByListener = e->IsDead(); });
    EXPECT_TRUE(enemy->Kill());
    EXPECT_FALSE(deadSeenByListener);
    EXPECT_TRUE(enemy->IsDead());
}

TEST_F(EnemyDamageTest, KillingADeadEnemyLogsBothFlagsAndReturnsFalse) {
    Enemy* enemy = Activate(MakeEnemy());
    EXPECT_TRUE(enemy->Kill());
    // Created after the first kill, whose own event would otherwise break the check for an empty
    // list.
    BusRecorder bus;
    EXPECT_FALSE(enemy->Kill(3));
    EXPECT_TRUE(bus.calls.empty());
    EXPECT_TRUE(log.Contains("Is enemy already killed? True"));
    EXPECT_TRUE(log.Contains("Is enemy already staggered? False"));
}

TEST_F(EnemyDamageTest, CapturableEnemyStaggersOnceAndDiesOnlyOnceUnkillableIsCleared) {
    Enemy* enemy = MakeEnemy();
    enemy->isUnkillable = true;
    Activate(enemy);
    BusRecorder bus;
    enemy->Damage(10, 1);
    // With isUnkillable set, the hit that empties the health sends Staggered in place of Killed,
    // and no Stunned entry comes with it.
    EXPECT_EQ(bus.calls, (Calls{"Damaged:Ghost:1:10", "DamageAnimated:Ghost:1:10", "Staggered:Ghost:1"}));
    EXPECT_TRUE(enemy->IsStaggered());
    EXPECT_FALSE(enemy->IsDead());
    // Unlike a killed enemy, a staggered one can still be shot.
    EXPECT_TRUE(enemy->IsShootable());

    bus.Clear();
    StepSeconds(0.6f);
    enemy->Damage(3);
    // Later hits go on lowering the health, here from 0 to -3, but do not announce the stagger
    // again.
    EXPECT_EQ(enemy->Health(), -3);
    EXPECT_EQ(bus.Count("Staggered"), 0);
    EXPECT_FALSE(enemy->Kill());
    EXPECT_TRUE(log.Contains("Is enemy already staggered? True"));

    // The trap clears the flag before its final kill.
    enemy->isUnkillable = false;
    // The earlier stagger does not block this kill; only the flag did.
    EXPECT_TRUE(enemy->Kill());
    EXPECT_EQ(bus.Count("Killed"), 1);
}

TEST_F(EnemyDamageTest, KillOnAnUnkillableEnemyThatIsNotStaggeredStaggersIt) {
    Enemy* enemy = MakeEnemy();
    enemy->isUnkillable = true;
    Activate(enemy);
    BusRecorder bus;
    // The return value tells whether the enemy died, so a stagger gives false. The group passed to
    // Kill is handed on to the Staggered event.
    EXPECT_FALSE(enemy->Kill(4));
    EXPECT_EQ(bus.calls, (Calls{"Staggered:Ghost:4"}));
    // Kill staggers without going through damage, so the health stays full and no Damaged event is
    // sent.
    EXPECT_EQ(enemy->Health(), 10);
}

TEST_F(EnemyDamageTest, StunThresholds) {
    struct Row {
        const char* label;
        bool preventDefaultStun;
        float waitAfterRelease; // seconds between a released stun and the next hit; < 0: no earlier stun
        bool stunned;
    };
    // The waits of 0.3 and 0.6 seconds lie on either side of the release window's end; a change to
    // its length must keep it between them.
    const Row rows[] = {
        {"first hit stuns", false, -1.0f, true},
        {"prevented", true, -1.0f, false},
        {"inside the release window", false, 0.3f, false},
        {"after the release window", false, 0.6f, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Enemy* enemy = MakeEnemy();
        enemy->preventDefaultStun = row.preventDefaultStun;
        Activate(enemy);
        // The window opens only when a stun is released, so these rows first need a hit that stuns
        // and then a release.
        if (row.waitAfterRelease >= 0.0f) {
            enemy->Damage(1);
            enemy->SetStunned(false);
            StepSeconds(row.waitAfterRelease);
        }
        // The checks below must see only what the last hit logs.
        log.Clear();
        enemy->Damage(1);
        EXPECT_EQ(enemy->IsStunned(), row.stunned);
        EXPECT_EQ(log.Contains("NOT setting Stunned True because one of these is True"), !row.stunned);
        // The time left is logged only when the release window is the cause, not when
        // preventDefaultStun refuses the stun.
        EXPECT_EQ(log.Contains("StunReleaseInvulTime left: "), !row.stunned && !row.preventDefaultStun);
        engine::DestroyImmediate(&enemy->GetGameObject());
    }
}

TEST_F(EnemyDamageTest, StunLastsAtMostMaxStunTimeFromItsFirstHit) {
    Enemy* enemy = Activate(MakeEnemy());
    enemy->initHealth = 1000;
    // The test lands twelve hits of 1. With the usual 10 health the tenth would kill the enemy and
    // end the stun too early.
    enemy->ForceSetEnemyHealth(1000);
    BusRecorder bus;
    enemy->Damage(1);
    // Hits keep coming; the stun keeps its first start time.
    for (int i = 0; i < 10; ++i) {
        // Ten steps of 0.15 make 1.5 seconds, still below the 2 second limit.
        StepSeconds(0.15f);
        enemy->Damage(1);
    }
    EXPECT_TRUE(enemy->IsStunned());
    // Now 2.1 seconds have passed since the first hit but only 0.6 since the last, so the release
    // proves that later hits do not restart the time.
    StepSeconds(0.6f);
    EXPECT_FALSE(enemy->IsStunned());
    EXPECT_EQ(bus.Count("Stunned"), 1);
    EXPECT_EQ(bus.Count("StunReleased"), 1);
    EXPECT_TRUE(log.Contains("<color=yellow>MaxStunTime '2 secs' Reached on enemy Ghost! Forcefully Released Enemy "
                             "Stun!</color>"));
    // The forced release opens the release window.
    enemy->Damage(1);
    EXPECT_FALSE(enemy->IsStunned());
}

TEST_F(EnemyDamageTest, StunGrowsTheHitColliderAndReleaseRestoresIt) {
    Enemy* enemy = MakeFullEnemy();
    auto* collider = enemy->hittableCollider.Get();
    EXPECT_FALSE(collider->isTrigger);
    enemy->Damage(1);
    // The radius is 0.4 at rest and 0.6 during the stun.
    EXPECT_FLOAT_EQ(collider->radius, 0.6f);
    enemy->SetStunned(false);
    EXPECT_FLOAT_EQ(collider->radius, 0.4f);
}

TEST_F(EnemyDamageTest, KillWhileStunnedPutsTheHitColliderBackForTheNextSpawn) {
    Enemy* enemy = MakeFullEnemy();
    enemy->Damage(1);
    ASSERT_FLOAT_EQ(enemy->hittableCollider->radius, 0.6f);
    BusRecorder bus;
    EXPECT_TRUE(enemy->Kill());
    // A direct Kill ends the stun silently, whereas a killing hit through Damage announces the
    // release first. Listeners that undo something on StunReleased get no call here.
    EXPECT_EQ(bus.Count("StunReleased"), 0);
    EXPECT_FALSE(enemy->IsStunned());
    EXPECT_FLOAT_EQ(enemy->hittableCollider->radius, 0.4f);
}

TEST_F(EnemyDamageTest, HitDuringAnAttackAnimationStunsWhenTheAnimationEnds) {
    Enemy* enemy = MakeEnemy();
    auto* animator = enemy->GetGameObject().AddComponent<engine::Animator>();
    animator->controller = MakeController({"IsAttacking"});
    Activate(enemy);
    animator->SetBool("IsAttacking", true);
    enemy->Damage(1);
    // The hit is remembered rather than dropped: the stun waits for as long as IsAttacking is on
    // and comes within a frame of its end.
    EXPECT_FALSE(enemy->IsStunned());
    StepFrames(2);
    EXPECT_FALSE(enemy->IsStunned());
    animator->SetBool("IsAttacking", false);
    StepFrames(1);
    EXPECT_TRUE(enemy->IsStunned());

    // The beam's aim leaving first cancels the deferred stun.
    enemy->SetStunned(false);
    // Past the release window, so that only the cancelled request can be the reason for no stun
    // below.
    StepSeconds(0.6f);
    animator->SetBool("IsAttacking", true);
    enemy->Damage(1);
    // This has to come before the animation ends, as the waiting stun would otherwise be set in
    // the next frame.
    enemy->DisableSetStunnedWhenAvailable();
    animator->SetBool("IsAttacking", false);
    StepFrames(2);
    EXPECT_FALSE(enemy->IsStunned());
}

TEST_F(EnemyDamageTest, ResetRestoresLifeButLeavesStunAndFlash) {
    Enemy* enemy = MakeFullEnemy();
    enemy->Damage(4);
    enemy->isShootable = false;
    ASSERT_TRUE(enemy->IsStunned());
    ASSERT_TRUE(enemy->ShowingVisualDamage());
    // Tilts the enemy so that the check of its up direction below shows Reset standing it upright
    // again.
    enemy->GetTransform().SetRotation(engine::Euler(40.0f, 10.0f, 0.0f));
    enemy->Reset();
    EXPECT_EQ(enemy->Health(), 10);
    EXPECT_TRUE(enemy->IsShootable());
    // Reset alone does not free a stunned enemy; whoever reuses one must release the stun
    // separately.
    EXPECT_TRUE(enemy->IsStunned());
    EXPECT_TRUE(enemy->ShowingVisualDamage());
    const Vector3 up = enemy->GetTransform().GetUp();
    EXPECT_NEAR(up.y, 1.0f, 1e-5f);
}

TEST_F(EnemyDamageTest, SoftResetBringsBackToLifeWithItsOwnHealth) {
    Enemy* enemy = MakeEnemy();
    // A value other than the usual 10, so the health after the reset shows where it came from.
    enemy->softResetHealth = 3;
    Activate(enemy);
    enemy->Kill();
    BusRecorder bus;
    enemy->SoftReset();
    EXPECT_FALSE(enemy->IsDead());
    EXPECT_TRUE(enemy->IsShootable());
    EXPECT_EQ(enemy->Health(), 3);
    EXPECT_EQ(bus.calls, (Calls{"SoftReset:Ghost"}));
}

} // namespace
} // namespace nauro::test
