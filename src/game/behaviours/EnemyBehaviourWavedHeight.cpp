/*
 * Pulls the enemy each tick toward a point that swings on a sine between two heights. Enabling and
 * disabling only choose the speed to fade to and raise the switching flag; BehaviourUpdate does
 * the fading, so a disabled node must keep ticking until its speed has died down and IsRunning is
 * cleared there.
 */
#include "game/behaviours/EnemyBehaviourWavedHeight.h"

#include <cmath>

#include "engine/math/VectorMath.h"
#include "game/behaviours/SwitchFade.h"

void EnemyBehaviourWavedHeight::Describe(TypeBuilder<EnemyBehaviourWavedHeight>& t) {
    t.Field("minHeight", &EnemyBehaviourWavedHeight::minHeight)
        .Field("maxHeight", &EnemyBehaviourWavedHeight::maxHeight)
        .Field("referenceTransform", &EnemyBehaviourWavedHeight::referenceTransform)
        .Field("positionLerpSpeed", &EnemyBehaviourWavedHeight::positionLerpSpeed)
        .Field("switchFadeSpeed", &EnemyBehaviourWavedHeight::switchFadeSpeed)
        .Field("minFadeSpeed", &EnemyBehaviourWavedHeight::minFadeSpeed)
        .Field("floatLerpSpeed", &EnemyBehaviourWavedHeight::floatLerpSpeed);
}

void EnemyBehaviourWavedHeight::Awake() {
    EnemyBehaviour::Awake();
    // The fade overwrites positionLerpSpeed, down to 0 after a stop, so the configured speed is
    // kept here as the target of later fade-ins.
    _initSpeed = positionLerpSpeed;
    _targetLerpSpeed = positionLerpSpeed;
    _initTime = Time::time;
}

void EnemyBehaviourWavedHeight::BehaviourUpdate() {
    EnemyBehaviour::BehaviourUpdate();
    const float dt = Time::deltaTime;
    if (_isSwitchingState) {
        const auto result = SwitchFade::Step(positionLerpSpeed, _targetLerpSpeed, switchFadeSpeed, minFadeSpeed, dt,
                                             SwitchFade::Compare::Signed);
        if (result == SwitchFade::Result::FadedOut) {
            IsRunning = false;
            _isSwitchingState = false;
            // The tick that ends the fade-out leaves the enemy where it is.
            return;
        }
        if (result == SwitchFade::Result::FadedIn) _isSwitchingState = false;
    }

    Transform& self = GetTransform();
    const Vector3 position = self.GetPosition();
    if (Transform* reference = referenceTransform.Get()) {
        const Vector3 base = reference->GetPosition();
        _minPos = base + Vector3(0.0f, minHeight, 0.0f);
        _maxPos = base + Vector3(0.0f, maxHeight, 0.0f);
    } else {
        // Without a reference the two heights are absolute world heights, and x and z stay the
        // enemy's own, so the motion is purely vertical.
        _minPos = Vector3(position.x, minHeight, position.z);
        _maxPos = Vector3(position.x, maxHeight, position.z);
    }
    // The hover starts half-way.
    const float w = Mathf::Clamp01((std::sin((Time::time - _initTime) * floatLerpSpeed) + 1.0f) * 0.5f);
    // With heights 1 and 3 above a base at 0, a sine of 0 gives w = 0.5 and height 2; a sine of 1
    // gives height 3.
    _targetPos = _minPos + (_maxPos - _minPos) * w;
    // At speed 2 and a 0.02 s tick the enemy covers 4% of the remaining way; the clamp stops a
    // long frame from overshooting.
    self.SetPosition(engine::Lerp(position, _targetPos, Mathf::Clamp01(positionLerpSpeed * dt)));
}

void EnemyBehaviourWavedHeight::EnableBehaviour() {
    IsRunning = true;
    _targetLerpSpeed = _initSpeed;
    _isSwitchingState = true;
    // Restarting the clock puts the sine back at 0, the middle of the range.
    _initTime = Time::time;
}

void EnemyBehaviourWavedHeight::DisableBehaviour() {
    _targetLerpSpeed = 0.0f;
    _isSwitchingState = true;
}

// Stops without a fade and leaves positionLerpSpeed as it stands, so the next enable eases on from
// that value.
void EnemyBehaviourWavedHeight::ForceDisableBehaviour() {
    _isSwitchingState = false;
    IsRunning = false;
}
