/*
 * Turns the enemy about a vertical axis, either around a pivot or on the spot, with a speed that
 * eases between zero and its starting value. Enabling and disabling only choose the goal of that
 * fade; a tick that sees the fade reach zero is what ends a normal disable. Each tick steps the
 * fade, then finds the pivot, then moves the transform. The position stored on activation is both
 * the core pivot and the place a reset returns to.
 */
#include "game/behaviours/EnemyBehaviourRotator.h"

#include "engine/math/VectorMath.h"
#include "game/behaviours/SwitchFade.h"
#include "game/enemies/Enemy.h"
#include "game/framework/GameManager.h"

void EnemyBehaviourRotator::Describe(TypeBuilder<EnemyBehaviourRotator>& t) {
    t.Field("target", &EnemyBehaviourRotator::target)
        .Field("randomizeDirection", &EnemyBehaviourRotator::randomizeDirection)
        .Field("invertDirectionOnEnable", &EnemyBehaviourRotator::invertDirectionOnEnable)
        .Field("rotationSpeed", &EnemyBehaviourRotator::rotationSpeed)
        .Field("switchFadeSpeed", &EnemyBehaviourRotator::switchFadeSpeed)
        .Field("minFadeSpeed", &EnemyBehaviourRotator::minFadeSpeed)
        .Field("fixOrbitalSpeed", &EnemyBehaviourRotator::fixOrbitalSpeed)
        .Field("ignoreParent", &EnemyBehaviourRotator::ignoreParent)
        .Field("customPosition", &EnemyBehaviourRotator::customPosition)
        .Field("startWithFullSpeed", &EnemyBehaviourRotator::startWithFullSpeed);
    t.Method("SetDirection", &EnemyBehaviourRotator::SetDirection)
        .Method("SetRotationSpeed", &EnemyBehaviourRotator::SetRotationSpeed);
}

void EnemyBehaviourRotator::Awake() {
    EnemyBehaviour::Awake();
    // SetCustomData writes the same private copy, so a pivot given at run time replaces the
    // authored one and leaves the field alone.
    if (target == ETARGET::CUSTOM_POSITION) _customPosition = customPosition;
    if (randomizeDirection) _reverseDirection = Random::value() < 0.5f;
    // The fade overwrites rotationSpeed itself, so enabling and resetting need this untouched copy
    // as their goal.
    _initRotationSpeed = rotationSpeed;
    _initRotation = GetTransform().GetEulerAngles();
}

void EnemyBehaviourRotator::OnEnable() { _spawnPoint = GetTransform().GetPosition(); }

// Returning to the spawn point here keeps the next activation from recording some point along the
// orbit as the new centre.
void EnemyBehaviourRotator::OnDisable() { Reset(); }

void EnemyBehaviourRotator::BehaviourUpdate() {
    EnemyBehaviour::BehaviourUpdate();
    const float dt = Time::deltaTime;
    if (_isSwitchingState) {
        const auto result = SwitchFade::Step(rotationSpeed, _targetRotationSpeed, switchFadeSpeed, minFadeSpeed, dt,
                                             SwitchFade::Compare::Magnitude);
        // The node stops only now, and without turning in this tick.
        if (result == SwitchFade::Result::FadedOut) {
            IsRunning = false;
            _isSwitchingState = false;
            return;
        }
        if (result == SwitchFade::Result::FadedIn) _isSwitchingState = false;
    }

    const Enemy* enemy = GetEnemy();
    const float multiplier = enemy ? enemy->EnemySpeedMultiplier() : 1.0f;
    const float sign = _reverseDirection ? -1.0f : 1.0f;
    const Vector3 up(0.0f, 1.0f, 0.0f);
    Transform& self = GetTransform();

    Vector3 pivot{0.0f};
    switch (target) {
        case ETARGET::CORE:
            pivot = _spawnPoint;
            break;
        case ETARGET::CUSTOM_POSITION:
            pivot = _customPosition;
            break;
        case ETARGET::NEAREST_PLAYER:
        case ETARGET::RANDOM_PLAYER: {
            // Both player targets follow the transform found on enabling; if it is gone the enemy
            // holds still, though the fade above has already advanced.
            Transform* look = _lookTarget.Get();
            if (!look) return;
            pivot = look->GetPosition();
            break;
        }
        case ETARGET::SELF:
            if (ignoreParent) {
                // Writing world angles from a stored value drops whatever turn a parent has added
                // since the last tick.
                self.SetEulerAngles(_initRotation + Vector3(0.0f, rotationSpeed * dt, 0.0f));
                _initRotation = self.GetEulerAngles();
            } else {
                self.Rotate(up, dt * rotationSpeed * sign * multiplier, engine::Space::Self);
            }
            return;
        default:
            return;
    }
    // Without a fixed orbital speed the speed along the orbit is the same at every radius. An object standing on
    // its pivot has no orbit to follow (and no finite multiplier).
    if (!fixOrbitalSpeed) {
        // With rotationSpeed 90 and the pivot at the same height, radius 3 gives 30 degrees per
        // second and radius 6 gives 15, both about 1.57 units per second along the circle.
        const float radius = engine::Distance(self.GetPosition(), pivot);
        if (radius <= 1e-6f) return;
        _rotationSpeedMultiplier = 1.0f / radius;
    } else {
        _rotationSpeedMultiplier = 1.0f;
    }
    self.RotateAround(pivot, up, dt * rotationSpeed * _rotationSpeedMultiplier * sign * multiplier);
}

void EnemyBehaviourRotator::Reset() {
    EnemyBehaviour::Reset();
    GetTransform().SetPosition(_spawnPoint);
    _isSwitchingState = false;
    rotationSpeed = _initRotationSpeed;
}

void EnemyBehaviourRotator::EnableBehaviour() {
    const Enemy* enemy = GetEnemy();
    if (enemy && enemy->IsDead()) return;
    IsRunning = true;
    _targetRotationSpeed = _initRotationSpeed;
    _isSwitchingState = true;
    // Otherwise the fade starts from the current speed, which after a finished disable is where
    // the fade-out left it.
    if (startWithFullSpeed) rotationSpeed = _initRotationSpeed;
    if (target == ETARGET::NEAREST_PLAYER || target == ETARGET::RANDOM_PLAYER) {
        GameManager* gm = GameManager::Instance();
        Player* player = gm ? gm->player.Get() : nullptr;
        _lookTarget = player ? &player->GetTransform() : nullptr;
    }
    // The flip happens on the first enabling too, so that run already goes against the starting
    // direction.
    if (invertDirectionOnEnable) _reverseDirection = !_reverseDirection;
}

void EnemyBehaviourRotator::DisableBehaviour() {
    // IsRunning stays true so that ticks can carry the speed down.
    _targetRotationSpeed = 0.0f;
    _isSwitchingState = true;
}

void EnemyBehaviourRotator::ForceDisableBehaviour() {
    _targetRotationSpeed = 0.0f;
    _isSwitchingState = false;
    IsRunning = false;
}
