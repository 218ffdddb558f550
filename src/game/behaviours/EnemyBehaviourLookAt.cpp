/*
 * Turns an object toward a look point, or moves a rig's aim target there. Awake resolves the
 * objects and constraints, and EnableBehaviour captures the transform to follow. Each
 * BehaviourUpdate then picks the point by target mode and blends toward it. LateUpdate writes the
 * turn again and eases the rig weight; it has to go on after IsRunning drops, because the weight
 * fades out there before the component switches itself off.
 */
#include "game/behaviours/EnemyBehaviourLookAt.h"

#include <cmath>
#include <string>

#include "engine/anim/RigConstraints.h"
#include "engine/math/VectorMath.h"
#include "game/framework/GameManager.h"

void EnemyBehaviourLookAt::Describe(TypeBuilder<EnemyBehaviourLookAt>& t) {
    t.Field("target", &EnemyBehaviourLookAt::target)
        .Field("lookAtSpeed", &EnemyBehaviourLookAt::lookAtSpeed)
        .Field("useLateUpdate", &EnemyBehaviourLookAt::useLateUpdate)
        .Field("forceTransformUp", &EnemyBehaviourLookAt::forceTransformUp)
        .Field("invertLookAtDirection", &EnemyBehaviourLookAt::invertLookAtDirection)
        .Field("applyLookAtRotationTransform", &EnemyBehaviourLookAt::applyLookAtRotationTransform)
        .Field("applyLookAtRotationForwardOffset", &EnemyBehaviourLookAt::applyLookAtRotationForwardOffset)
        .Field("applyLookAtRotationMinDistanceFromTarget",
               &EnemyBehaviourLookAt::applyLookAtRotationMinDistanceFromTarget)
        .Field("childTransform", &EnemyBehaviourLookAt::childTransform)
        .Field("localEulerAngleLimit", &EnemyBehaviourLookAt::localEulerAngleLimit)
        .Field("localEulerAngleOffset", &EnemyBehaviourLookAt::localEulerAngleOffset)
        .Field("customPosition", &EnemyBehaviourLookAt::customPosition)
        .Field("multiAimConstraintAimTarget", &EnemyBehaviourLookAt::multiAimConstraintAimTarget)
        .Field("updateOnlyMultiAimTargetPosition", &EnemyBehaviourLookAt::updateOnlyMultiAimTargetPosition)
        .Field("twistChainTransform", &EnemyBehaviourLookAt::twistChainTransform)
        .Field("multiAimWeightLookAtSpeed", &EnemyBehaviourLookAt::multiAimWeightLookAtSpeed)
        .Field("multiAimWeightReturnMultiplier", &EnemyBehaviourLookAt::multiAimWeightReturnMultiplier)
        .Field("copyLookAtBehaviourTarget", &EnemyBehaviourLookAt::copyLookAtBehaviourTarget)
        .Field("debugUpdateCustomPositionEveryFrame", &EnemyBehaviourLookAt::debugUpdateCustomPositionEveryFrame);
}

void EnemyBehaviourLookAt::Awake() {
    EnemyBehaviour::Awake();
    _selfTransform = childTransform ? childTransform.Get() : &GetTransform();
    // The aim constraint is searched from the aim target up through its parents, while the twist
    // constraint must sit on the given object itself.
    if (Transform* aim = multiAimConstraintAimTarget.Get())
        _multiAimConstraint = aim->GetGameObject().GetComponentInParent<engine::MultiAimConstraint>();
    if (Transform* twist = twistChainTransform.Get())
        _twistChainConstraint = twist->GetGameObject().GetComponent<engine::TwistChainConstraint>();
    // The content value is only the starting point; SetCustomData later replaces the working copy
    // and leaves the field alone.
    if (target == ETARGET::CUSTOM_POSITION) _customPosition = customPosition;
}

void EnemyBehaviourLookAt::OnEnable() {
    if (IsRunning) EnableBehaviour();
    // Taken at each enabling, so CORE looks at where the object stood when it was last enabled.
    _spawnPoint = GetTransform().GetPosition();
}

void EnemyBehaviourLookAt::EnableBehaviour() {
    EnemyBehaviour::EnableBehaviour();
    SetEnabled(true);
    // A snapshot: later changes of the other node's target are not followed, and if it has none at
    // this moment, none is taken. It goes before the player lookup but does not change how the
    // target mode picks its point.
    if (EnemyBehaviourLookAt* copy = copyLookAtBehaviourTarget.Get()) {
        _lookTarget = copy->LookTarget();
    } else if (target == ETARGET::NEAREST_PLAYER || target == ETARGET::RANDOM_PLAYER) {
        GameManager* gm = GameManager::Instance();
        Player* player = gm ? gm->player.Get() : nullptr;
        _lookTarget = player ? &player->GetTransform() : nullptr;
    }
    // Restarts the weight's ease-in from its beginning.
    _multiAimSmoothStepTime = 0.0f;
}

void EnemyBehaviourLookAt::DisableBehaviour() {
    EnemyBehaviour::DisableBehaviour();
    // The same clock times the ease-out, so it must start again from zero here.
    _multiAimSmoothStepTime = 0.0f;
    // This also drops a transform given through SetCustomPlayer, which has to be given again for
    // the next run.
    _lookTarget = nullptr;
}

void EnemyBehaviourLookAt::BehaviourUpdate() {
    EnemyBehaviour::BehaviourUpdate();
    // Guards against a number from content beyond the last mode, for which the switch below has no
    // case.
    if (static_cast<int>(target) > static_cast<int>(ETARGET::CUSTOM_PLAYER)) {
        PrintBehaviourLog("EnemyBehaviourLookAt target not defined! " + std::to_string(static_cast<int>(target)), true);
        return;
    }
    Transform* self = _selfTransform.Get();
    if (!self) return;

    switch (target) {
        case ETARGET::CORE:
            _lookAtPos = _spawnPoint;
            break;
        case ETARGET::CUSTOM_POSITION:
            if (debugUpdateCustomPositionEveryFrame) _customPosition = customPosition;
            _lookAtPos = _customPosition;
            // Kept as the game has it: the origin stands for "no point" and the forward direction is taken as one.
            if (_lookAtPos == Vector3(0.0f)) _lookAtPos = self->GetForward();
            break;
        case ETARGET::NEAREST_PLAYER:
        case ETARGET::RANDOM_PLAYER:
            // When the target is gone the last point is kept, so the turn goes on toward where it
            // was last seen.
            if (Transform* look = _lookTarget.Get()) _lookAtPos = look->GetPosition();
            break;
        case ETARGET::CUSTOM_PLAYER:
            if (Transform* look = _lookTarget.Get()) {
                _lookAtPos = look->GetPosition();
            } else {
                GameManager* gm = GameManager::Instance();
                Player* player = gm ? gm->player.Get() : nullptr;
                // With no custom player given, the game's player is adopted. Its position is first
                // read on the next update; this one still uses the previous point.
                _lookTarget = player ? &player->GetTransform() : nullptr;
            }
            break;
    }
    const Vector3 selfPosition = self->GetPosition();
    // Levels the point itself, so the direction has no vertical part and an aim target moved below
    // is levelled too.
    if (forceTransformUp) _lookAtPos.y = selfPosition.y;
    const Vector3 direction = invertLookAtDirection ? selfPosition - _lookAtPos : _lookAtPos - selfPosition;

    // The frame time already carries the time scale; it is applied once more, as the game does.
    const float blend = Mathf::Clamp01(Time::deltaTime * Time::timeScale * lookAtSpeed);
    // The aim target goes to the look point itself, so the inverted direction, the angle offset
    // and the limits play no part in this mode.
    if (Transform* aim = multiAimConstraintAimTarget.Get()) {
        aim->SetPosition(engine::Lerp(aim->GetPosition(), _lookAtPos, blend));
        return;
    }
    // A zero direction gives no facing to turn to, so the rotation stays as it is.
    if (glm::length(direction) <= 0.0f) return;

    // The offset is multiplied on the right, so it turns about the axes of the look rotation and
    // not those of the world.
    const Quaternion look = engine::LookRotation(direction) * engine::Euler(localEulerAngleOffset);
    // The blend is the share of the remaining turn made this frame. At a frame time of 0.016 and
    // time scale 1, a lookAtSpeed of 5 gives 0.08, while the default 100 gives 1.6, clamped to 1,
    // and faces the point at once.
    const Quaternion turned = engine::Lerp(self->GetRotation(), look, blend);
    self->SetRotation(turned);
    if (useLateUpdate) {
        _lateUpdateRotation = turned;
        _hasLateUpdateRotation = true;
    }

    // The second object aims at a point ahead of the target, along the target's own forward. When
    // the target is too near or absent, it copies the rotation of the node's object instead,
    // without blending.
    if (Transform* second = applyLookAtRotationTransform.Get()) {
        Transform* look2 = _lookTarget.Get();
        if (look2 &&
            engine::Distance(second->GetPosition(), look2->GetPosition()) > applyLookAtRotationMinDistanceFromTarget) {
            const Vector3 point = look2->GetPosition() + look2->GetForward() * applyLookAtRotationForwardOffset;
            second->SetRotation(
                engine::Lerp(second->GetRotation(), engine::LookRotation(point - second->GetPosition()), blend));
        } else {
            second->SetRotation(GetTransform().GetRotation());
        }
    }

    // Limits apply only to a separate child part; the node's own object is not clamped.
    if (localEulerAngleLimit != Vector3(0.0f) && childTransform) ClampLocalAngles();
}

void EnemyBehaviourLookAt::ClampLocalAngles() {
    Transform* self = _selfTransform.Get();
    Vector3 angles = self->GetLocalEulerAngles();
    bool changed = false;
    for (int axis = 0; axis < 3; ++axis) {
        const float limit = std::fabs(localEulerAngleLimit[axis]);
        if (limit == 0.0f) continue;
        // Brings the angle into the range -180 to 180 so it can be held against a symmetric limit.
        // With a limit of 30, a reading of 350 becomes -10 and passes, while 200 becomes -160 and
        // is set to -30.
        const float a = angles[axis] > 180.0f ? angles[axis] - 360.0f : angles[axis];
        if (a < -limit || a > limit) {
            angles[axis] = limit * Mathf::Sign(a);
            changed = true;
        }
    }
    // Within the limits the rotation is not rewritten, which spares it a round trip through Euler
    // angles.
    if (changed) self->SetLocalEulerAngles(angles);
}

void EnemyBehaviourLookAt::LateUpdate() {
    if (useLateUpdate && _hasLateUpdateRotation)
        if (Transform* self = _selfTransform.Get()) self->SetRotation(_lateUpdateRotation);

    engine::MultiAimConstraint* aim = _multiAimConstraint.Get();
    // Leaving here also skips the switch-off below, so in this mode the component stays enabled
    // after the node is disabled.
    if (!aim || updateOnlyMultiAimTargetPosition) return;
    aim->SetWeight(_lastMultiAimConstraintWeight);
    _multiAimSmoothStepTime += Time::deltaTime * Time::timeScale * multiAimWeightLookAtSpeed;
    float weight = 0.0f;
    if (IsRunning) {
        weight = Mathf::SmoothStep(0.0f, 1.0f, _multiAimSmoothStepTime);
        // Remembered so that the ease-out starts from the weight really reached: a node disabled
        // at 0.4 falls from 0.4 and does not jump to 1 first.
        _lastIsRunningMultiAimWeight = weight;
    } else {
        // The multiplier scales only the way back; at 2 the weight returns to zero in half the
        // time.
        weight = Mathf::SmoothStep(_lastIsRunningMultiAimWeight, 0.0f,
                                   _multiAimSmoothStepTime * multiAimWeightReturnMultiplier);
    }
    // Tests the weight of the previous frame. Switching off any earlier would stop LateUpdate and
    // leave the rig partly aimed.
    if (!IsRunning && _lastMultiAimConstraintWeight < 0.001f) {
        weight = 0.0f;
        _lastMultiAimConstraintWeight = 0.0f;
        aim->SetWeight(0.0f);
        SetEnabled(false);
    } else {
        aim->SetWeight(weight);
    }
    // The twist chain follows the same weight, so both constraints come in and go out together.
    if (auto* twist = _twistChainConstraint.Get()) twist->SetWeight(weight);
    _lastMultiAimConstraintWeight = weight;
}
