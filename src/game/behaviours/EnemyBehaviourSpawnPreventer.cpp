/*
 * Each active node holds at most one share of a static count, and the events are raised only when
 * that count leaves zero or comes back to it.
 */
#include "game/behaviours/EnemyBehaviourSpawnPreventer.h"

void EnemyBehaviourSpawnPreventer::Describe(TypeBuilder<EnemyBehaviourSpawnPreventer>& t) {
    t.Field("preventTarget", &EnemyBehaviourSpawnPreventer::preventTarget);
}

void EnemyBehaviourSpawnPreventer::OnEnable() {
    if (_counted) return;
    if (_counter == 0) {
        if (EventAllowSpawn.HasListeners()) EventAllowSpawn.Raise(false);
        if (preventTarget == EPREVENT_TARGET::ALL && EventAllowPullRelic.HasListeners())
            EventAllowPullRelic.Raise(false);
    }
    ++_counter;
    _counted = true;
}

void EnemyBehaviourSpawnPreventer::OnDisable() { Release(); }

// Normally OnDisable has released the share already; this covers a node destroyed without it.
void EnemyBehaviourSpawnPreventer::OnDestroy() { Release(); }

void EnemyBehaviourSpawnPreventer::Release() {
    if (!_counted) return;
    _counted = false;
    // With two nodes active, the first release takes the count from 2 to 1 and returns here, so
    // spawning stays held until the second.
    if (--_counter > 0) return;
    _counter = 0;
    if (EventAllowSpawn.HasListeners()) EventAllowSpawn.Raise(true);
    if (preventTarget == EPREVENT_TARGET::ALL && EventAllowPullRelic.HasListeners()) EventAllowPullRelic.Raise(true);
}
