/*
 * Smooths the enemy's size in two stages: the switch fade moves an aimed scale towards the
 * authored one, and each running tick that gets past the fade moves the transform a share of the
 * way to that aim. The starting aim is read from the x axis alone, while the blend pulls all three
 * axes to the same value.
 */
#include "game/behaviours/EnemyBehaviourScaler.h"

#include "engine/math/VectorMath.h"
#include "game/behaviours/SwitchFade.h"

void EnemyBehaviourScaler::Describe(TypeBuilder<EnemyBehaviourScaler>& t) {
    t.Field("scale", &EnemyBehaviourScaler::scale)
        .Field("lerpSpeed", &EnemyBehaviourScaler::lerpSpeed)
        .Field("switchFadeSpeed", &EnemyBehaviourScaler::switchFadeSpeed)
        .Field("minFadeSpeed", &EnemyBehaviourScaler::minFadeSpeed);
}

void EnemyBehaviourScaler::Awake() {
    EnemyBehaviour::Awake();
    _currentScale = GetTransform().GetLocalScale().x;
    _targetScale = scale;
    // A node already marked as running starts its fade here, without waiting for EnableBehaviour.
    if (IsRunning) _isSwitchingState = true;
}

void EnemyBehaviourScaler::BehaviourUpdate() {
    EnemyBehaviour::BehaviourUpdate();
    if (_isSwitchingState) {
        const auto result = SwitchFade::Step(_currentScale, _targetScale, switchFadeSpeed, minFadeSpeed,
                                             Time::deltaTime, SwitchFade::Compare::Magnitude);
        if (result == SwitchFade::Result::FadedOut) {
            IsRunning = false;
            _isSwitchingState = false;
            return;
        }
        if (result == SwitchFade::Result::FadedIn) _isSwitchingState = false;
    }
    // Per tick, not per second: the blend goes on while the game is paused.
    Transform& self = GetTransform();
    // With lerpSpeed 0.25 and the aim resting at 2, a scale of 1 becomes 1.25 and then 1.4375.
    self.SetLocalScale(engine::Lerp(self.GetLocalScale(), Vector3(_currentScale), Mathf::Clamp01(lerpSpeed)));
}

void EnemyBehaviourScaler::Reset() { EnemyBehaviour::Reset(); }

void EnemyBehaviourScaler::EnableBehaviour() {
    EnemyBehaviour::EnableBehaviour();
    _isSwitchingState = true;
    _currentScale = GetTransform().GetLocalScale().x;
}

void EnemyBehaviourScaler::DisableBehaviour() {
    EnemyBehaviour::DisableBehaviour();
    _isSwitchingState = true;
}

void EnemyBehaviourScaler::ForceDisableBehaviour() {
    IsRunning = false;
    _isSwitchingState = false;
}
