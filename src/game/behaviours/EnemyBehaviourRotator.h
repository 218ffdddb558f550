#pragma once
// Orbits the enemy about a point or the player, or spins it in place, easing its turn speed in and out.
#include "game/behaviours/EnemyBehaviour.h"

class EnemyBehaviourRotator : public EnemyBehaviour {
    NAURO_TYPE(EnemyBehaviourRotator, EnemyBehaviour)
public:
    enum class ETARGET { CORE = 0, NEAREST_PLAYER = 1, SELF = 2, CUSTOM_POSITION = 3, RANDOM_PLAYER = 4 };

    ETARGET target = ETARGET::CORE;
    bool randomizeDirection = false;
    bool invertDirectionOnEnable = false;
    // Degrees per second (per second per unit of radius when orbiting without a fixed orbital speed); the value
    // the switch fade eases.
    float rotationSpeed = 0.0f;
    float switchFadeSpeed = 1.2f;
    float minFadeSpeed = 0.05f;
    // Orbit at rotationSpeed degrees per second whatever the radius.
    bool fixOrbitalSpeed = false;
    // SELF spins by setting world angles.
    bool ignoreParent = false;
    Vector3 customPosition{0.0f};
    bool startWithFullSpeed = false;

    static void Describe(TypeBuilder<EnemyBehaviourRotator>& t);

    void BehaviourUpdate() override;
    void Reset() override;
    void EnableBehaviour() override;
    void DisableBehaviour() override;
    void ForceDisableBehaviour() override;
    void SetCustomData(const Vector3& pos) override { _customPosition = pos; }

    void SetDirection(bool reverse) { _reverseDirection = reverse; }
    void SetRotationSpeed(float speed) { rotationSpeed = speed; }

    bool ReverseDirection() const { return _reverseDirection; }
    bool IsSwitchingState() const { return _isSwitchingState; }
    const Vector3& SpawnPoint() const { return _spawnPoint; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector3 _spawnPoint{0.0f};
    bool _reverseDirection = false;
    float _initRotationSpeed = 0.0f;
    float _targetRotationSpeed = 0.0f;
    bool _isSwitchingState = false;
    Vector3 _customPosition{0.0f};
    float _rotationSpeedMultiplier = 1.0f;
    Ref<Transform> _lookTarget;
    Vector3 _initRotation{0.0f};
};
