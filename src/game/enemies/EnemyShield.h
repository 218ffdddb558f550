#pragma once
// An enemy that is a shield: when its health runs out it is hidden and its collider switched off instead of
// dying, and it tells its own behaviour graph that it is dead. It shows again at its next activation.
#include "game/enemies/Enemy.h"

namespace engine {
class Collider;
class Renderer;
} // namespace engine

class EnemyShield : public Enemy {
    NAURO_TYPE(EnemyShield, Enemy)
public:
    Ref<engine::Renderer> shieldRenderer;
    Ref<engine::Collider> shieldCollider;

    static void Describe(TypeBuilder<EnemyShield>& t);

    // Always true. A shield that is itself one of the enemy manager's spawned enemies also dies as an enemy, once,
    // so it goes back to the pool and a battle against it alone can end.
    bool Kill(int group) override;
    using Enemy::Kill;

protected:
    void OnEnable() override;

private:
    bool IsSpawnedByManager() const;
};
