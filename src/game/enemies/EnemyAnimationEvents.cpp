/*
 * Passes the teleport clip event on to the enemy found in Awake.
 */
#include "game/enemies/EnemyAnimationEvents.h"

#include "game/enemies/Enemy.h"

void EnemyAnimationEvents::Awake() { _enemy = GetComponentInParent<Enemy>(); }

void EnemyAnimationEvents::PlayTeleportVFX() {
    if (Enemy* enemy = _enemy.Get()) enemy->PlayTeleportVFX();
}
