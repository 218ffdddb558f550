#pragma once
// Pushes the enemy away from the other enemies touching its trigger volume, carrying its own motion along.
#include <string>
#include <vector>

#include "game/behaviours/EnemyBehaviour.h"

namespace engine {
class Collider;
}

class EnemyBehaviourAvoidCollision : public EnemyBehaviour {
    NAURO_TYPE(EnemyBehaviourAvoidCollision, EnemyBehaviour)
public:
    // The layer the trigger collider must be on.
    const std::string _TRIGGER_COLLIDER_LAYER = "EnemyTriggerCollider";

    // The trigger volume; the first trigger collider among the object's children when unset.
    Ref<engine::Collider> distanceTriggerCollider;
    float avoidCollisionLerpSpeed = 0.1f;
    float movingDirectionMultiplier = 10.0f;
    bool freezeY = false;
    // Touching enemies at least this far away are dropped.
    float distanceToUnassignCollider = 0.5f;
    // Kept for content: there is no debug drawing headless.
    bool showDebugLines = false;

    static void Describe(TypeBuilder<EnemyBehaviourAvoidCollision>& t);

    void BehaviourUpdate() override;
    // Only forgets the touching enemies: the node keeps running (ForceDisableBehaviour stops it).
    void DisableBehaviour() override;

    int TouchingCount() const { return static_cast<int>(_triggerCollisionTransforms.size()); }

protected:
    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void RemoveAt(size_t index);

    Vector3 _lastFramePosition{0.0f};
    Vector3 _currentFramePosition{0.0f};
    std::vector<Ref<Transform>> _triggerCollisionTransforms;
    std::vector<Ref<engine::Collider>> _triggerCollisionColliders;
};
