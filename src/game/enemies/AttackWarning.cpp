/*
 * Keeps the icon's animator at speed 0 and lets a listed attack state of the enemy restart it
 * through the inherited ResetAnimator. A stagger, a death or an explicit stop request for the same
 * enemy rewinds and freezes it again. The events are shared between enemies, so both handlers
 * first check that the sender is their own.
 */
#include "game/enemies/AttackWarning.h"

#include "engine/anim/Animator.h"
#include "game/enemies/AnimatorScripts.h"
#include "game/enemies/Enemy.h"

void AttackWarning::Describe(engine::TypeBuilder<AttackWarning>& t) {
    t.Method("ResetAnimator", &AttackWarning::ResetAnimator);
}

AttackWarning::AttackWarning()
    : EnemyWarning({&Enemy::attackWarningOffset, &Enemy::attackWarningDelay, &Enemy::attackWarningPosRef,
                    &Enemy::attackWarningAnimEnterNames, &Enemy::attackWarningScale}) {}
AttackWarning::~AttackWarning() = default;

void AttackWarning::Awake() {
    EnemyWarning::Awake();
    // Frozen until the first listed attack state.
    if (_animator) _animator->speed = 0.0f;
}

void AttackWarning::OnEnable() {
    _subs.Add(AnimatorStateMachineBehaviourEvents::EventOnStateEnter, this,
              &AttackWarning::HandleEventAnimationOnStateEnter);
    _subs.Add(Enemy::EventEnemyStaggered, this, &AttackWarning::ForceStopAnimation);
    _subs.Add(Enemy::EventEnemyKilled, this, &AttackWarning::ForceStopAnimation);
    _subs.Add(Enemy::EventForceStopAttackWarningAnimation, this, &AttackWarning::ForceStopAnimation);
}

void AttackWarning::HandleEventAnimationOnStateEnter(engine::Animator* animator, engine::AnimatorStateInfo info, int) {
    if (IsOwnAnimator(animator) && IsListed(info)) ResetAnimator();
}

void AttackWarning::ForceStopAnimation(Enemy* enemy, int) {
    if (!enemy || enemy != _enemy.Get()) return;
    // A restart may still be pending at this point; left alone, it could set the icon playing
    // again after the stop.
    CancelResetAnimator();
    if (_animator) {
        _animator->Rebind();
        _animator->speed = 0.0f;
    }
}
