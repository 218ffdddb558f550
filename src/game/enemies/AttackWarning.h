#pragma once
// The icon over an enemy that plays its short warning animation when the enemy's animator enters one of its listed
// attack states. Made by the canvas manager, once per enemy; it follows the enemy's screen position and is parked
// off the screen while the enemy is behind the camera.
#include "game/enemies/EnemyWarning.h"

class AttackWarning : public EnemyWarning {
    NAURO_TYPE(AttackWarning, EnemyWarning)
public:
    static void Describe(engine::TypeBuilder<AttackWarning>& t);

    AttackWarning();
    ~AttackWarning() override;

    void ForceStopAnimation(Enemy* enemy, int group);
    void HandleEventAnimationOnStateEnter(engine::Animator* animator, engine::AnimatorStateInfo info, int layer);

protected:
    void Awake() override;
    void OnEnable() override;
};
