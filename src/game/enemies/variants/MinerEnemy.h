#pragma once
// The miner: it digs out of the statue puzzle's ground holes, throws dynamite, and is not hurt by its own. While
// it is stunned its damage sparks ride on its body; otherwise they stay where they flared.
#include "engine/physics/PrimitiveColliders.h"
#include "game/enemies/Enemy.h"

class StatuePuzzle;

class MinerEnemy : public Enemy {
    NAURO_TYPE(MinerEnemy, Enemy)
public:
    Ref<GameObject> minerHolesObj;
    // The body the beam hits; it grows while the miner is stunned.
    Ref<engine::CapsuleCollider> hittableCapsuleCollider;

    static void Describe(TypeBuilder<MinerEnemy>& t);

    void DamageByOwnBullet(int damage) override;
    void SetStunned(bool enabled) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleEventEnemyStaggered(Enemy* enemy, int group);
    void ReattachDamageVFX();

    Ref<StatuePuzzle> _statuePuzzle;
    bool _statuePuzzleSearched = false;
    float _hittableCapsuleColliderSize = 0.0f;
    Vector3 _originalDamageVfxLocalPosition{0.0f};
    Ref<Transform> _originalDamageVfxParent;
    Subscriptions _subs{this};
};
