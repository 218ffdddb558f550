#pragma once
// Turns the enemy, one of its parts or the aim target of its rig toward a point or the player, with optional
// per-axis angle limits, a turn re-applied over the animation, and a rig aim weight that eases in and out.
#include "game/behaviours/EnemyBehaviour.h"

namespace engine {
class MultiAimConstraint;
class TwistChainConstraint;
} // namespace engine

class EnemyBehaviourLookAt : public EnemyBehaviour {
    NAURO_TYPE(EnemyBehaviourLookAt, EnemyBehaviour)
public:
    enum class ETARGET { CORE = 0, NEAREST_PLAYER = 1, CUSTOM_POSITION = 2, RANDOM_PLAYER = 3, CUSTOM_PLAYER = 4 };

    ETARGET target = ETARGET::NEAREST_PLAYER;
    // Blend rate of the turn, per second.
    float lookAtSpeed = 100.0f;
    // Re-apply the turn in the late step, over the animation.
    bool useLateUpdate = false;
    // The look point takes the turned object's height.
    bool forceTransformUp = false;
    bool invertLookAtDirection = false;
    // A second object turned toward the look target.
    Ref<Transform> applyLookAtRotationTransform;
    float applyLookAtRotationForwardOffset = 0.2f;
    float applyLookAtRotationMinDistanceFromTarget = 1.0f;
    // The turned object; the node's own object when unset.
    Ref<Transform> childTransform;
    // Per-axis limits of the turned part's local angles, degrees; 0 leaves an axis free.
    Vector3 localEulerAngleLimit{0.0f};
    // A rotation applied after the look rotation.
    Vector3 localEulerAngleOffset{0.0f};
    Vector3 customPosition{0.0f};
    // When set, this aim target is moved instead of anything being turned.
    Ref<Transform> multiAimConstraintAimTarget;
    // Leave the rig constraint's weight alone.
    bool updateOnlyMultiAimTargetPosition = false;
    Ref<Transform> twistChainTransform;
    float multiAimWeightLookAtSpeed = 1.0f;
    float multiAimWeightReturnMultiplier = 1.0f;
    // Another look-at node whose look target is taken at enable.
    Ref<EnemyBehaviourLookAt> copyLookAtBehaviourTarget;
    bool debugUpdateCustomPositionEveryFrame = false;

    static void Describe(TypeBuilder<EnemyBehaviourLookAt>& t);

    void BehaviourUpdate() override;
    void EnableBehaviour() override;
    void DisableBehaviour() override;
    void SetCustomData(const Vector3& pos) override { _customPosition = pos; }

    void SetCustomPlayer(Transform* player) { _lookTarget = player; }
    Transform* LookTarget() const { return _lookTarget.Get(); }
    const Vector3& LookAtPosition() const { return _lookAtPos; }
    engine::MultiAimConstraint* GetMultiAimConstraint() const { return _multiAimConstraint.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    void ClampLocalAngles();

    Vector3 _spawnPoint{0.0f};
    Vector3 _customPosition{0.0f};
    Vector3 _lookAtPos{0.0f};
    Ref<Transform> _lookTarget;
    Ref<Transform> _selfTransform;
    Ref<engine::MultiAimConstraint> _multiAimConstraint;
    Ref<engine::TwistChainConstraint> _twistChainConstraint;
    float _lastMultiAimConstraintWeight = 0.0f;
    float _lastIsRunningMultiAimWeight = 0.0f;
    float _multiAimSmoothStepTime = 0.0f;
    Quaternion _lateUpdateRotation = engine::QuaternionIdentity;
    bool _hasLateUpdateRotation = false;
};
