/*
 * Picks a new position by one of several rules and puts the enemy there, either when asked or when
 * a countdown runs out. TriggerTeleport is the one place that moves the enemy: EnableBehaviour,
 * BehaviourUpdate and content calling it by name all go through it, and it restarts the countdown.
 * The list rules share one remembered index, which the random rule uses to avoid a repeat and the
 * sequential rule to step on.
 */
#include "game/behaviours/EnemyBehaviourTeleporter.h"

#include <cmath>
#include <string>

#include "engine/math/VectorMath.h"
#include "game/framework/GameManager.h"

void EnemyBehaviourTeleporter::Describe(TypeBuilder<EnemyBehaviourTeleporter>& t) {
    t.Field("triggerOnEnable", &EnemyBehaviourTeleporter::triggerOnEnable)
        .Field("teleportType", &EnemyBehaviourTeleporter::teleportType)
        .Field("targetPositionsList", &EnemyBehaviourTeleporter::targetPositionsList)
        .Field("targetTransformList", &EnemyBehaviourTeleporter::targetTransformList)
        .Field("referencePoint", &EnemyBehaviourTeleporter::referencePoint)
        .Field("radius", &EnemyBehaviourTeleporter::radius)
        .Field("teleportFrequency", &EnemyBehaviourTeleporter::teleportFrequency)
        .Field("teleportPlayerOffset", &EnemyBehaviourTeleporter::teleportPlayerOffset)
        .Field("allowRepeatedPositions", &EnemyBehaviourTeleporter::allowRepeatedPositions);
    t.Method("TriggerTeleport", &EnemyBehaviourTeleporter::TriggerTeleport);
}

void EnemyBehaviourTeleporter::Awake() {
    EnemyBehaviour::Awake();
    // A full period from the start; left at 0, the first update would take the countdown below
    // zero and teleport at once.
    _timeBeforeTeleportTrigger = teleportFrequency;
}

void EnemyBehaviourTeleporter::EnableBehaviour() {
    EnemyBehaviour::EnableBehaviour();
    _timeBeforeTeleportTrigger = teleportFrequency;
    if (triggerOnEnable) TriggerTeleport();
}

void EnemyBehaviourTeleporter::BehaviourUpdate() {
    EnemyBehaviour::BehaviourUpdate();
    // With teleportFrequency at the largest float, taking off a frame time rounds back to the same
    // value, so the countdown never runs out.
    _timeBeforeTeleportTrigger -= Time::deltaTime;
    // The overshoot is not carried over: a period of 2 with steps of 0.3 fires on the seventh step
    // at -0.1, and the next countdown starts from 2 again.
    if (_timeBeforeTeleportTrigger < 0.0f) TriggerTeleport();
}

int EnemyBehaviourTeleporter::ChooseRandomIndex(int count) {
    if (allowRepeatedPositions) return Random::Range(0, count);
    // With a single entry the redraw loop below would never end once index 0 had been chosen, as
    // there is nothing else to draw.
    if (count < 2) return 0;
    int index = Random::Range(0, count);
    while (index == _lastIndexChosenOnTargetPositionsList)
        index = Random::Range(0, count);
    return index;
}

// Past the last entry the walk starts over from the first.
int EnemyBehaviourTeleporter::ChooseNextIndex(int count) {
    // In a list of 3 the walk goes 0, 1, 2, 0: from the initial -1 it starts at 0, and after 2 the
    // next value 3 fails the range test. A list shortened in the meantime falls back to 0 the same
    // way.
    const int next = _lastIndexChosenOnTargetPositionsList + 1;
    return next >= 0 && next < count ? next : 0;
}

Vector3 EnemyBehaviourTeleporter::ReferencePosition() const {
    const Transform* reference = referencePoint.Get();
    return (reference ? reference : &GetTransform())->GetPosition();
}

void EnemyBehaviourTeleporter::TriggerTeleport() {
    Transform& self = GetTransform();
    Vector3 position = self.GetPosition();
    const auto listError = [this](const char* list) {
        LogGraphError(std::string("the teleport list '") + list + "' is empty; the enemy stays where it is");
    };
    switch (teleportType) {
        case ETELEPORT_TYPE::POSITION_ON_LIST_RANDOM:
        case ETELEPORT_TYPE::POSITION_ON_LIST_SEQUENTIAL: {
            const int count = static_cast<int>(targetPositionsList.size());
            if (count == 0) {
                listError("targetPositionsList");
                break;
            }
            const bool random = teleportType == ETELEPORT_TYPE::POSITION_ON_LIST_RANDOM;
            const int index = random ? ChooseRandomIndex(count) : ChooseNextIndex(count);
            _lastIndexChosenOnTargetPositionsList = index;
            if (random) Debug::Log("---------------------------------- new pos: " + std::to_string(index));
            position = targetPositionsList[static_cast<size_t>(index)];
            break;
        }
        case ETELEPORT_TYPE::TRANSFORM_ON_LIST_RANDOM:
        case ETELEPORT_TYPE::TRANSFORM_ON_LIST_SEQUENTIAL: {
            const int count = static_cast<int>(targetTransformList.size());
            if (count == 0) {
                listError("targetTransformList");
                break;
            }
            const int index = teleportType == ETELEPORT_TYPE::TRANSFORM_ON_LIST_RANDOM ? ChooseRandomIndex(count)
                                                                                       : ChooseNextIndex(count);
            _lastIndexChosenOnTargetPositionsList = index;
            if (Transform* t = targetTransformList[static_cast<size_t>(index)].Get())
                position = t->GetPosition();
            else
                LogGraphError("teleport target " + std::to_string(index) + " is missing; the enemy stays where it is");
            break;
        }
        case ETELEPORT_TYPE::RANDOM_POS_AROUND_REF_POINT: {
            // A point of the square of half-side radius around the reference point, at its height.
            const Vector3 reference = ReferencePosition();
            // Each axis is drawn on its own, so with a radius of 2 a corner lies about 2.83 away.
            position = reference + Vector3(Random::Range(-radius, radius), 0.0f, Random::Range(-radius, radius));
            break;
        }
        case ETELEPORT_TYPE::RANDOM_POS_AROUND_REF_POINT_FIXED_DISTANCE: {
            // A point of the circle of that radius around the reference point, at its height.
            const Vector3 reference = ReferencePosition();
            const float angle = Random::Range(0.0f, 2.0f * Mathf::PI);
            // Angle 0 points along +z and a quarter turn along +x: with a radius of 3 they give
            // the offsets (0, 0, 3) and (3, 0, 0).
            position = reference + Vector3(std::sin(angle) * radius, 0.0f, std::cos(angle) * radius);
            break;
        }
        case ETELEPORT_TYPE::AROUND_RANDOM_PLAYER: {
            GameManager* gm = GameManager::Instance();
            Player* player = gm ? gm->player.Get() : nullptr;
            if (!player) break;
            const Transform& pt = player->GetTransform();
            const Vector3 p = pt.GetPosition();
            const Vector3 f = pt.GetForward();
            const Vector3 q(p.x + f.x * radius, 0.0f, p.z + f.z * radius);
            const Vector3 v = engine::Euler(teleportPlayerOffset) * Vector3(q.x - p.x, 0.0f, q.z - p.z);
            position = Vector3(q.x + v.x * radius, position.y + v.y * radius, q.z + v.z * radius);
            break;
        }
        default:
            PrintBehaviourLog(std::to_string(static_cast<int>(teleportType)) + "not registered", true);
            position = Vector3(0.0f);
            break;
    }
    // Also reached after an empty list, a missing target or no player: position then still holds
    // the enemy's own, so it stays put, and the restarted countdown delays the next try by a whole
    // period.
    self.SetPosition(position);
    _timeBeforeTeleportTrigger = teleportFrequency;
}
