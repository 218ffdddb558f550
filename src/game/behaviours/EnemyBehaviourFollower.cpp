/*
 * Moves a transform each tick towards a goal that lies targetDistance from a chosen point, on the
 * line between the two, and then restores its facing. Enabling and disabling mainly set a target
 * speed; the update eases positionLerpSpeed towards it with SwitchFade and clears IsRunning once
 * the fade-out ends. Awake must run before the first enable, because it records the configured
 * speed that every enable goes back to. The spawn point taken in OnEnable serves both as the CORE
 * target and as the place Reset returns to.
 */
#include "game/behaviours/EnemyBehaviourFollower.h"

#include <string>

#include "engine/math/VectorMath.h"
#include "game/behaviours/SwitchFade.h"
#include "game/framework/GameManager.h"

void EnemyBehaviourFollower::Describe(TypeBuilder<EnemyBehaviourFollower>& t) {
    t.Field("target", &EnemyBehaviourFollower::target)
        .Field("positionLerpSpeed", &EnemyBehaviourFollower::positionLerpSpeed)
        .Field("targetDistance", &EnemyBehaviourFollower::targetDistance)
        .Field("invertFollowDirection", &EnemyBehaviourFollower::invertFollowDirection)
        .Field("childTransform", &EnemyBehaviourFollower::childTransform)
        .Field("switchFadeSpeed", &EnemyBehaviourFollower::switchFadeSpeed)
        .Field("minFadeSpeed", &EnemyBehaviourFollower::minFadeSpeed)
        .Field("ignoreTargetY", &EnemyBehaviourFollower::ignoreTargetY)
        .Field("customPosition", &EnemyBehaviourFollower::customPosition);
    t.Method("SetTargetDistance", &EnemyBehaviourFollower::SetTargetDistance)
        .Method("SetCustomPosition", &EnemyBehaviourFollower::SetCustomPosition);
}

void EnemyBehaviourFollower::Awake() {
    EnemyBehaviour::Awake();
    // The fade changes positionLerpSpeed itself, so the configured value has to be kept
    // separately.
    _initSpeed = positionLerpSpeed;
    // A node configured running has never been enabled; it moves what an enable would have chosen.
    _targetPositionLerpSpeed = positionLerpSpeed;
    _targetTransform = MovedTransform();
    if (target == ETARGET::CUSTOM_POSITION) _customPosition = customPosition;
}

void EnemyBehaviourFollower::OnEnable() { _spawnPoint = GetTransform().GetPosition(); }

void EnemyBehaviourFollower::OnDisable() { Reset(); }

Transform* EnemyBehaviourFollower::MovedTransform() {
    if (Transform* child = childTransform.Get()) return child;
    return &GetTransform();
}

void EnemyBehaviourFollower::BehaviourUpdate() {
    EnemyBehaviour::BehaviourUpdate();
    const float dt = Time::deltaTime;
    if (_isSwitchingState) {
        const auto result = SwitchFade::Step(positionLerpSpeed, _targetPositionLerpSpeed, switchFadeSpeed, minFadeSpeed,
                                             dt, SwitchFade::Compare::Signed);
        // A finished fade-out ends the node before it moves this tick; until then it keeps
        // following at the falling speed.
        if (result == SwitchFade::Result::FadedOut) {
            IsRunning = false;
            _isSwitchingState = false;
            return;
        }
        if (result == SwitchFade::Result::FadedIn) _isSwitchingState = false;
    }

    Transform* moved = _targetTransform.Get();
    if (!moved) return;
    const Vector3 position = moved->GetPosition();
    Vector3 point{0.0f};
    switch (target) {
        case ETARGET::CORE:
            point = _spawnPoint;
            if (ignoreTargetY) point.y = position.y;
            break;
        // Both cases follow the player stored by EnableBehaviour, and the node stays still while
        // there is none.
        case ETARGET::NEAREST_PLAYER:
        case ETARGET::RANDOM_PLAYER: {
            Transform* look = _lookTarget.Get();
            if (!look) return;
            point = look->GetPosition();
            // The node's own height, not the moved part's.
            if (ignoreTargetY) point.y = GetTransform().GetPosition().y;
            break;
        }
        case ETARGET::CUSTOM_PLAYER: {
            Transform* look = _lookTarget.Get();
            if (!look) return;
            point = look->GetPosition();
            if (ignoreTargetY) point.y = position.y;
            break;
        }
        case ETARGET::CUSTOM_POSITION:
            point = _customPosition;
            if (ignoreTargetY) point.y = position.y;
            break;
        default:
            PrintBehaviourLog("Behavior: " + std::string(GetType().name) +
                                  " ETARGET not defined!: " + std::to_string(static_cast<int>(target)),
                              true);
            return;
    }

    const Vector3 forward = moved->GetForward();
    // The turn only serves to get the unit direction to the point; the saved forward is put back
    // after the move.
    moved->LookAt(point);
    const Vector3 direction = moved->GetForward();
    const float side = target == ETARGET::CORE && invertFollowDirection ? -1.0f : 1.0f;
    // From the origin towards a point at z = 10 with distance 3, the goal is z = 7, or z = 13 when
    // inverted.
    const Vector3 goal = point - direction * targetDistance * side;
    // Speed 2 with a 0.1 s tick covers 20% of the remaining way. The clamp keeps a long tick from
    // overshooting the goal.
    moved->SetPosition(engine::Lerp(position, goal, Mathf::Clamp01(positionLerpSpeed * dt)));
    moved->SetForward(forward);
}

void EnemyBehaviourFollower::Reset() {
    EnemyBehaviour::Reset();
    GetTransform().SetPosition(_spawnPoint);
}

void EnemyBehaviourFollower::EnableBehaviour() {
    IsRunning = true;
    // Awake sets both speeds equal, so a first enable starts at full speed; the fade-in is for an
    // enable that follows a disable.
    if (_targetPositionLerpSpeed != _initSpeed) _isSwitchingState = true;
    _targetPositionLerpSpeed = _initSpeed;
    _targetTransform = MovedTransform();
    // CUSTOM_PLAYER is left out so that the transform given to SetCustomPlayer survives the
    // enable.
    if (target == ETARGET::NEAREST_PLAYER || target == ETARGET::RANDOM_PLAYER) {
        GameManager* gm = GameManager::Instance();
        Player* player = gm ? gm->player.Get() : nullptr;
        _lookTarget = player ? &player->GetTransform() : nullptr;
    }
    if (EventFollowStarted.HasListeners()) EventFollowStarted.Raise();
}

void EnemyBehaviourFollower::DisableBehaviour() {
    // IsRunning stays set here, since the update still has to run the fade-out and clears the flag
    // at its end.
    _targetPositionLerpSpeed = 0.0f;
    _isSwitchingState = true;
}

// Stops at once, without a fade. The zero target speed still makes the next enable enter the
// switching state.
void EnemyBehaviourFollower::ForceDisableBehaviour() {
    _targetPositionLerpSpeed = 0.0f;
    _isSwitchingState = false;
    IsRunning = false;
}
