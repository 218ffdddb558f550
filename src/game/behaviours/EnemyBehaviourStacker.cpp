/*
 * Builds the pile through a static event alone: a node raises it with its formation on becoming
 * active, and the nodes already listening with the same formation move themselves up by one box
 * height.
 */
#include "game/behaviours/EnemyBehaviourStacker.h"

#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/EnemyFormation.h"

void EnemyBehaviourStacker::Describe(TypeBuilder<EnemyBehaviourStacker>& t) {
    t.Field("stackedRotationIncrement", &EnemyBehaviourStacker::stackedRotationIncrement);
}

EnemyFormation* EnemyBehaviourStacker::ParentFormation() const {
    Transform* parent = GetTransform().GetParent();
    return parent ? parent->GetGameObject().GetComponent<EnemyFormation>() : nullptr;
}

void EnemyBehaviourStacker::Awake() {
    EnemyBehaviour::Awake();
    _formation = ParentFormation();
    auto* box = GetComponent<engine::BoxCollider>();
    // The extra 0.001 leaves a gap between neighbouring boxes; without a box collider the lift is
    // just that gap.
    _colliderHeight = (box ? box->size.y : 0.0f) + 0.001f;
    _rb = GetComponent<engine::Rigidbody>();
}

void EnemyBehaviourStacker::OnEnable() {
    // A pooled enemy joins a new formation with each spawn; its parent at creation may be the pool.
    _formation = ParentFormation();
    // Raised before this node subscribes, so the newcomer does not lift itself: with three
    // stacked, the first has been lifted twice, the second once and the third not at all.
    if (EventSpawnedStacker.HasListeners()) EventSpawnedStacker.Raise(_formation.Get());
    _subs.Add(EventSpawnedStacker, this, &EnemyBehaviourStacker::StackOnFormation);
}

void EnemyBehaviourStacker::OnDisable() { _subs.Clear(); }

void EnemyBehaviourStacker::StackOnFormation(EnemyFormation* formation) {
    if (formation != _formation.Get()) return;
    Transform& self = GetTransform();
    self.SetPosition(self.GetPosition() + Vector3(0.0f, _colliderHeight, 0.0f));
    if (engine::Rigidbody* rb = _rb.Get()) {
        rb->SetVelocity(Vector3(0.0f));
        rb->SetAngularVelocity(Vector3(0.0f));
    }
    self.Rotate(Vector3(0.0f, 1.0f, 0.0f), stackedRotationIncrement, engine::Space::Self);
}
