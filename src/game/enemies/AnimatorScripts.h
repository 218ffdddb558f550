#pragma once
// Small animator scripts: state-machine behaviours that relay state enter, exit and end as class-level events,
// pick random triggers, speeds, integers and dodge sides, and a component that holds animator bools.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "game/Prelude.h"

using StateEvent = Event<engine::Animator*, engine::AnimatorStateInfo, int>;

// Placed on animator states: relays entering, leaving and the end of the first full play of a state.
class AnimatorStateMachineBehaviourEvents : public engine::StateMachineBehaviour {
    NAURO_TYPE(AnimatorStateMachineBehaviourEvents, engine::StateMachineBehaviour)
public:
    // Animator, state information, layer index; listeners check the animator or state themselves.
    static inline StateEvent EventOnStateEnter;
    static inline StateEvent EventOnStateExit;
    static inline StateEvent EventOnStateEnded;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layerIndex) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layerIndex) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layerIndex) override;

private:
    bool _eventOnStateEndedSent = false;
};

// Sets one of its triggers, picked at random, when the state is entered.
class RandomAnimationTriggerSelector : public engine::StateMachineBehaviour {
    NAURO_TYPE(RandomAnimationTriggerSelector, engine::StateMachineBehaviour)
public:
    std::vector<std::string> triggers;
    static void Describe(TypeBuilder<RandomAnimationTriggerSelector>& t) {
        t.Field("triggers", &RandomAnimationTriggerSelector::triggers);
    }
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layerIndex) override;
};

// A random animator speed while the state plays; the speed from before comes back on exit.
class RandomStateSpeed : public engine::StateMachineBehaviour {
    NAURO_TYPE(RandomStateSpeed, engine::StateMachineBehaviour)
public:
    Vector2 _minMaxSpeed{0.75f, 1.25f};
    float _initialSpeed = 1.0f;
    static void Describe(TypeBuilder<RandomStateSpeed>& t) {
        t.Field("_minMaxSpeed", &RandomStateSpeed::_minMaxSpeed)
            .Field("_initialSpeed", &RandomStateSpeed::_initialSpeed);
    }
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layerIndex) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layerIndex) override;
};

// Sets the animator integer "rnd" to a random value from 0 to maxRandomInt (both included) on entry.
class RngSetter : public engine::StateMachineBehaviour {
    NAURO_TYPE(RngSetter, engine::StateMachineBehaviour)
public:
    static inline StateEvent EventOnStateEnter;
    static inline StateEvent EventOnStateExit;
    int maxRandomInt = 0;
    static void Describe(TypeBuilder<RngSetter>& t) { t.Field("maxRandomInt", &RngSetter::maxRandomInt); }
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layerIndex) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layerIndex) override;
};

// Picks a dodge side with equal chance on entry.
class EnemyStateDodgeRandomizer : public engine::StateMachineBehaviour {
    NAURO_TYPE(EnemyStateDodgeRandomizer, engine::StateMachineBehaviour)
public:
    std::string dodgeLeftName;
    std::string dodgeRightName;
    std::string dodgeName;
    static void Describe(TypeBuilder<EnemyStateDodgeRandomizer>& t) {
        t.Field("dodgeLeftName", &EnemyStateDodgeRandomizer::dodgeLeftName)
            .Field("dodgeRightName", &EnemyStateDodgeRandomizer::dodgeRightName)
            .Field("dodgeName", &EnemyStateDodgeRandomizer::dodgeName);
    }
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layerIndex) override;
};

// Holds up to fourteen named bools at their values on every target animator, every frame.
class AnimatorBooleanController : public engine::Component {
    NAURO_TYPE(AnimatorBooleanController, engine::Component)
public:
    std::vector<Ref<engine::Animator>> _targetAnimators;
    std::string _booleanName1;
    bool _value1 = false;
    std::string _booleanName2;
    bool _value2 = false;
    std::string _booleanName3;
    bool _value3 = false;
    std::string _booleanName4;
    bool _value4 = false;
    std::string _booleanName5;
    bool _value5 = false;
    std::string _booleanName6;
    bool _value6 = false;
    std::string _booleanName7;
    bool _value7 = false;
    std::string _booleanName8;
    bool _value8 = false;
    std::string _booleanName9;
    bool _value9 = false;
    std::string _booleanName10;
    bool _value10 = false;
    std::string _booleanName11;
    bool _value11 = false;
    std::string _booleanName12;
    bool _value12 = false;
    std::string _booleanName13;
    bool _value13 = false;
    std::string _booleanName14;
    bool _value14 = false;

    static void Describe(TypeBuilder<AnimatorBooleanController>& t);

protected:
    void Update() override;
};

// On the pause panel's resume countdown: its animation calls ResumeTime at the resume point, which ends the pause
// through the pause panel found among this object's parents.
class PauseResumeAnimationEvents : public engine::Component {
    NAURO_TYPE(PauseResumeAnimationEvents, engine::Component)
public:
    static void Describe(TypeBuilder<PauseResumeAnimationEvents>& t);
    void ResumeTime();
};
