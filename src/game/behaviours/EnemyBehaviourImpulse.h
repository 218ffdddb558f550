#pragma once
// One decaying turn of the enemy about a point, the player or itself: enabling gives it its full speed, which
// then fades out.
#include "game/behaviours/EnemyBehaviour.h"

class EnemyBehaviourImpulse : public EnemyBehaviour {
    NAURO_TYPE(EnemyBehaviourImpulse, EnemyBehaviour)
public:
    enum class ETARGET { CORE = 0, NEAREST_PLAYER = 1, SELF = 2, RANDOM_PLAYER = 3 };
    // Only ROTATION moves anything.
    enum class ETYPE { ROTATION = 0, POSITION = 1 };

    ETARGET target = ETARGET::CORE;
    ETYPE type = ETYPE::ROTATION;
    // Starting turn speed, degrees per second.
    float impulseSpeed = 0.0f;
    float switchFadeSpeed = 1.2f;
    float minFadeSpeed = 0.05f;
    bool randomizeImpulseDirection = false;

    static void Describe(TypeBuilder<EnemyBehaviourImpulse>& t);

    void BehaviourUpdate() override;
    void Reset() override;
    void EnableBehaviour() override;
    void DisableBehaviour() override;
    void ForceDisableBehaviour() override;
    void SetCustomData(const Vector3&) override {}

    // The faded, signed turn speed.
    float CurrentImpulseSpeed() const { return _impulseSpeed; }
    bool IsSwitchingState() const { return _isSwitchingState; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _isSwitchingState = false;
    float _impulseSpeed = 0.0f;
    float _targetImpulseSpeed = 0.0f;
    Vector3 _spawnPoint{0.0f};
    Ref<Transform> _lookTarget;
};
