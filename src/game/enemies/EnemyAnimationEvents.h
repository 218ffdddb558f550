#pragma once
// On the object that carries a ghost's animator, so that animation clip events can reach the enemy.
#include "game/Prelude.h"

class Enemy;

class EnemyAnimationEvents : public engine::Component {
    NAURO_TYPE(EnemyAnimationEvents, engine::Component)
public:
    static void Describe(TypeBuilder<EnemyAnimationEvents>& t) {
        t.Method("PlayTeleportVFX", &EnemyAnimationEvents::PlayTeleportVFX);
    }
    void PlayTeleportVFX();

protected:
    void Awake() override;

private:
    Ref<Enemy> _enemy;
};
