/*
 * Translates the state changes of the enemy's animator into one bool on the icon's animator, which
 * decides whether the icon shows. A grab freezes and rewinds the icon, the release restarts it,
 * and a stun only lowers the bool. The events are shared between enemies, so each handler compares
 * the sender with its own enemy or animator first.
 */
#include "game/enemies/ConfusedWarning.h"

#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "game/enemies/AnimatorScripts.h"
#include "game/enemies/Enemy.h"

ConfusedWarning::ConfusedWarning()
    : EnemyWarning({&Enemy::confusedWarningOffset, &Enemy::confusedWarningDelay, &Enemy::confusedWarningPosRef,
                    &Enemy::confusedWarningAnimEnterNames, &Enemy::confusedWarningScale}) {}
ConfusedWarning::~ConfusedWarning() = default;

void ConfusedWarning::Awake() {
    EnemyWarning::Awake();
    _mainCam = engine::Camera::Main();
}

void ConfusedWarning::OnEnable() {
    _subs.Add(AnimatorStateMachineBehaviourEvents::EventOnStateEnter, this,
              &ConfusedWarning::HandleEventAnimationOnStateEnter);
    _subs.Add(AnimatorStateMachineBehaviourEvents::EventOnStateExit, this,
              &ConfusedWarning::HandleEventAnimationOnStateExit);
    _subs.Add(Enemy::EventEnemyGrabbed, this, &ConfusedWarning::ForceStopAnimation);
    // The cast picks the overload that takes an enemy; the inherited ResetAnimator shares the
    // name, so the address alone would be ambiguous.
    _subs.Add(Enemy::EventEnemyGrabReleased, this,
              static_cast<void (ConfusedWarning::*)(Enemy*)>(&ConfusedWarning::ResetAnimator));
    _subs.Add(Enemy::EventEnemyStunned, this, &ConfusedWarning::SetDisableParam);
}

engine::Camera* ConfusedWarning::WarningCamera() {
    // The camera may be missing at creation or replaced later, hence the second lookup; the result
    // is null while there is none.
    if (!_mainCam) _mainCam = engine::Camera::Main();
    return _mainCam.Get();
}

void ConfusedWarning::HandleEventAnimationOnStateEnter(engine::Animator* animator, engine::AnimatorStateInfo info,
                                                       int) {
    if (!IsOwnAnimator(animator)) return;
    // Written both ways: entering a state that is not listed hides the icon even if no exit was
    // reported.
    if (_animator) _animator->SetBool(_ACTIVE_PARAM, IsListed(info));
}

void ConfusedWarning::HandleEventAnimationOnStateExit(engine::Animator* animator, engine::AnimatorStateInfo info, int) {
    if (!IsOwnAnimator(animator) || !IsListed(info)) return;
    if (_animator) _animator->SetBool(_ACTIVE_PARAM, false);
}

void ConfusedWarning::ForceStopAnimation(Enemy* enemy) {
    if (!enemy || enemy != _enemy.Get() || !_animator) return;
    _animator->speed = 0.0f;
    _animator->Rebind();
}

// Only the release of this warning's own enemy restarts it: another enemy let go says nothing about this one.
void ConfusedWarning::ResetAnimator(Enemy* enemy) {
    if (enemy && enemy == _enemy.Get()) ResetAnimator();
}

void ConfusedWarning::SetDisableParam(Enemy* enemy) {
    if (!enemy || enemy != _enemy.Get() || !_animator) return;
    // Speed is left alone, unlike on a grab, so the icon's animator keeps running and can react to
    // the bool.
    _animator->SetBool(_ACTIVE_PARAM, false);
}

void ConfusedWarning::RestartAnimator(engine::Animator& animator) {
    // A grab leaves the speed at 0, so it has to be restored or the icon would stay frozen.
    animator.speed = 1.0f;
    // Starts hidden; the next listed state entered raises the bool again.
    animator.SetBool(_ACTIVE_PARAM, false);
    animator.Rebind();
}
