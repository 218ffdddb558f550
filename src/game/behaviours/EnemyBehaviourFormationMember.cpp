/*
 * Finds the EnemyFormation on the parent object when enabled and, if there is one, passes this
 * object's Enemy to it on every update.
 */
#include "game/behaviours/EnemyBehaviourFormationMember.h"

#include "engine/net/Network.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyFormation.h"

void EnemyBehaviourFormationMember::Awake() {
    EnemyBehaviour::Awake();
    _enemyComponent = GetComponent<Enemy>();
}

void EnemyBehaviourFormationMember::OnEnable() {
    // Other clients return before the lookup, so without a formation their updates make no call.
    if (!engine::net::Network::IsMasterClient()) return;
    Transform* parent = GetTransform().GetParent();
    _formation = parent ? parent->GetGameObject().GetComponent<EnemyFormation>() : nullptr;
}

void EnemyBehaviourFormationMember::BehaviourUpdate() {
    EnemyBehaviour::BehaviourUpdate();
    if (EnemyFormation* formation = _formation.Get()) formation->UpdateElement(_enemyComponent.Get());
}
