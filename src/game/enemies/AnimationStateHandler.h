#pragma once
// Drives an animator by one bool per high-level state, keeping exactly one set, with a speed per state, forced
// plays, pause and a slow freeze. Every change goes through a remote call when the object has a network view
// (run here at once, offline) and straight to the receiver otherwise.
#include <map>
#include <optional>
#include <string>

#include "engine/net/NetworkView.h"
#include "game/Prelude.h"

namespace engine {
class Animator;
}

class AnimationStateHandler : public engine::Component {
    NAURO_TYPE(AnimationStateHandler, engine::Component)
public:
    enum class EANIMATION_STATE {
        IDLE = 0,
        ATTACK = 1,
        KILL = 2,
        STAGGERED = 3,
        UNSTAGGERING = 4,
        STUN = 5,
        DODGE = 6
    };
    // Seconds of cross-fade for forced animations.
    static constexpr float _FORCED_ANIMATION_TRANSITION_TIME = 0.2f;

    bool randomIdleSpeed = false;
    // Played at creation (and, for enemies, at every activation).
    std::string initAnimState = "Intro";
    // Animator speed per state, keyed by state name ("IDLE", "STUN", ...); a missing state runs at 1.
    std::map<std::string, float> AnimationSpeeds;
    bool showLogs = false;

    static void Describe(TypeBuilder<AnimationStateHandler>& t);

    // The animator bool and state name of a state; none for UNSTAGGERING, which has no table entry.
    static std::optional<std::string> StateParameter(EANIMATION_STATE state);
    static std::optional<std::string> StateName(EANIMATION_STATE state);
    static const char* ToString(EANIMATION_STATE state);

    float GetAnimationSpeed(EANIMATION_STATE state) const;
    void SetAnimationSpeed(EANIMATION_STATE state, float speed);

    void SetAnimationState(EANIMATION_STATE newState, bool forceAnimationReset);
    // Cross-fades to a named animator state.
    void ForceSetAnimation(std::string animationName);
    // Restarts the animator and plays a named state at once.
    void ForceSetState(std::string stateName);
    void PauseAnimator();
    void ResumeAnimator();
    // Slows the animation to a stop over `time` seconds of game time.
    void FreezeAnimator(float time);
    engine::Animator* Animator() const { return _animator.Get(); }
    EANIMATION_STATE CurrentState() const { return _currentState; }
    bool IsPaused() const { return _isPaused; }

    // Remote-call receivers.
    void RPCSetAnimationState(EANIMATION_STATE newState, bool forceAnimationReset, float animSpeed);
    void RPCForceSetAnimation(std::string animationName);
    void RPCForceSetState(std::string stateName);
    void RPCSetAnimatorSpeed(float newSpeed);
    void RPCFreezeAnimator(float time);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    engine::net::NetworkView* View() const { return _view.Get(); }

    EANIMATION_STATE _currentState = EANIMATION_STATE::IDLE;
    Ref<engine::Animator> _animator;

private:
    Routine FreezeRoutine(float time);

    Ref<engine::net::NetworkView> _view;
    RoutineHandle _freezeAnimationRoutine;
    bool _isPaused = false;
};
