/*
 * Requests for a state, a forced animation, a speed or a freeze go out as a remote call when there
 * is a network view, or straight to the matching RPC method when there is none; those receivers do
 * the actual work on the animator. The current state links the calls: it says which bool to clear
 * on the next change and which speed to resume with. The pause flag and the freeze routine both
 * act on the animator's speed, so their order against state changes matters. Awake has to find the
 * animator first, and the code that touches it checks for null.
 */
#include "game/enemies/AnimationStateHandler.h"

#include "engine/anim/Animator.h"
#include "game/enemies/ChildSearch.h"
#include "game/enemies/LogText.h"

using State = AnimationStateHandler::EANIMATION_STATE;

void AnimationStateHandler::Describe(TypeBuilder<AnimationStateHandler>& t) {
    t.Field("randomIdleSpeed", &AnimationStateHandler::randomIdleSpeed)
        .Field("initAnimState", &AnimationStateHandler::initAnimState)
        .Field("AnimationSpeeds", &AnimationStateHandler::AnimationSpeeds)
        .Field("showLogs", &AnimationStateHandler::showLogs);
    // The RPC names registered here are the same strings the senders pass to view->RPC, so a
    // renamed receiver has to change in both places.
    t.Method("ForceSetAnimation", &AnimationStateHandler::ForceSetAnimation)
        .Method("ForceSetState", &AnimationStateHandler::ForceSetState)
        .Method("PauseAnimator", &AnimationStateHandler::PauseAnimator)
        .Method("ResumeAnimator", &AnimationStateHandler::ResumeAnimator)
        .Method("FreezeAnimator", &AnimationStateHandler::FreezeAnimator)
        .Method("RPCSetAnimationState", &AnimationStateHandler::RPCSetAnimationState)
        .Method("RPCForceSetAnimation", &AnimationStateHandler::RPCForceSetAnimation)
        .Method("RPCForceSetState", &AnimationStateHandler::RPCForceSetState)
        .Method("RPCSetAnimatorSpeed", &AnimationStateHandler::RPCSetAnimatorSpeed)
        .Method("RPCFreezeAnimator", &AnimationStateHandler::RPCFreezeAnimator);
}

// A state with no value here is refused by RPCSetAnimationState. The switch has no default, so a
// compiler can warn when a new state is left out.
std::optional<std::string> AnimationStateHandler::StateParameter(EANIMATION_STATE state) {
    switch (state) {
        case State::IDLE:
            return "IsIdle";
        case State::ATTACK:
            return "IsAttacking";
        case State::KILL:
            return "IsDying";
        case State::STAGGERED:
            return "IsStaggered";
        case State::STUN:
            return "IsStunned";
        case State::DODGE:
            return "IsDodging";
        case State::UNSTAGGERING:
            break;
    }
    return std::nullopt;
}

// Must have a name for every state that StateParameter covers, because the forced reset
// dereferences the result without checking it.
std::optional<std::string> AnimationStateHandler::StateName(EANIMATION_STATE state) {
    switch (state) {
        case State::IDLE:
            return "idle";
        case State::ATTACK:
            return "Attack";
        case State::KILL:
            return "Dying";
        case State::STAGGERED:
            return "Staggered";
        case State::STUN:
            return "Stunned";
        case State::DODGE:
            return "Dodge";
        case State::UNSTAGGERING:
            break;
    }
    return std::nullopt;
}

// Besides the logs, these strings are the keys of AnimationSpeeds, so changing one detaches the
// speeds stored under the old spelling. The question mark covers a value outside the enum.
const char* AnimationStateHandler::ToString(EANIMATION_STATE state) {
    switch (state) {
        case State::IDLE:
            return "IDLE";
        case State::ATTACK:
            return "ATTACK";
        case State::KILL:
            return "KILL";
        case State::STAGGERED:
            return "STAGGERED";
        case State::UNSTAGGERING:
            return "UNSTAGGERING";
        case State::STUN:
            return "STUN";
        case State::DODGE:
            return "DODGE";
    }
    return "?";
}

float AnimationStateHandler::GetAnimationSpeed(EANIMATION_STATE state) const {
    auto it = AnimationSpeeds.find(ToString(state));
    // Uses find because indexing the map would insert a speed of 0 for a missing state.
    return it == AnimationSpeeds.end() ? 1.0f : it->second;
}

void AnimationStateHandler::SetAnimationSpeed(EANIMATION_STATE state, float speed) {
    AnimationSpeeds[ToString(state)] = speed;
}

void AnimationStateHandler::Awake() {
    _animator = FindInActiveChildren<engine::Animator>(GetGameObject());
    // A zero-length cross-fade starts the initial animation without blending. It leaves
    // _currentState at IDLE and sets no bool.
    if (auto* animator = _animator.Get()) animator->CrossFade(initAnimState, 0.0f);
    _view = GetComponent<engine::net::NetworkView>();
}

void AnimationStateHandler::OnEnable() {
    if (auto* animator = _animator.Get()) animator->speed = 1.0f;
    if (randomIdleSpeed) {
        const float idle = GetAnimationSpeed(State::IDLE);
        // The draw goes into the speed table, not onto the animator, so it takes effect when IDLE
        // is next set or resumed. An idle speed of 1 becomes a value between 0.9 and 1.1.
        SetAnimationSpeed(State::IDLE, Random::Range(idle - 0.1f, idle + 0.1f));
    }
}

// Clears the bool of the current state before forgetting that state; in the other order the wrong
// bool would be cleared.
void AnimationStateHandler::OnDisable() {
    if (auto* animator = _animator.Get())
        if (auto param = StateParameter(_currentState)) animator->SetBool(*param, false);
    _currentState = State::IDLE;
}

void AnimationStateHandler::SetAnimationState(EANIMATION_STATE newState, bool forceAnimationReset) {
    if (showLogs)
        Debug::Log("GO: " + GetGameObject().name + " - SetAnimationState: " + ToString(_currentState) + " => " +
                   ToString(newState) + " forceAnimationReset?: " + ToLogText(forceAnimationReset));
    // A repeated request is dropped before anything is sent, unless the caller wants the animation
    // restarted.
    if (newState == _currentState && !forceAnimationReset) return;
    // The speed is looked up by the sender and travels with the call, so receivers play at this
    // value even if their own table differs, as it can after a random idle draw.
    const float speed = GetAnimationSpeed(newState);
    if (auto* view = View())
        view->RPC("RPCSetAnimationState", engine::net::RpcTarget::All, newState, forceAnimationReset, speed);
    else
        RPCSetAnimationState(newState, forceAnimationReset, speed);
}

void AnimationStateHandler::RPCSetAnimationState(EANIMATION_STATE newState, bool forceAnimationReset, float animSpeed) {
    const std::optional<std::string> newParam = StateParameter(newState);
    if (!newParam) {
        // The tables have no entry for this state: nothing to switch to.
        Debug::LogError("AnimationStateHandler on '" + GetGameObject().name + "': the state " + ToString(newState) +
                        " has no animator parameter; the request is ignored.");
        return;
    }
    engine::Animator* animator = _animator.Get();
    const auto receivedLog = [&] {
        if (showLogs)
            Debug::Log("GO: " + GetGameObject().name + " - Received RPCSetAnimationState: " + ToString(newState) + " " +
                       ToLogText(forceAnimationReset) + " " + ToLogText(animSpeed));
    };
    // Only a forced request for the state already playing restarts it. A forced change to another
    // state relies on the bools alone.
    if (forceAnimationReset && newState == _currentState && animator) {
        receivedLog();
        animator->Rebind();
        animator->Play(*StateName(newState), -1, 0.0f);
    }
    if (animator) {
        receivedLog();
        // A state change during a pause still switches the bools but keeps the animator at speed
        // 0.
        animator->speed = _isPaused ? 0.0f : animSpeed;
        // The old bool is cleared before the new one is set. When both are the same state, the
        // reverse order would leave it false.
        if (auto oldParam = StateParameter(_currentState)) animator->SetBool(*oldParam, false);
        animator->SetBool(*newParam, true);
    }
    // Recorded even without an animator, so later requests still compare against the latest state.
    _currentState = newState;
}

void AnimationStateHandler::ForceSetAnimation(std::string animationName) {
    if (auto* view = View())
        view->RPC("RPCForceSetAnimation", engine::net::RpcTarget::All, animationName);
    else
        RPCForceSetAnimation(animationName);
}

// Leaves _currentState and the state bools alone, and plays at speed 1 whatever the state's own
// speed is.
void AnimationStateHandler::RPCForceSetAnimation(std::string animationName) {
    if (auto* animator = _animator.Get()) {
        animator->speed = 1.0f;
        animator->CrossFade(animationName, _FORCED_ANIMATION_TRANSITION_TIME);
    }
}

void AnimationStateHandler::ForceSetState(std::string stateName) {
    if (auto* view = View())
        view->RPC("RPCForceSetState", engine::net::RpcTarget::All, stateName);
    else
        RPCForceSetState(stateName);
}

void AnimationStateHandler::RPCForceSetState(std::string stateName) {
    engine::Animator* animator = _animator.Get();
    if (!animator) {
        Debug::LogError("AnimationStateHandler on '" + GetGameObject().name + "' has no animator to play '" +
                        stateName + "' on.");
        return;
    }
    // Rebinding comes first because it resets the animator, which would undo a Play made before
    // it. The speed is not set here.
    animator->Rebind();
    animator->Play(stateName, -1, 0.0f);
}

void AnimationStateHandler::PauseAnimator() {
    // The flag outlasts this one speed change: RPCSetAnimationState reads it and holds the speed
    // at 0 until ResumeAnimator clears it.
    _isPaused = true;
    if (auto* view = View())
        view->RPC("RPCSetAnimatorSpeed", engine::net::RpcTarget::All, 0.0f);
    else
        RPCSetAnimatorSpeed(0.0f);
}

void AnimationStateHandler::ResumeAnimator() {
    _isPaused = false;
    // Takes the speed of the state that is current now, which may have changed during the pause.
    // With STUN stored at 0.5, resuming in STUN gives 0.5.
    const float speed = GetAnimationSpeed(_currentState);
    if (auto* view = View())
        view->RPC("RPCSetAnimatorSpeed", engine::net::RpcTarget::All, speed);
    else
        RPCSetAnimatorSpeed(speed);
}

void AnimationStateHandler::RPCSetAnimatorSpeed(float newSpeed) {
    if (auto* animator = _animator.Get()) animator->speed = newSpeed;
}

void AnimationStateHandler::FreezeAnimator(float time) {
    if (auto* view = View())
        view->RPC("RPCFreezeAnimator", engine::net::RpcTarget::All, time);
    else
        RPCFreezeAnimator(time);
}

void AnimationStateHandler::RPCFreezeAnimator(float time) {
    // Stops a freeze still running, so that two routines never write the speed in the same frame.
    StopRoutine(_freezeAnimationRoutine);
    _freezeAnimationRoutine = StartRoutine(FreezeRoutine(time));
}

Routine AnimationStateHandler::FreezeRoutine(float time) {
    // Zero or negative time stops at once, which also keeps the division below away from zero.
    // This path sets the pause flag; the gradual one does not.
    if (time <= 0.0f) {
        PauseAnimator();
        co_return;
    }
    float elapsed = 0.0f;
    while (true) {
        engine::Animator* animator = _animator.Get();
        if (!animator) co_return;
        // This is how the loop ends: once the ramp has written 0, the next frame fails the test. A
        // pause during the freeze ends it the same way, and a speed above 1 is cut straight to 0.
        if (!(animator->speed > 0.0f && animator->speed <= 1.0f)) {
            animator->speed = 0.0f;
            co_return;
        }
        // The ramp starts at 0.8 whatever the speed was before. With a time of 2 seconds it gives
        // 0.8 at the start, 0.4 after 1 second and 0 from 2 seconds on. A speed set by other code
        // in between is overwritten on the next frame.
        animator->speed = Mathf::Lerp(0.8f, 0.0f, Mathf::Clamp01(elapsed / time));
        elapsed += Time::deltaTime;
        co_await NextFrame();
    }
}
