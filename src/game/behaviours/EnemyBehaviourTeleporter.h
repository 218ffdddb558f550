#pragma once
// Jumps the enemy to points from a list, around a reference point or in front of the player, at once or at a
// fixed period.
#include <limits>
#include <vector>

#include "game/behaviours/EnemyBehaviour.h"

class EnemyBehaviourTeleporter : public EnemyBehaviour {
    NAURO_TYPE(EnemyBehaviourTeleporter, EnemyBehaviour)
public:
    enum class ETELEPORT_TYPE {
        POSITION_ON_LIST_RANDOM = 0,
        POSITION_ON_LIST_SEQUENTIAL = 1,
        RANDOM_POS_AROUND_REF_POINT = 2,
        RANDOM_POS_AROUND_REF_POINT_FIXED_DISTANCE = 3,
        AROUND_RANDOM_PLAYER = 4,
        TRANSFORM_ON_LIST_RANDOM = 5,
        TRANSFORM_ON_LIST_SEQUENTIAL = 6,
    };

    bool triggerOnEnable = false;
    ETELEPORT_TYPE teleportType = ETELEPORT_TYPE::POSITION_ON_LIST_RANDOM;
    std::vector<Vector3> targetPositionsList;
    std::vector<Ref<Transform>> targetTransformList;
    // What the random positions are drawn around; the node's own object when unset.
    Ref<Transform> referencePoint;
    float radius = 0.0f;
    // Seconds between teleports; the largest float never teleports by itself.
    float teleportFrequency = std::numeric_limits<float>::max();
    // Angles turning the spot in front of the player.
    Vector3 teleportPlayerOffset{0.0f};
    bool allowRepeatedPositions = false;

    static void Describe(TypeBuilder<EnemyBehaviourTeleporter>& t);

    void BehaviourUpdate() override;
    void EnableBehaviour() override;
    void TriggerTeleport();

    int LastIndexChosen() const { return _lastIndexChosenOnTargetPositionsList; }
    float TimeBeforeTeleport() const { return _timeBeforeTeleportTrigger; }

protected:
    void Awake() override;

private:
    // An index into a list of `count` entries by the random rule: no repeat of the last one unless allowed.
    int ChooseRandomIndex(int count);
    int ChooseNextIndex(int count);
    Vector3 ReferencePosition() const;

    int _lastIndexChosenOnTargetPositionsList = -1;
    float _timeBeforeTeleportTrigger = 0.0f;
};
