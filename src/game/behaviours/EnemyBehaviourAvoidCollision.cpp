/*
 * Keeps two parallel lists, transforms and colliders, of the enemies inside a trigger volume.
 * Enter events fill them on the master client; exit events and the tick's own checks empty them.
 * The tick walks the lists and nudges the enemy a little for each entry, so a later entry is
 * measured from the position the earlier ones left.
 */
#include "game/behaviours/EnemyBehaviourAvoidCollision.h"

#include <algorithm>

#include "engine/math/VectorMath.h"
#include "engine/net/Network.h"
#include "engine/physics/Collider.h"
#include "game/enemies/Enemy.h"

void EnemyBehaviourAvoidCollision::Describe(TypeBuilder<EnemyBehaviourAvoidCollision>& t) {
    t.Field("distanceTriggerCollider", &EnemyBehaviourAvoidCollision::distanceTriggerCollider)
        .Field("avoidCollisionLerpSpeed", &EnemyBehaviourAvoidCollision::avoidCollisionLerpSpeed)
        .Field("movingDirectionMultiplier", &EnemyBehaviourAvoidCollision::movingDirectionMultiplier)
        .Field("freezeY", &EnemyBehaviourAvoidCollision::freezeY)
        .Field("distanceToUnassignCollider", &EnemyBehaviourAvoidCollision::distanceToUnassignCollider)
        .Field("showDebugLines", &EnemyBehaviourAvoidCollision::showDebugLines);
}

void EnemyBehaviourAvoidCollision::OnEnable() {
    if (!distanceTriggerCollider) {
        for (engine::Collider* c : GetGameObject().GetComponentsInChildren<engine::Collider>(true))
            if (c->isTrigger) {
                distanceTriggerCollider = c;
                break;
            }
    }
    engine::Collider* trigger = distanceTriggerCollider.Get();
    // The search above takes the first trigger on whatever layer, so a collider found there can
    // still fail the layer test.
    if (!trigger || !trigger->isTrigger ||
        trigger->GetGameObject().layer != LayerMask::NameToLayer(_TRIGGER_COLLIDER_LAYER)) {
        const std::string first = GetGameObject().name +
                                  " doesn't have a trigger collider to avoid collisions! InstanceID: " +
                                  std::to_string(GetTransform().GetInstanceID());
        const std::string second =
            "It needs a collider with 'trigger = true' and 'layer = " + _TRIGGER_COLLIDER_LAYER + "'";
        PrintBehaviourLog(first, true);
        PrintBehaviourLog(second, true);
        LogGraphError(first + " " + second);
        // Written directly, since DisableBehaviour in this node only clears the lists.
        IsRunning = false;
    }
    _triggerCollisionTransforms.clear();
    _triggerCollisionColliders.clear();
    _lastFramePosition = Vector3(0.0f);
    // The first tick copies this into the last position, so its motion counts from where the node
    // was enabled and not from the origin.
    _currentFramePosition = GetTransform().GetPosition();
}

// Both lists must lose the same index, or a transform would be paired with another enemy's
// collider.
void EnemyBehaviourAvoidCollision::RemoveAt(size_t index) {
    _triggerCollisionTransforms.erase(_triggerCollisionTransforms.begin() + static_cast<std::ptrdiff_t>(index));
    _triggerCollisionColliders.erase(_triggerCollisionColliders.begin() + static_cast<std::ptrdiff_t>(index));
}

void EnemyBehaviourAvoidCollision::BehaviourUpdate() {
    EnemyBehaviour::BehaviourUpdate();
    Transform& self = GetTransform();
    // Sampled before this tick's pushes, so the motion also contains the pushes of the tick
    // before.
    _lastFramePosition = _currentFramePosition;
    _currentFramePosition = self.GetPosition();
    const float dt = Time::deltaTime;
    // The index advances only past kept entries, because a removal slides the next entry into the
    // same slot.
    for (size_t i = 0; i < _triggerCollisionTransforms.size();) {
        engine::Collider* collider = _triggerCollisionColliders[i].Get();
        Transform* other = _triggerCollisionTransforms[i].Get();
        const Vector3 own = self.GetPosition();
        // Entries that are gone, switched off or too far away are dropped without waiting for an
        // exit event.
        if (!collider || !collider->IsEnabled() || !collider->GetGameObject().IsActiveInHierarchy() || !other ||
            engine::Distance(own, other->GetPosition()) >= distanceToUnassignCollider) {
            RemoveAt(i);
            continue;
        }
        const Vector3 motion = (_currentFramePosition - _lastFramePosition) * movingDirectionMultiplier;
        const Vector3 away = own - other->GetPosition();
        // Two enemies at the same point give no direction, and dividing by the zero length would
        // put NaN into the position.
        if (away == Vector3(0.0f)) break;
        Vector3 goal = own + away / glm::length(away) + motion;
        if (freezeY) goal.y = own.y;
        // At x 0 with a neighbour at -0.3 and a motion of 0.02 times 10, the goal is x 1.2. Speed
        // 0.1 over a 0.02 s frame covers 0.002 of that, a step of 0.0024.
        if (avoidCollisionLerpSpeed != 0.0f)
            self.SetPosition(engine::Lerp(own, goal, Mathf::Clamp01(avoidCollisionLerpSpeed * dt)));
        ++i;
    }
}

void EnemyBehaviourAvoidCollision::DisableBehaviour() {
    _triggerCollisionTransforms.clear();
    _triggerCollisionColliders.clear();
}

void EnemyBehaviourAvoidCollision::OnTriggerEnter(engine::Collider& other) {
    if (!engine::net::Network::IsMasterClient() || !IsRunning) return;
    GameObject& go = other.GetGameObject();
    if (!go.CompareTag(Enemy::ENEMY_TAG)) return;
    Transform* t = &go.GetTransform();
    // An object with several colliders is listed once, with the collider that entered first.
    for (const Ref<Transform>& listed : _triggerCollisionTransforms)
        if (listed.Get() == t) return;
    _triggerCollisionTransforms.emplace_back(t);
    _triggerCollisionColliders.emplace_back(&other);
}

void EnemyBehaviourAvoidCollision::OnTriggerExit(engine::Collider& other) {
    // Leaving does not ask for IsRunning, so a stopped node still forgets those who go.
    if (!engine::net::Network::IsMasterClient()) return;
    Transform* t = &other.GetGameObject().GetTransform();
    for (size_t i = 0; i < _triggerCollisionTransforms.size(); ++i)
        if (_triggerCollisionTransforms[i].Get() == t) {
            RemoveAt(i);
            return;
        }
}
