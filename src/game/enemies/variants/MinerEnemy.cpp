/*
 * Awake records the capsule's radius and the damage effect's place in the hierarchy, and the stun
 * code works from those records. Enabling lines the miner's holes up with the statue puzzle's and
 * disables the puzzle. Stun and stagger both bring the effect back to its recorded parent, while
 * the end of a stun lets it go into the world.
 */
#include "game/enemies/variants/MinerEnemy.h"

#include "game/puzzles/statue/StatuePuzzle.h"

void MinerEnemy::Describe(TypeBuilder<MinerEnemy>& t) {
    t.Field("minerHolesObj", &MinerEnemy::minerHolesObj)
        .Field("hittableCapsuleCollider", &MinerEnemy::hittableCapsuleCollider);
}

void MinerEnemy::Awake() {
    Enemy::Awake();
    if (engine::CapsuleCollider* capsule = hittableCapsuleCollider.Get()) {
        capsule->isTrigger = false;
        _hittableCapsuleColliderSize = capsule->radius;
    }
    if (GameObject* fx = damageVFX.Get()) {
        _originalDamageVfxParent = fx->GetTransform().GetParent();
        _originalDamageVfxLocalPosition = fx->GetTransform().GetLocalPosition();
    }
}

void MinerEnemy::OnEnable() {
    Enemy::OnEnable();
    _subs.Add(Enemy::EventEnemyStaggered, this, &MinerEnemy::HandleEventEnemyStaggered);
    // The flag is set even when nothing is found, so a scene without the puzzle is searched once
    // and not on every enable.
    if (!_statuePuzzleSearched) {
        _statuePuzzle = engine::FindObjectOfType<StatuePuzzle>(true);
        _statuePuzzleSearched = true;
    }
    StatuePuzzle* puzzle = _statuePuzzle.Get();
    GameObject* holes = minerHolesObj.Get();
    if (!puzzle || !holes) return;
    if (GameObject* puzzleHoles = puzzle->GetHolesPrefabObj()) {
        const Transform& from = puzzleHoles->GetTransform();
        holes->GetTransform().SetPositionAndRotation(from.GetPosition(), from.GetRotation());
    }
    puzzle->Disable();
}

void MinerEnemy::OnDisable() {
    Enemy::OnDisable();
    _subs.Clear();
}

void MinerEnemy::ReattachDamageVFX() {
    GameObject* fx = damageVFX.Get();
    if (!fx) return;
    // The parent is set without keeping the world pose, then the recorded offset is written, so
    // the effect returns to its authored spot wherever it had been left.
    fx->GetTransform().SetParent(_originalDamageVfxParent.Get(), false);
    fx->GetTransform().SetLocalPosition(_originalDamageVfxLocalPosition);
}

void MinerEnemy::HandleEventEnemyStaggered(Enemy* enemy, int) {
    // The stagger event is raised for other enemies too; only this miner's own counts.
    if (enemy == this) ReattachDamageVFX();
}

void MinerEnemy::SetStunned(bool enabled) {
    Enemy::SetStunned(enabled);
    engine::CapsuleCollider* capsule = hittableCapsuleCollider.Get();
    if (enabled) {
        // The radius is computed from the recorded size, not the current one, so repeated stuns do
        // not add up: 0.5 with a multiplier of 2 gives 1.0 each time.
        if (capsule) capsule->radius = colliderStunSizeMultiplier * _hittableCapsuleColliderSize;
        ReattachDamageVFX();
    } else {
        if (capsule) capsule->radius = _hittableCapsuleColliderSize;
        if (GameObject* fx = damageVFX.Get()) fx->GetTransform().SetParent(nullptr, true);
    }
}

void MinerEnemy::DamageByOwnBullet(int damage) {
    // Its own dynamite only tells the graph; the miner's health does not change.
    if (EventEnemyDamagedByOwnBullet.HasListeners()) EventEnemyDamagedByOwnBullet.Raise(this, -1, damage);
}
