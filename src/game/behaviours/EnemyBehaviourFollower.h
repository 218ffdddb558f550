#pragma once
// Keeps the enemy (or one of its parts) at a distance from a point or the player without turning it, easing its
// speed in when enabled and out when disabled.
#include "game/behaviours/EnemyBehaviour.h"

class EnemyBehaviourFollower : public EnemyBehaviour {
    NAURO_TYPE(EnemyBehaviourFollower, EnemyBehaviour)
public:
    enum class ETARGET { CORE = 0, NEAREST_PLAYER = 1, RANDOM_PLAYER = 2, CUSTOM_PLAYER = 3, CUSTOM_POSITION = 4 };

    // Raised at the end of every enable.
    Event<> EventFollowStarted;

    ETARGET target = ETARGET::CORE;
    // Share per second of the remaining way covered; the value the switch fade eases.
    float positionLerpSpeed = 0.0f;
    float targetDistance = 0.0f;
    // CORE only: keep the distance on the far side of the point.
    bool invertFollowDirection = false;
    // The object moved; the node's own object when unset.
    Ref<Transform> childTransform;
    float switchFadeSpeed = 1.2f;
    float minFadeSpeed = 0.05f;
    // Keep the moved object's height instead of the target's.
    bool ignoreTargetY = true;
    Vector3 customPosition{0.0f};

    static void Describe(TypeBuilder<EnemyBehaviourFollower>& t);

    void BehaviourUpdate() override;
    void Reset() override;
    void EnableBehaviour() override;
    void DisableBehaviour() override;
    void ForceDisableBehaviour() override;
    void SetCustomData(const Vector3& pos) override { _customPosition = pos; }

    void SetTargetDistance(float distance) { targetDistance = distance; }
    // The followed player (scene scripts also switch `target` to CUSTOM_PLAYER).
    void SetCustomPlayer(Transform* player) { _lookTarget = player; }
    void SetCustomPosition(const Vector3& pos) { _customPosition = pos; }

    Transform* LookTarget() const { return _lookTarget.Get(); }
    const Vector3& SpawnPoint() const { return _spawnPoint; }
    bool IsSwitchingState() const { return _isSwitchingState; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Transform* MovedTransform();

    Vector3 _spawnPoint{0.0f};
    float _targetPositionLerpSpeed = 0.0f;
    bool _isSwitchingState = false;
    float _initSpeed = 0.0f;
    Ref<Transform> _lookTarget;
    Vector3 _customPosition{0.0f};
    Ref<Transform> _targetTransform;
};
