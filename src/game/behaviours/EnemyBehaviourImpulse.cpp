/*
 * Turns the enemy about an up axis at a speed that fades toward zero. EnableBehaviour loads the
 * full speed and raises the fade flag; each BehaviourUpdate then steps the fade and turns by what
 * is left, until the fade reports its end and IsRunning drops. The pivot is the position stored in
 * OnEnable, the player captured at enable, or the object itself.
 */
#include "game/behaviours/EnemyBehaviourImpulse.h"

#include "engine/math/VectorMath.h"
#include "game/behaviours/SwitchFade.h"
#include "game/framework/GameManager.h"

void EnemyBehaviourImpulse::Describe(TypeBuilder<EnemyBehaviourImpulse>& t) {
    t.Field("target", &EnemyBehaviourImpulse::target)
        .Field("type", &EnemyBehaviourImpulse::type)
        .Field("impulseSpeed", &EnemyBehaviourImpulse::impulseSpeed)
        .Field("switchFadeSpeed", &EnemyBehaviourImpulse::switchFadeSpeed)
        .Field("minFadeSpeed", &EnemyBehaviourImpulse::minFadeSpeed)
        .Field("randomizeImpulseDirection", &EnemyBehaviourImpulse::randomizeImpulseDirection);
}

void EnemyBehaviourImpulse::OnEnable() { _spawnPoint = GetTransform().GetPosition(); }

void EnemyBehaviourImpulse::OnDisable() { Reset(); }

void EnemyBehaviourImpulse::BehaviourUpdate() {
    EnemyBehaviour::BehaviourUpdate();
    const float dt = Time::deltaTime;
    if (_isSwitchingState) {
        // The fade steps before the turn, so the frame that ends it turns nothing. The speed may
        // be negative, hence the comparison by magnitude.
        const auto result = SwitchFade::Step(_impulseSpeed, _targetImpulseSpeed, switchFadeSpeed, minFadeSpeed, dt,
                                             SwitchFade::Compare::Magnitude, false);
        if (result == SwitchFade::Result::FadedOut) {
            IsRunning = false;
            _isSwitchingState = false;
            return;
        }
    }

    if (type == ETYPE::ROTATION) {
        // Degrees for this frame: a speed of 90 with a dt of 0.02 turns 1.8 degrees.
        const float angle = _impulseSpeed * dt;
        const Vector3 up(0.0f, 1.0f, 0.0f);
        switch (target) {
            case ETARGET::CORE:
                GetTransform().RotateAround(_spawnPoint, up, angle);
                break;
            case ETARGET::NEAREST_PLAYER:
            case ETARGET::RANDOM_PLAYER:
                // Without a player nothing turns, but the fade still runs, so the node ends as
                // usual.
                if (Transform* look = _lookTarget.Get()) GetTransform().RotateAround(look->GetPosition(), up, angle);
                break;
            case ETARGET::SELF:
                GetTransform().Rotate(up, angle, engine::Space::Self);
                break;
        }
    }
    // The impulse only turns while it fades out.
    if (!_isSwitchingState) DisableBehaviour();
}

void EnemyBehaviourImpulse::Reset() {
    EnemyBehaviour::Reset();
    _impulseSpeed = impulseSpeed;
}

void EnemyBehaviourImpulse::EnableBehaviour() {
    IsRunning = true;
    _targetImpulseSpeed = 0.0f;
    _isSwitchingState = true;
    _impulseSpeed = impulseSpeed;
    // The direction is drawn once per enable and holds for the whole fade.
    if (randomizeImpulseDirection && Random::value() < 0.5f) _impulseSpeed = -_impulseSpeed;
    if (target == ETARGET::NEAREST_PLAYER || target == ETARGET::RANDOM_PLAYER) {
        GameManager* gm = GameManager::Instance();
        Player* player = gm ? gm->player.Get() : nullptr;
        _lookTarget = player ? &player->GetTransform() : nullptr;
    }
}

// Only asks for the fade: IsRunning stays true until BehaviourUpdate sees it finish.
void EnemyBehaviourImpulse::DisableBehaviour() {
    _targetImpulseSpeed = 0.0f;
    _isSwitchingState = true;
}

void EnemyBehaviourImpulse::ForceDisableBehaviour() {
    _targetImpulseSpeed = 0.0f;
    _isSwitchingState = false;
    IsRunning = false;
}
