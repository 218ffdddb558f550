#pragma once
// The entrance of a freshly spawned enemy: none, a flight to a point relative to a reference, or a crawl along
// the spline its formation hands out; the arrival is announced once per spawn.
#include "game/behaviours/EnemyBehaviour.h"

class BezierWalkerWithSpeedStepped;
class Player;

class EnemyBehaviourSpawnPath : public EnemyBehaviour {
    NAURO_TYPE(EnemyBehaviourSpawnPath, EnemyBehaviour)
public:
    enum class ESPAWN_TYPE { NONE = 0, FLY_TO_PLACE = 1, CRAWL = 2 };
    enum class ELOOK_TYPE { NONE = 0, LOOK_AT_NEAREST_PLAYER = 1, BACK_FACING_PORTAL = 2 };

    // The enemy's object.
    static inline Event<GameObject*> EventReachedFinalSpawnPosition;

    ESPAWN_TYPE spawnType = ESPAWN_TYPE::NONE;
    ELOOK_TYPE lookType = ELOOK_TYPE::NONE;
    // Seconds of flight after which the flight counts as arrived.
    float spawnTime = 2.0f;
    // What the goal is relative to; the node's own object when unset.
    Ref<Transform> referencePoint;
    // The flight goal, as an offset from the reference position. Content: never changed at run time.
    Vector3 targetPosition{0.0f};
    // Half a turn of yaw at the start.
    bool invertRotation = false;
    bool ignoreFormation = false;
    // In a formation: each spawn aims at a point drawn around targetPosition, up to randomizeRadius per axis.
    bool randomizeAroundTargetPosition = false;
    float randomizeRadius = 0.0f;
    // Share of the remaining way covered per second of flight.
    float speed = 0.0f;
    bool forceTransformUp = false;
    bool useLocalCoords = false;

    static void Describe(TypeBuilder<EnemyBehaviourSpawnPath>& t);

    void BehaviourUpdate() override;
    // The entrance is prepared again the next time the object becomes active.
    void Reset() override;
    // Ends the entrance; content may bind it (a walker's path-completed event).
    void ReachedFinalSpawnPosition();

    // The goal offset of the current spawn: targetPosition, plus this spawn's random draw where there is one.
    const Vector3& CurrentTargetPosition() const { return _currentTargetPosition; }
    const Vector3& ReferencePosition() const { return _referencePosition; }
    bool FinishedEnable() const { return _finishedEnable; }
    bool ReachedSpawnPosition() const { return _reachedSpawnPosition; }
    BezierWalkerWithSpeedStepped* Walker() const { return _bezierWalkerStepped.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void PlaceAtGoal();
    void StartUp();
    Routine StartUpNextFrame();
    Vector3 LocalGoal() const;
    void ZeroLocalPitch();

    Vector3 _referencePosition{0.0f};
    Ref<Player> _nearestPlayer;
    Ref<BezierWalkerWithSpeedStepped> _bezierWalkerStepped;
    ESPAWN_TYPE _initSpawnType = ESPAWN_TYPE::NONE;
    bool _finishedEnable = false;
    float _reachingSpawnPositionInitTime = 0.0f;
    float _reachingSpawnPositionCurrentTime = 0.0f;
    bool _reachedSpawnPosition = false;
    bool _resetData = true;
    // The goal offset of this spawn. The random draw goes here, not into targetPosition, so a pooled enemy's goal
    // does not wander further with every re-use.
    Vector3 _currentTargetPosition{0.0f};
};
