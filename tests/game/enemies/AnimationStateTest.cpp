// Animation-state synchronisation: state bools, attack phases, event reactions, pause and freeze, and the
// state-machine relays.
#include <set>

#include "EnemyTestSupport.h"

#include "engine/anim/AnimatorController.h"
#include "game/enemies/AnimatorScripts.h"
#include "game/enemies/EnemyAnimationStateHandler.h"

namespace nauro::test {
namespace {

using State = AnimationStateHandler::EANIMATION_STATE;
using Attack = EnemyAnimationStateHandler::EANIMATION_ATTACK_STATE;

// Kept apart from the attack bools because the two groups change independently: an enemy can be
// idle while its recovery bool is still set.
const std::vector<std::string> kStateBools = {"IsIdle",      "IsAttacking", "IsDying",
                                              "IsStaggered", "IsStunned",   "IsDodging"};
const std::vector<std::string> kAttackBools = {"IsAttackingStartup", "IsAttackingActive", "IsAttackingRecovery"};

// Builds an enemy whose handler writes to a real animator, so the tests can compare the handler's
// own state with the bools that the animator received.
class AnimationStateTest : public EnemyTest {
protected:
    // An enemy with an animator of every state bool and a handler, activated.
    EnemyAnimationStateHandler* MakeHandler(bool dontStun = false) {
        Enemy* enemy = MakeEnemy();
        GameObject& go = enemy->GetGameObject();
        std::vector<std::string> bools = kStateBools;
        bools.insert(bools.end(), kAttackBools.begin(), kAttackBools.end());
        // The animator, its controller and the handler are all in place before Activate wakes the
        // enemy at the end. The handler finds its animator and parameters from the start.
        animator = go.AddComponent<engine::Animator>();
        animator->controller = MakeController(
            bools, {"Intro", "idle", "Attack", "Dying", "Staggered", "Stunned", "Dodge", "AttackActive"});
        auto* handler = go.AddComponent<EnemyAnimationStateHandler>();
        handler->dontSetStunAnimationState = dontStun;
        // The local variable hides the member of the same name, so this-> is what makes the
        // activated enemy visible to the tests.
        this->enemy = Activate(enemy);
        return handler;
    }
    // The state bools that are set, by name.
    std::vector<std::string> SetBools(const std::vector<std::string>& names) const {
        std::vector<std::string> on;
        for (const std::string& n : names)
            if (animator->GetBool(n)) on.push_back(n);
        return on;
    }

    engine::Animator* animator = nullptr;
    Enemy* enemy = nullptr;
};

TEST_F(AnimationStateTest, EachStateSetsExactlyItsBool) {
    EnemyAnimationStateHandler* handler = MakeHandler();
    struct Row {
        State state;
        const char* parameter;
    };
    const Row rows[] = {{State::ATTACK, "IsAttacking"}, {State::KILL, "IsDying"},    {State::STAGGERED, "IsStaggered"},
                        {State::STUN, "IsStunned"},     {State::DODGE, "IsDodging"}, {State::IDLE, "IsIdle"}};
    // The rows share one handler, so each also shows that the bool of the row before was cleared.
    // Idle comes last, where it is a real change from dodging.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.parameter);
        handler->SetAnimationState(row.state, false);
        EXPECT_EQ(SetBools(kStateBools), std::vector<std::string>{row.parameter});
        EXPECT_EQ(handler->CurrentState(), row.state);
    }
}

TEST_F(AnimationStateTest, StateSpeedsApplyAndPauseHoldsThemAtZero) {
    EnemyAnimationStateHandler* handler = MakeHandler();
    // The speed is stored per state and reaches the animator when that state is entered.
    handler->SetAnimationSpeed(State::STUN, 1.5f);
    handler->SetAnimationState(State::STUN, false);
    EXPECT_FLOAT_EQ(animator->speed, 1.5f);
    handler->PauseAnimator();
    EXPECT_TRUE(handler->IsPaused());
    EXPECT_FLOAT_EQ(animator->speed, 0.0f);
    // The state changes during the pause but its speed must not reach the animator. Resuming then
    // applies the speed of the state it finds, idle's 1.0 and not the 1.5 of the stun that was
    // paused.
    handler->SetAnimationState(State::IDLE, false);
    EXPECT_FLOAT_EQ(animator->speed, 0.0f);
    handler->ResumeAnimator();
    EXPECT_FLOAT_EQ(animator->speed, 1.0f);
}

TEST_F(AnimationStateTest, UnstaggeringHasNoParameterAndChangesNothing) {
    EnemyAnimationStateHandler* handler = MakeHandler();
    handler->SetAnimationState(State::STUN, false);
    // As a plain state this is refused with an error and the stun stays.
    // SetAnimationStateUnstaggering is another path, which does end a stagger in idle.
    handler->SetAnimationState(State::UNSTAGGERING, false);
    EXPECT_EQ(handler->CurrentState(), State::STUN);
    EXPECT_EQ(SetBools(kStateBools), std::vector<std::string>{"IsStunned"});
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "the state UNSTAGGERING has no animator parameter"));
}

TEST_F(AnimationStateTest, TheEnemyBusDrivesTheStates) {
    EnemyAnimationStateHandler* handler = MakeHandler();
    // One point of damage stuns the enemy without killing it. The handler is never called here and
    // has to follow the enemy's events.
    enemy->Damage(1);
    EXPECT_EQ(handler->CurrentState(), State::STUN);
    EXPECT_TRUE(log.Contains("ActivateStunAnimation: Ghost"));
    enemy->SetStunned(false);
    EXPECT_EQ(handler->CurrentState(), State::IDLE);

    // A dodge sets its bool for one frame, then idle again.
    enemy->Dodge();
    EXPECT_EQ(SetBools(kStateBools), std::vector<std::string>{"IsDodging"});
    StepFrames(1);
    EXPECT_EQ(SetBools(kStateBools), std::vector<std::string>{"IsIdle"});

    enemy->Kill();
    EXPECT_EQ(handler->CurrentState(), State::KILL);

    // Other enemies' events are not ours.
    Enemy* other = Activate(MakeEnemy("Other"));
    other->Dodge();
    EXPECT_EQ(handler->CurrentState(), State::KILL);
}

TEST_F(AnimationStateTest, WithoutTheStunStateAStunKeepsTheStateButItsReleaseStillIdles) {
    EnemyAnimationStateHandler* handler = MakeHandler(true);
    // Dodging is neither the stun nor idle, so the checks can tell an ignored stun from one that
    // fell back to idle.
    handler->SetAnimationState(State::DODGE, false);
    enemy->Damage(1);
    ASSERT_TRUE(enemy->IsStunned());
    EXPECT_EQ(handler->CurrentState(), State::DODGE);
    // The option suppresses only the way into the stun. The release still goes to idle, which here
    // replaces the dodge.
    enemy->SetStunned(false);
    EXPECT_EQ(handler->CurrentState(), State::IDLE);
}

TEST_F(AnimationStateTest, AttackPhasesStepByAnimationEvents) {
    EnemyAnimationStateHandler* handler = MakeHandler();
    GameObject& own = enemy->GetGameObject();
    handler->SetAnimationStateNormalAttack();
    // The event carries the object it is meant for, and the handler acts only when that is its
    // own.
    handler->SetAttackStartupAnimation(&own);
    EXPECT_EQ(SetBools(kAttackBools), std::vector<std::string>{"IsAttackingStartup"});
    handler->SetAttackActiveAnimation(&own);
    EXPECT_EQ(SetBools(kAttackBools), std::vector<std::string>{"IsAttackingActive"});
    // A repeated active event restarts the phase.
    log.Clear();
    // The log was cleared just before, so the message has to come from this repeat. The bools
    // alone would not show it, as they are the same before and after.
    handler->SetAttackActiveAnimation(&own);
    EXPECT_TRUE(log.Contains("SetAttackAnimationState: ACTIVE True"));
    handler->SetAttackRecoveryAnimation(&own);
    EXPECT_EQ(SetBools(kAttackBools), std::vector<std::string>{"IsAttackingRecovery"});
    // Recovery already puts the main state back to idle while the recovery bool remains set.
    EXPECT_EQ(handler->CurrentState(), State::IDLE);

    // Events naming another object are ignored.
    auto* stranger = GameObject::Create("Stranger");
    handler->SetAttackStartupAnimation(stranger);
    EXPECT_EQ(handler->CurrentAttackState(), Attack::RECOVERY);
}

TEST_F(AnimationStateTest, RecoveryRespectsStaggerAndDeath) {
    EnemyAnimationStateHandler* handler = MakeHandler();
    GameObject& own = enemy->GetGameObject();
    handler->SetAttackStartupAnimation(&own);
    handler->SetAnimationStateStaggered();
    // While staggered the recovery event is dropped altogether: the phase stays at startup and the
    // state does not fall back to idle.
    handler->SetAttackRecoveryAnimation(&own);
    EXPECT_EQ(handler->CurrentAttackState(), Attack::STARTUP);
    // A request for idle cannot end the stagger either. Only the unstaggering call below does.
    handler->SetAnimationStateIdle();
    EXPECT_EQ(handler->CurrentState(), State::STAGGERED);
    handler->SetAnimationStateUnstaggering();
    EXPECT_EQ(handler->CurrentState(), State::IDLE);

    enemy->Kill();
    // Death differs from a stagger: the attack phase still moves on to recovery, but the state
    // stays KILL and is not replaced by idle.
    handler->SetAttackRecoveryAnimation(&own);
    EXPECT_EQ(handler->CurrentAttackState(), Attack::RECOVERY);
    EXPECT_EQ(handler->CurrentState(), State::KILL);
}

TEST_F(AnimationStateTest, RequestingTheCurrentStateDoesNothingUnlessForced) {
    EnemyAnimationStateHandler* handler = MakeHandler();
    handler->showLogs = true;
    handler->SetAnimationState(State::IDLE, false);
    log.Clear();
    handler->SetAnimationState(State::IDLE, false);
    EXPECT_FALSE(log.Contains("Received RPCSetAnimationState"));
    // The event-driven call forces its request through, so it is handled although the state is
    // idle already. The unforced request above left no trace in the log.
    handler->SetIdleAnimation(&enemy->GetGameObject());
    EXPECT_TRUE(log.Contains("GO: Ghost - Received RPCSetAnimationState: IDLE True 1"));
    EXPECT_EQ(SetBools(kStateBools), std::vector<std::string>{"IsIdle"});
}

TEST_F(AnimationStateTest, DeactivationClearsEveryBoolAndReturnsToIdle) {
    EnemyAnimationStateHandler* handler = MakeHandler();
    // The animator then keeps its parameters while disabled, so the cleared bools must be the
    // handler's work and not the animator's own reset.
    animator->keepAnimatorStateOnDisable = true;
    handler->SetAnimationState(State::STUN, false);
    handler->SetAttackStartupAnimation(&enemy->GetGameObject());
    enemy->GetGameObject().SetActive(false);
    EXPECT_TRUE(SetBools(kStateBools).empty());
    EXPECT_TRUE(SetBools(kAttackBools).empty());
    EXPECT_EQ(handler->CurrentState(), State::IDLE);
    EXPECT_EQ(handler->CurrentAttackState(), Attack::STARTUP);
}

TEST_F(AnimationStateTest, FreezeSlowsToAStop) {
    EnemyAnimationStateHandler* handler = MakeHandler();
    handler->FreezeAnimator(2.0f);
    // The freeze starts at 0.8 and falls evenly to zero over the given time: after 1 of 2 seconds
    // it is 0.8 x (1 - 1/2) = 0.4. The tolerance below allows for whole frames.
    EXPECT_FLOAT_EQ(animator->speed, 0.8f);
    StepSeconds(1.0f);
    EXPECT_NEAR(animator->speed, 0.4f, 0.02f);
    StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(animator->speed, 0.0f);

    // Lifts the first freeze, so that the next check sees only what a freeze of no duration does:
    // it stops the animator at once and counts as a pause.
    handler->ResumeAnimator();
    handler->FreezeAnimator(0.0f);
    EXPECT_TRUE(handler->IsPaused());
    // A new state must not set a frozen animator moving again.
    handler->SetAnimationState(State::STUN, false);
    EXPECT_FLOAT_EQ(animator->speed, 0.0f);
}

TEST_F(AnimationStateTest, RandomIdleSpeedDriftsWithinATenthPerActivation) {
    // A fixed seed makes the drifts the same in each run.
    Random::InitState(7);
    EnemyAnimationStateHandler* handler = MakeHandler();
    // Set after MakeHandler has activated the enemy, so the first drift is the one made in the
    // loop.
    handler->randomIdleSpeed = true;
    handler->SetAnimationSpeed(State::IDLE, 2.0f); // away from the default, so a drift shows
    float previous = 2.0f;
    bool moved = false;
    for (int activation = 0; activation < 5; ++activation) {
        enemy->GetGameObject().SetActive(false);
        enemy->GetGameObject().SetActive(true);
        const float speed = handler->GetAnimationSpeed(State::IDLE);
        EXPECT_NEAR(speed, previous, 0.1f + 1e-5f) << "each activation drifts from the speed it finds";
        moved = moved || speed != previous;
        previous = speed;
    }
    EXPECT_TRUE(moved);
    // Five drifts of at most 0.1 can take 2.0 down to 1.5 at the lowest. Drifting from the default
    // of 1.0 each time would end near 1.0 and fail here.
    EXPECT_GT(previous, 1.4f);
}

// The relays and small scripts, on a controller that places them on its states.
class AnimatorScriptsTest : public EnemyTest {
protected:
    // Builds a controller from JSON and an animator that runs it. The object stays inactive until
    // the controller is assigned, so the animator wakes with its states and behaviours in place.
    engine::Animator* MakeAnimator(const std::string& json) {
        auto controller = std::make_unique<engine::AnimatorController>();
        engine::LoadContext ctx;
        ctx.file = "test";
        controller->LoadContent(engine::Json::parse(json), ctx);
        auto* go = GameObject::Create("Animated");
        go->SetActive(false);
        auto* animator = go->AddComponent<engine::Animator>();
        animator->controller = controller.get();
        // The animator was given only the raw pointer, so the controller is moved to the fixture's
        // list to stay alive after this method returns. The pointer has to be taken before the
        // move.
        ownedAssets.push_back(std::move(controller));
        go->SetActive(true);
        return animator;
    }
};

TEST_F(AnimatorScriptsTest, RelaysReportEnterEndOnceAndExit) {
    engine::Animator* animator = MakeAnimator(R"({
        "parameters": [{"name": "Go", "type": 4}],
        "layers": [{"name": "Base", "states": [
            {"name": "Loop", "length": 0.5, "loop": true,
             "behaviours": [{"$type": "AnimatorStateMachineBehaviourEvents"}]},
            {"name": "Next", "length": 1.0}],
          "transitions": [{"from": "Loop", "to": "Next", "conditions": [{"parameter": "Go", "mode": 1}]}]}]})");
    std::vector<std::string> calls;
    engine::Subscriptions subs;
    auto record = [&](const char* what) {
        // The list is captured by reference and the label by copy, because the returned handler
        // outlives the call that made it.
        return [&calls, what](engine::Animator*, engine::AnimatorStateInfo info, int) {
            calls.push_back(std::string(what) + ":" + info.Name());
        };
    };
    subs.Add(AnimatorStateMachineBehaviourEvents::EventOnStateEnter, record("Enter"));
    subs.Add(AnimatorStateMachineBehaviourEvents::EventOnStateEnded, record("Ended"));
    subs.Add(AnimatorStateMachineBehaviourEvents::EventOnStateExit, record("Exit"));
    // 1.6 s over a length of 0.5 s is 3.2 cycles, yet the end is reported once per entry and not
    // once per cycle.
    StepSeconds(1.6f); // three cycles of the looping state
    EXPECT_EQ(calls, (std::vector<std::string>{"Enter:Loop", "Ended:Loop"}));
    animator->SetBool("Go", true);
    StepFrames(2);
    EXPECT_EQ(calls.back(), "Exit:Loop");
}

TEST_F(AnimatorScriptsTest, RandomScriptsPickWithinTheirRanges) {
    Random::InitState(3);
    // S re-enters itself through "Again"; the picked trigger "A" leads on to T, whose exit restores the speed.
    engine::Animator* animator = MakeAnimator(R"({
        "parameters": [{"name": "rnd", "type": 3}, {"name": "A", "type": 9}, {"name": "Left", "type": 4},
                       {"name": "Right", "type": 4}, {"name": "Dodge", "type": 4}, {"name": "Again", "type": 9},
                       {"name": "Hold", "type": 4}],
        "layers": [{"name": "Base", "states": [
            {"name": "S", "length": 1.0, "behaviours": [
                {"$type": "RngSetter", "maxRandomInt": 3},
                {"$type": "RandomAnimationTriggerSelector", "triggers": []},
                {"$type": "EnemyStateDodgeRandomizer", "dodgeLeftName": "Left", "dodgeRightName": "Right",
                 "dodgeName": "Dodge"},
                {"$type": "RandomStateSpeed", "_minMaxSpeed": [2.0, 3.0]}]},
            {"name": "Picker", "length": 1.0, "behaviours": [
                {"$type": "RandomAnimationTriggerSelector", "triggers": ["A"]}]},
            {"name": "T", "length": 1.0}],
          "transitions": [
            {"from": "S", "to": "S", "conditions": [{"parameter": "Again", "mode": 1}]},
            {"from": "S", "to": "Picker", "conditions": [{"parameter": "Hold", "mode": 1}]},
            {"from": "Picker", "to": "T", "conditions": [{"parameter": "A", "mode": 1}]}]}]})");
    StepFrames(1);
    std::set<int> draws;
    // Each pass checks the values drawn on one entry into S and then re-enters it. "Again" is a
    // trigger, and two frames are allowed for the transition to be taken and the behaviours to
    // run.
    for (int entry = 0; entry < 20; ++entry) {
        const int rnd = animator->GetInteger("rnd");
        EXPECT_GE(rnd, 0);
        EXPECT_LE(rnd, 3);
        draws.insert(rnd);
        // Exactly one side is picked on each entry, never both or neither.
        EXPECT_NE(animator->GetBool("Left"), animator->GetBool("Right"));
        EXPECT_FALSE(animator->GetBool("Dodge"));
        EXPECT_GE(animator->speed, 2.0f);
        EXPECT_LE(animator->speed, 3.0f);
        animator->SetTrigger("Again");
        StepFrames(2);
    }
    // Three of the four possible values, 0 to 3, have to turn up in twenty draws. The fixed seed
    // keeps the result repeatable.
    EXPECT_GE(draws.size(), 3u) << "the draws cover the range, not one value";
    EXPECT_TRUE(draws.contains(3)) << "the top of the range is included";
    // Comes from the selector on S, whose trigger list is empty: it warns and the other behaviours
    // of the state still run.
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "has no triggers to pick from"));
    // The picker's trigger is set and takes the transition that tests it.
    animator->SetBool("Hold", true);
    // Two transitions have to follow each other here, S to Picker and Picker to T, the second of
    // them fired by the trigger that Picker sets on entry.
    StepFrames(4);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("T"));
    EXPECT_FLOAT_EQ(animator->speed, 1.0f) << "leaving the random-speed state restores the speed";
}

TEST_F(AnimatorScriptsTest, RngSetterWithoutItsParameterLogsAndStillAnnounces) {
    int entered = 0;
    engine::Subscriptions subs;
    // Subscribed before the animator is made, so its very first entry is counted.
    subs.Add(RngSetter::EventOnStateEnter, [&](engine::Animator*, engine::AnimatorStateInfo, int) { ++entered; });
    MakeAnimator(R"({"layers": [{"name": "Base", "states": [
        {"name": "S", "length": 1.0, "behaviours": [{"$type": "RngSetter", "maxRandomInt": 3}]}]}]})");
    StepFrames(1);
    // The controller declares no parameters at all. The setter logs the absent one and still
    // raises its enter event, so listeners do not depend on the draw.
    EXPECT_EQ(entered, 1);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "'rnd' param not found in this animator!: Animated"));
}

TEST_F(AnimatorScriptsTest, BooleanControllerHoldsItsBools) {
    engine::Animator* animator = MakeAnimator(R"({"parameters": [{"name": "Glow", "type": 4}],
        "layers": [{"name": "Base", "states": [{"name": "S", "length": 1.0}]}]})");
    auto* holder = GameObject::Create("Holder")->AddComponent<AnimatorBooleanController>();
    holder->_targetAnimators.emplace_back(animator);
    // Only the third name and value pair is filled in, so a pair has to work without the ones
    // before it.
    holder->_booleanName3 = "Glow";
    holder->_value3 = true;
    StepFrames(1);
    EXPECT_TRUE(animator->GetBool("Glow"));
    // Setting the bool by hand lasts only until the next frame: the holder writes its value again
    // and again, not once at the start.
    animator->SetBool("Glow", false);
    StepFrames(1);
    EXPECT_TRUE(animator->GetBool("Glow"));
}

} // namespace
} // namespace nauro::test
