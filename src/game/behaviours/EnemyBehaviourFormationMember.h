#pragma once
// Hands its enemy to the enclosing formation every tick, so the formation can hold it in its place.
#include "game/behaviours/EnemyBehaviour.h"

class EnemyFormation;

class EnemyBehaviourFormationMember : public EnemyBehaviour {
    NAURO_TYPE(EnemyBehaviourFormationMember, EnemyBehaviour)
public:
    static void Describe(TypeBuilder<EnemyBehaviourFormationMember>&) {}

    void BehaviourUpdate() override;
    EnemyFormation* Formation() const { return _formation.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Ref<Enemy> _enemyComponent;
    Ref<EnemyFormation> _formation;
};
