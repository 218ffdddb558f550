/*
 * Awake collects the parent's shooters in the order GetComponents returns them, and a throw event
 * picks one by its position in that list. The order of those components therefore decides which
 * dynamite belongs to which clip event.
 */
#include "game/enemies/variants/MinerAnimationEvents.h"

#include "game/behaviours/EnemyBehaviourShooter.h"

void MinerAnimationEvents::Describe(TypeBuilder<MinerAnimationEvents>& t) {
    t.Method("ThrowSingleDynamite", &MinerAnimationEvents::ThrowSingleDynamite)
        .Method("ThrowLeftDynamite", &MinerAnimationEvents::ThrowLeftDynamite)
        .Method("ThrowRightDynamite", &MinerAnimationEvents::ThrowRightDynamite)
        .Method("ThrowDelayedDynamite", &MinerAnimationEvents::ThrowDelayedDynamite);
}

void MinerAnimationEvents::Awake() {
    _enemyBehaviourShooters.clear();
    if (Transform* parent = GetTransform().GetParent())
        for (EnemyBehaviourShooter* shooter : parent->GetGameObject().GetComponents<EnemyBehaviourShooter>())
            _enemyBehaviourShooters.emplace_back(shooter);
}

void MinerAnimationEvents::Throw(size_t index) {
    // A miner with two shooters answers indices 0 and 1, while 2 and 3 do nothing.
    if (index >= _enemyBehaviourShooters.size() || !EventDynamiteThrown.HasListeners()) return;
    EventDynamiteThrown.Raise(_enemyBehaviourShooters[index].Get());
}
