/*
 * The behaviours here react to an animator entering, playing or leaving a state, either by raising
 * static events or by writing a random choice back to the animator. Since the events are static,
 * one subscription hears every instance, and the animator passed along tells them apart.
 * Behaviours that remember something between calls, such as the sent flag or the saved speed, set
 * it on entry and use it later in the same visit to the state. Two plain components complete the
 * set: one rewrites animator bools each frame, the other passes an animation's call on to the
 * pause panel.
 */
#include "game/enemies/AnimatorScripts.h"

#include "game/ui/PausePanel.h"

// Re-arms the end event for this visit. The flag is reset after the listeners have run.
void AnimatorStateMachineBehaviourEvents::OnStateEnter(engine::Animator& animator,
                                                       const engine::AnimatorStateInfo& info, int layerIndex) {
    if (EventOnStateEnter.HasListeners()) EventOnStateEnter.Raise(&animator, info, layerIndex);
    _eventOnStateEndedSent = false;
}

void AnimatorStateMachineBehaviourEvents::OnStateUpdate(engine::Animator& animator,
                                                        const engine::AnimatorStateInfo& info, int layerIndex) {
    // Once per entry, when the first full play is done (a looping state ends its first cycle).
    if (_eventOnStateEndedSent || info.normalizedTime < 1.0f) return;
    // Set before raising, so a listener that leads back into this update cannot send the end
    // twice. With normalized times of 0.98, 1.02 and 1.05 on successive frames, the event goes out
    // once, at 1.02.
    _eventOnStateEndedSent = true;
    if (EventOnStateEnded.HasListeners()) EventOnStateEnded.Raise(&animator, info, layerIndex);
}

// Leaving before the first full play finishes raises the exit without an end event before it, so
// listeners cannot count on getting both.
void AnimatorStateMachineBehaviourEvents::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                                                      int layerIndex) {
    if (EventOnStateExit.HasListeners()) EventOnStateExit.Raise(&animator, info, layerIndex);
}

void RandomAnimationTriggerSelector::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    // An empty list has no valid index to draw, so the state is entered with no trigger set.
    if (triggers.empty()) {
        Debug::LogWarning("RandomAnimationTriggerSelector on '" + animator.GetGameObject().name +
                          "' has no triggers to pick from; add at least one.");
        return;
    }
    // The upper bound of the integer range is excluded: three triggers give an index of 0, 1 or 2.
    animator.SetTrigger(triggers[static_cast<size_t>(Random::Range(0, static_cast<int>(triggers.size())))]);
}

// Saves the current speed before replacing it, because OnStateExit has no other record of it. The
// saved value overwrites whatever _initialSpeed held.
void RandomStateSpeed::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    _initialSpeed = animator.speed;
    animator.speed = Random::Range(_minMaxSpeed.x, _minMaxSpeed.y);
}

// Puts back the speed saved on entry, which also discards any speed that other code set while the
// state was playing.
void RandomStateSpeed::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    animator.speed = _initialSpeed;
}

// The added 1 makes up for the excluded upper bound, so a maxRandomInt of 3 draws from 0 to 3 and
// the default of 0 always gives 0. A missing parameter is logged, yet the enter event is still
// raised.
void RngSetter::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layerIndex) {
    if (animator.HasParameter("rnd"))
        animator.SetInteger("rnd", Random::Range(0, maxRandomInt + 1));
    else
        Debug::LogError("'rnd' param not found in this animator!: " + animator.GetGameObject().name);
    if (EventOnStateEnter.HasListeners()) EventOnStateEnter.Raise(&animator, info, layerIndex);
}

void RngSetter::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layerIndex) {
    if (EventOnStateExit.HasListeners()) EventOnStateExit.Raise(&animator, info, layerIndex);
}

void EnemyStateDodgeRandomizer::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    // Draws 0 or 1. Comparing the same draw twice sets exactly one side: 1 gives left, 0 gives
    // right. Both bools are written each time, so the side from an earlier entry is cleared.
    const int draw = Random::Range(0, 2);
    animator.SetBool(dodgeLeftName, draw == 1);
    animator.SetBool(dodgeRightName, draw == 0);
    animator.SetBool(dodgeName, false);
}

namespace {
// Ties a name field to its value field through member pointers, so that loops can walk the
// separately declared numbered fields.
struct BoolPair {
    std::string AnimatorBooleanController::*name;
    bool AnimatorBooleanController::*value;
};
// The order matters: Describe builds the field names from the position, so entry 0 must be pair 1
// and entry 13 must be pair 14. A further pair needs its two fields and a row at the end.
constexpr BoolPair kPairs[] = {{&AnimatorBooleanController::_booleanName1, &AnimatorBooleanController::_value1},
                               {&AnimatorBooleanController::_booleanName2, &AnimatorBooleanController::_value2},
                               {&AnimatorBooleanController::_booleanName3, &AnimatorBooleanController::_value3},
                               {&AnimatorBooleanController::_booleanName4, &AnimatorBooleanController::_value4},
                               {&AnimatorBooleanController::_booleanName5, &AnimatorBooleanController::_value5},
                               {&AnimatorBooleanController::_booleanName6, &AnimatorBooleanController::_value6},
                               {&AnimatorBooleanController::_booleanName7, &AnimatorBooleanController::_value7},
                               {&AnimatorBooleanController::_booleanName8, &AnimatorBooleanController::_value8},
                               {&AnimatorBooleanController::_booleanName9, &AnimatorBooleanController::_value9},
                               {&AnimatorBooleanController::_booleanName10, &AnimatorBooleanController::_value10},
                               {&AnimatorBooleanController::_booleanName11, &AnimatorBooleanController::_value11},
                               {&AnimatorBooleanController::_booleanName12, &AnimatorBooleanController::_value12},
                               {&AnimatorBooleanController::_booleanName13, &AnimatorBooleanController::_value13},
                               {&AnimatorBooleanController::_booleanName14, &AnimatorBooleanController::_value14}};
} // namespace

void AnimatorBooleanController::Describe(TypeBuilder<AnimatorBooleanController>& t) {
    t.Field("_targetAnimators", &AnimatorBooleanController::_targetAnimators);
    for (size_t i = 0; i < std::size(kPairs); ++i) {
        const std::string n = std::to_string(i + 1);
        t.Field("_booleanName" + n, kPairs[i].name).Field("_value" + n, kPairs[i].value);
    }
}

// Writes the values again each frame, so a change made elsewhere to one of these bools lasts only
// until the next update. Targets that no longer resolve are skipped, as are pairs with an empty
// name.
void AnimatorBooleanController::Update() {
    for (const Ref<engine::Animator>& target : _targetAnimators) {
        engine::Animator* animator = target.Get();
        if (!animator) continue;
        for (const BoolPair& pair : kPairs)
            if (!(this->*pair.name).empty()) animator->SetBool(this->*pair.name, this->*pair.value);
    }
}

void PauseResumeAnimationEvents::Describe(TypeBuilder<PauseResumeAnimationEvents>& t) {
    // Registers the method under the name by which the animation calls it.
    t.Method("ResumeTime", &PauseResumeAnimationEvents::ResumeTime);
}

// Looks the panel up on each call instead of keeping a reference, and does nothing when no parent
// has one.
void PauseResumeAnimationEvents::ResumeTime() {
    if (PausePanel* panel = GetComponentInParent<PausePanel>()) panel->SendEventToResumeGame();
}
