// Dodge, grab, custom variables, the event senders and the set-up warnings of an enemy.
#include "EnemyTestSupport.h"

#include "game/enemies/TargetIndicator.h"

namespace nauro::test {
namespace {

using Calls = std::vector<std::string>;

// Drives single enemies through their public calls and compares what happens with the events noted
// by a BusRecorder or with the text in the log. An event is noted as its name, the enemy's name or
// the trigger's, and sometimes a value, so comparing the whole list also catches extra events and
// a wrong order. Fields that a test depends on are set between MakeEnemy and Activate, because
// activation runs the enemy's start-up and its set-up checks.
class EnemyStateTest : public EnemyTest {};

TEST_F(EnemyStateTest, CreationAndActivationAnnounceTheEnemy) {
    // Made before the enemy, or the events raised during activation would be missed.
    BusRecorder bus;
    Enemy* enemy = Activate(MakeEnemy());
    EXPECT_EQ(bus.calls, (Calls{"Awake:Ghost", "Enabled:Ghost"}));
    enemy->GetGameObject().SetActive(false);
    EXPECT_EQ(bus.calls.back(), "Disabled:Ghost");
}

// A chance of 0.5 has to give a plain yes while the enemy is idle, and an enemy allowed to dodge
// during an attack may do so even with a chance of 0. Stun overrules both: its row has the chance
// and the permission and still expects no.
TEST_F(EnemyStateTest, CanDodgeDependsOnStunAttackAndChance) {
    struct Row {
        const char* label;
        float chance;
        bool whileAttacking, attacking, stunned, expected;
    };
    const Row rows[] = {
        {"chance and idle", 0.5f, false, false, false, true}, {"no chance", 0.0f, false, false, false, false},
        {"attacking", 0.5f, false, true, false, false},       {"attacking but allowed", 0.0f, true, true, false, true},
        {"stunned", 0.5f, true, false, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Enemy* enemy = MakeEnemy();
        enemy->dodgeChance = row.chance;
        enemy->canDodgeWhileAttacking = row.whileAttacking;
        auto* animator = enemy->GetGameObject().AddComponent<engine::Animator>();
        animator->controller = MakeController({"IsAttacking"});
        Activate(enemy);
        // Whether the enemy is attacking is not set on the enemy: CanDodge has to find it in the
        // animator's parameter.
        animator->SetBool("IsAttacking", row.attacking);
        if (row.stunned) enemy->SetStunned(true);
        EXPECT_EQ(enemy->CanDodge(), row.expected);
        engine::DestroyImmediate(&enemy->GetGameObject());
    }
}

TEST_F(EnemyStateTest, DodgeLastsItsCooldownAndEndsOnStun) {
    Enemy* enemy = MakeEnemy();
    enemy->dodgeCooldownTime = 0.5f;
    Activate(enemy);
    BusRecorder bus;
    enemy->Dodge();
    EXPECT_EQ(bus.calls, (Calls{"Dodged:Ghost", "DodgeAnimated:Ghost"}));
    EXPECT_TRUE(enemy->IsDodging());
    EXPECT_TRUE(log.Contains("Enemy 'Ghost' RPCDodge!"));
    StepSeconds(0.4f);
    EXPECT_TRUE(enemy->IsDodging());
    // 0.6 s in all, past the cooldown of 0.5 s.
    StepSeconds(0.2f);
    EXPECT_FALSE(enemy->IsDodging());

    enemy->Dodge();
    // A single point of damage breaks off the dodge at once, long before its cooldown is over.
    enemy->Damage(1);
    EXPECT_FALSE(enemy->IsDodging());

    bus.Clear();
    // With true as its argument the call still announces the dodge but leaves out the event for
    // the animation.
    const engine::Value skip[] = {true};
    engine::CallMethod(*enemy, "RPCDodge", skip);
    EXPECT_EQ(bus.calls, (Calls{"Dodged:Ghost"}));
}

// Setting the same value again is not filtered out, so listeners have to cope with repeated grabs
// and releases.
TEST_F(EnemyStateTest, GrabAndReleaseRaiseTheirEventsEveryTime) {
    Enemy* enemy = Activate(MakeEnemy());
    BusRecorder bus;
    enemy->SetGrabbed(true);
    enemy->SetGrabbed(true);
    enemy->SetGrabbed(false);
    enemy->SetGrabbed(false);
    EXPECT_EQ(bus.calls, (Calls{"Grabbed:Ghost", "Grabbed:Ghost", "GrabReleased:Ghost", "GrabReleased:Ghost"}));
    EXPECT_FALSE(enemy->IsGrabbed());
}

// A variable may change its type when it is replaced, here from a number to a string. Each write
// announces itself, so three writes give three updates. Asking for an unknown name gives an empty
// result and a warning.
TEST_F(EnemyStateTest, CustomVariablesReplaceAndAnnounce) {
    Enemy* enemy = Activate(MakeEnemy());
    int updates = 0;
    enemy->CustomVarsUpdated.Add([&] { ++updates; });
    EXPECT_FALSE(enemy->GetCustomVar("phase").has_value());
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "phase doesn't exist in Custom Vars!"));
    enemy->SetCustomVar("phase", 1);
    enemy->SetCustomVar("phase", std::string("two"));
    enemy->EnableBoolVar("angry");
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(std::get<std::string>(*enemy->GetCustomVar("phase")), "two");
    EXPECT_TRUE(std::get<bool>(*enemy->GetCustomVar("angry")));
    enemy->DisableBoolVar("angry");
    EXPECT_FALSE(std::get<bool>(*enemy->GetCustomVar("angry")));
    // Disabling stores false under the name and does not remove it, so both variables remain.
    EXPECT_EQ(enemy->CustomVars().size(), 2u);
}

// The second enemy is there to show that nothing is raised in its name. The recorder starts after
// both activations, which keeps their events out of the list.
TEST_F(EnemyStateTest, SendersRaiseOneEventEach) {
    Enemy* a = Activate(MakeEnemy("A"));
    Activate(MakeEnemy("B"));
    BusRecorder bus;
    a->FireCustomTrigger("Roar");
    a->SendTouchedScorchEvent();
    a->SetHealthBarsValue(true);
    a->ForceStopAttackWarningAnimation();
    // The custom trigger carries only its name: listeners of every enemy hear it.
    EXPECT_EQ(bus.calls, (Calls{"CustomTrigger:Roar", "TouchedScorch:A", "HealthBars:A:1", "StopAttackWarning:A:-1"}));
}

TEST_F(EnemyStateTest, SetUpFaultsAreWarnedAtCreation) {
    // Built by hand with nothing but the Enemy component, so that every set-up check has something
    // to report.
    auto* go = GameObject::Create("Bare");
    go->SetActive(false);
    go->AddComponent<Enemy>();
    go->SetActive(true);
    using engine::LogType;
    EXPECT_TRUE(log.Contains(LogType::Warning, "Enemy: 'Bare' _enemyRenderer == null!"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "Enemy: 'Bare' _animator == null!"));
    EXPECT_TRUE(log.Contains(
        LogType::Warning, "Attention! Enemy Bare doesn't have the 'Enemy' tag. AvoidCollisionsBehaviour won't work!"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "Attention! Enemy 'Bare' doesn't have the 'Enemy' tag."));
    EXPECT_TRUE(log.Contains(LogType::Warning, "Attention! Enemy 'Bare' doesn't have the 'IndicatorArrow'"));
    EXPECT_TRUE(log.Contains(LogType::Warning,
                             "Enemy: 'Bare' 'WeakPoint' tag on Trigger Collider is NOT set! Won't be able to Trap!"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "Attention! Enemy Bare doesn't have the 'beamExplosionVFX'!"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "Attention! Enemy Bare doesn't have the 'TeleportVFX'!"));

    // Needed for the checks below: the text about the WeakPoint tag names no enemy and would match
    // the line left by the bare one.
    log.Clear();
    Enemy* tidy = MakeEnemy("Tidy");
    tidy->ignoreSideArrowsWarningError = true;
    Activate(tidy);
    EXPECT_FALSE(log.Contains("Attention! Enemy 'Tidy'"));
    EXPECT_FALSE(log.Contains("'WeakPoint' tag"));
}

// Hiding disables the indicator component and keeps it, so showing can switch it on again. An
// enemy without an arrow gets a warning instead.
TEST_F(EnemyStateTest, SideArrowIsSwitchedByShowAndHide) {
    Enemy* enemy = Activate(MakeEnemy());
    TargetIndicator* arrow = enemy->GetIndicatorArrow();
    ASSERT_NE(arrow, nullptr);
    enemy->HideIndicatorArrow();
    EXPECT_FALSE(arrow->IsEnabled());
    enemy->ShowIndicatorArrow();
    EXPECT_TRUE(arrow->IsEnabled());

    auto* go = GameObject::Create("NoArrow");
    go->SetActive(false);
    auto* bare = go->AddComponent<Enemy>();
    go->SetActive(true);
    bare->ShowIndicatorArrow();
    EXPECT_TRUE(log.Contains(engine::LogType::Warning,
                             "Trying to ShowIndicatorArrow() but there's no IndicatorArrow on this Enemy!: NoArrow"));
}

TEST_F(EnemyStateTest, HealthTravelsAsTheObservedState) {
    Enemy* enemy = Activate(MakeEnemy());
    enemy->Damage(3);
    engine::net::StateStream out(true);
    enemy->OnSerializeState(out, {});
    engine::net::StateStream in(false);
    // Carries over just one value, so the health has to be the first thing both written and read.
    in.SendNext(out.ReceiveNext());
    Enemy* other = Activate(MakeEnemy("Other"));
    other->OnSerializeState(in, {});
    // This enemy took no damage itself, so the 7 can only have come through the stream.
    EXPECT_EQ(other->Health(), 7);
}

} // namespace
} // namespace nauro::test
