#pragma once
// Piles the enemies of one formation: each newcomer stays at the bottom and lifts and turns the ones already
// there by one box height and one turn increment.
#include "game/behaviours/EnemyBehaviour.h"

namespace engine {
class Rigidbody;
}
class EnemyFormation;

class EnemyBehaviourStacker : public EnemyBehaviour {
    NAURO_TYPE(EnemyBehaviourStacker, EnemyBehaviour)
public:
    // A stacker became active in this formation.
    static inline Event<EnemyFormation*> EventSpawnedStacker;

    // Degrees each stacked enemy turns when a newcomer arrives.
    float stackedRotationIncrement = 72.0f;

    static void Describe(TypeBuilder<EnemyBehaviourStacker>& t);

    void BehaviourUpdate() override {}
    void StackOnFormation(EnemyFormation* formation);
    EnemyFormation* Formation() const { return _formation.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    EnemyFormation* ParentFormation() const;

    Ref<EnemyFormation> _formation;
    float _colliderHeight = 0.0f;
    Ref<engine::Rigidbody> _rb;
    Subscriptions _subs{this};
};
