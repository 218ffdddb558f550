/*
 * Brings a spawning enemy to its starting place, either at once, by easing towards a goal point,
 * or by stepping a spline walker. Enabling after a reset captures the reference position and goal,
 * then schedules a start-up that settles the goal or spline and the facing. Updates do nothing
 * until that start-up has run once. Arrival switches the behaviour off and raises an event, and
 * Reset must come before the next enabling for the preparation to be repeated.
 */
#include "game/behaviours/EnemyBehaviourSpawnPath.h"

#include <string>

#include "engine/math/VectorMath.h"
#include "engine/net/Network.h"
#include "game/behaviours/BezierWalkerWithSpeedStepped.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyFormation.h"
#include "game/framework/GameManager.h"
#include "game/framework/SystemManager.h"

void EnemyBehaviourSpawnPath::Describe(TypeBuilder<EnemyBehaviourSpawnPath>& t) {
    t.Field("spawnType", &EnemyBehaviourSpawnPath::spawnType)
        .Field("lookType", &EnemyBehaviourSpawnPath::lookType)
        .Field("spawnTime", &EnemyBehaviourSpawnPath::spawnTime)
        .Field("referencePoint", &EnemyBehaviourSpawnPath::referencePoint)
        .Field("targetPosition", &EnemyBehaviourSpawnPath::targetPosition)
        .Field("invertRotation", &EnemyBehaviourSpawnPath::invertRotation)
        .Field("ignoreFormation", &EnemyBehaviourSpawnPath::ignoreFormation)
        .Field("randomizeAroundTargetPosition", &EnemyBehaviourSpawnPath::randomizeAroundTargetPosition)
        .Field("randomizeRadius", &EnemyBehaviourSpawnPath::randomizeRadius)
        .Field("speed", &EnemyBehaviourSpawnPath::speed)
        .Field("forceTransformUp", &EnemyBehaviourSpawnPath::forceTransformUp)
        .Field("useLocalCoords", &EnemyBehaviourSpawnPath::useLocalCoords);
    // BehaviourUpdate has no end test for a crawl, so a crawling enemy finishes only when this
    // method is called from elsewhere.
    t.Method("ReachedFinalSpawnPosition", &EnemyBehaviourSpawnPath::ReachedFinalSpawnPosition);
}

// The creation's own preparation (reference position, instant placement) is left to the activation, which here
// always follows it at once: done twice, a goal relative to the node's own object would be applied twice.
void EnemyBehaviourSpawnPath::Awake() {
    EnemyBehaviour::Awake();
    _currentTargetPosition = targetPosition;
    // StartUp copies this back into spawnType, so a spawnType changed after Awake lasts only until
    // the next start-up.
    _initSpawnType = spawnType;
}

void EnemyBehaviourSpawnPath::PlaceAtGoal() { GetTransform().SetPosition(_referencePosition + _currentTargetPosition); }

void EnemyBehaviourSpawnPath::OnEnable() {
    // Only the master client prepares the spawn. _resetData stays false from StartUp until Reset,
    // so a plain re-enable in between keeps the old goal and does not turn the enemy again.
    if (!engine::net::Network::IsMasterClient() || !_resetData) return;
    Transform* reference = referencePoint.Get();
    // Read once, before anything moves: with no reference point the enemy's own position is the
    // base, and reading it again after placement would add the offset twice.
    _referencePosition = (reference ? reference : &GetTransform())->GetPosition();
    _currentTargetPosition = targetPosition;
    // Tests _initSpawnType because spawnType is not restored until StartUp, which may be a frame
    // away.
    if (_initSpawnType == ESPAWN_TYPE::FLY_TO_PLACE && spawnTime == 0.0f) PlaceAtGoal();
    _reachedSpawnPosition = false;
    // Both start equal and only the current one advances, so their difference is the time spent in
    // updates.
    _reachingSpawnPositionInitTime = _reachingSpawnPositionCurrentTime = Time::time;
    if (invertRotation) {
        Vector3 angles = GetTransform().GetLocalEulerAngles();
        angles.y += 180.0f;
        GetTransform().SetLocalEulerAngles(angles);
    }

    // The first start-up waits a frame (the spawner may still be placing the enemy); later ones run at once.
    const int frames = _finishedEnable ? 0 : 1;
    // The callback may run a frame later, so it holds a Ref and tests it before use in case the
    // node has gone by then.
    Ref<EnemyBehaviourSpawnPath> self(this);
    auto startUp = [self] {
        if (self) self->StartUp();
    };
    if (SystemManager* system = SystemManager::Instance())
        system->NextFramesExecution(frames, startUp);
    else if (frames == 0)
        startUp();
    else
        StartRoutine(StartUpNextFrame());
}

Routine EnemyBehaviourSpawnPath::StartUpNextFrame() {
    co_await NextFrame();
    StartUp();
}

void EnemyBehaviourSpawnPath::StartUp() {
    spawnType = _initSpawnType;
    EnemyFormation* formation = GetComponentInParent<EnemyFormation>();
    if (formation && randomizeAroundTargetPosition) {
        // Each axis is drawn separately, so the goal falls in a cube, not a sphere: with radius 2
        // and a target height of 5, the height lies between 3 and 7. This branch takes precedence
        // over the formation's spline.
        _currentTargetPosition = targetPosition + Vector3(Random::Range(-randomizeRadius, randomizeRadius),
                                                          Random::Range(-randomizeRadius, randomizeRadius),
                                                          Random::Range(-randomizeRadius, randomizeRadius));
    } else if (formation && !ignoreFormation) {
        if (spawnType == ESPAWN_TYPE::CRAWL) {
            if (auto* walker = GetComponent<BezierWalkerWithSpeedStepped>()) {
                walker->spline = formation->GetBezierSplineOnFormation(GetEnemy());
                // A pooled enemy crawls its new path from the start, not from where its last one ended.
                walker->SetNormalizedT(0.0f);
                walker->SetMovingForward(true);
                _bezierWalkerStepped = walker;
            }
        } else if (static_cast<int>(spawnType) > static_cast<int>(ESPAWN_TYPE::CRAWL)) {
            PrintBehaviourLog("spawnType not registered! " + std::to_string(static_cast<int>(spawnType)), true);
        }
    }
    if (lookType == ELOOK_TYPE::LOOK_AT_NEAREST_PLAYER) {
        GameManager* gm = GameManager::Instance();
        // No distances are compared; this is simply the player held by the GameManager, or null
        // without one.
        _nearestPlayer = gm ? gm->player.Get() : nullptr;
        if (Player* player = _nearestPlayer.Get()) {
            GetTransform().LookAt(player->GetTransform().GetPosition());
            // LookAt also tilts towards a player standing higher or lower; clearing the pitch
            // removes that tilt.
            ZeroLocalPitch();
        }
    }
    _finishedEnable = true;
    _resetData = false;
}

void EnemyBehaviourSpawnPath::ZeroLocalPitch() {
    Vector3 angles = GetTransform().GetLocalEulerAngles();
    angles.x = 0.0f;
    GetTransform().SetLocalEulerAngles(angles);
}

// The reference position in the frame the local position lives in (the parent's), plus the offset.
Vector3 EnemyBehaviourSpawnPath::LocalGoal() const {
    const Transform* parent = GetTransform().GetParent();
    // The offset is added after the conversion, so it runs along the parent's axes, not the
    // world's.
    return (parent ? parent->InverseTransformPoint(_referencePosition) : _referencePosition) + _currentTargetPosition;
}

void EnemyBehaviourSpawnPath::BehaviourUpdate() {
    // Holds movement back until the first StartUp has settled the goal and the walker.
    if (!_finishedEnable) return;
    EnemyBehaviour::BehaviourUpdate();
    const float dt = Time::deltaTime;
    Transform& self = GetTransform();
    switch (spawnType) {
        case ESPAWN_TYPE::NONE:
            // Completes on the first update, without consulting the timer or
            // _reachedSpawnPosition.
            ReachedFinalSpawnPosition();
            break;
        case ESPAWN_TYPE::CRAWL:
            if (auto* walker = _bezierWalkerStepped.Get()) walker->SteppedUpdate();
            break;
        case ESPAWN_TYPE::FLY_TO_PLACE: {
            const Vector3 goal = _referencePosition + _currentTargetPosition;
            if (spawnTime > 0.0f) {
                // A share of the remaining distance, so the approach slows as it nears: at dt 0.02
                // and speed 5 each update covers a tenth, leaving 0.81 of the way after two. The
                // clamp stops a long frame from overshooting.
                const float share = Mathf::Clamp01(dt * speed);
                if (useLocalCoords)
                    self.SetLocalPosition(engine::Lerp(self.GetLocalPosition(), LocalGoal(), share));
                else
                    self.SetPosition(engine::Lerp(self.GetPosition(), goal, share));
            } else if (useLocalCoords) {
                self.SetLocalPosition(LocalGoal());
            } else {
                self.SetPosition(goal);
            }
            if (lookType == ELOOK_TYPE::BACK_FACING_PORTAL) {
                // Along the way still to go, the portal (the reference) behind it; held once it has arrived.
                const Vector3 away = goal - self.GetPosition();
                // At the goal the difference shrinks to zero and gives no direction to face.
                if (glm::length(away) > 1e-5f) self.SetForward(away);
            }
            if (lookType == ELOOK_TYPE::BACK_FACING_PORTAL ||
                (lookType == ELOOK_TYPE::LOOK_AT_NEAREST_PLAYER && forceTransformUp))
                ZeroLocalPitch();
            // Arrival is judged by elapsed time, not distance, so an eased flight may end short of
            // the goal. With spawnTime 0 it holds on the first update.
            if (_reachingSpawnPositionCurrentTime - _reachingSpawnPositionInitTime >= spawnTime &&
                !_reachedSpawnPosition) {
                ReachedFinalSpawnPosition();
                _reachedSpawnPosition = true;
            }
            break;
        }
        default:
            PrintBehaviourLog("spawnType not registered! " + std::to_string(static_cast<int>(spawnType)), true);
            break;
    }
    // Advanced after the test above: with spawnTime 1 and dt 0.5 the updates see 0, 0.5 and 1, so
    // the third one arrives.
    _reachingSpawnPositionCurrentTime += dt;
}

void EnemyBehaviourSpawnPath::ReachedFinalSpawnPosition() {
    if (spawnType == ESPAWN_TYPE::CRAWL) {
        Transform& self = GetTransform();
        // Keeps only the yaw, dropping the tilt and roll left over from following the spline.
        self.SetLocalEulerAngles(Vector3(0.0f, self.GetLocalEulerAngles().y, 0.0f));
        if (auto* walker = GetComponent<BezierWalkerWithSpeedStepped>()) walker->SetEnabled(false);
    }
    // Disabling comes before the event, so listeners run after the behaviour has been told to
    // stop.
    DisableBehaviour();
    if (EventReachedFinalSpawnPosition.HasListeners()) EventReachedFinalSpawnPosition.Raise(&GetGameObject());
}

void EnemyBehaviourSpawnPath::Reset() {
    EnemyBehaviour::Reset();
    // Lets the next OnEnable capture a fresh reference position and schedule StartUp again.
    _resetData = true;
}
