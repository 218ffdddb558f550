#include "game/enemies/AttackWarning.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "game/enemies/AnimatorScripts.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/WarningPlacement.h"

void AttackWarning::Describe(engine::TypeBuilder<AttackWarning>& t) {
    t.Method("DelayedSetLocalScale", &AttackWarning::DelayedSetLocalScale)
        .Method("ResetAnimator", &AttackWarning::ResetAnimator);
}

AttackWarning::AttackWarning() = default;
AttackWarning::~AttackWarning() = default;

Enemy* AttackWarning::GetEnemy() const { return _enemy.Get(); }

void AttackWarning::Awake() {
    _animator = GetComponent<engine::Animator>();
    // Frozen until the first listed attack state.
    if (_animator) _animator->speed = 0.0f;
}

void AttackWarning::Setup(Enemy* enemy) {
    _enemy = enemy;
    if (!enemy) return;
    _warningAnimNames = enemy->attackWarningAnimEnterNames;
    SetupWarning(enemy->attackWarningPosRef ? enemy->attackWarningPosRef.Get() : &enemy->GetTransform());
    Invoke("DelayedSetLocalScale", 0.25f);
}

void AttackWarning::SetupWarning(Transform* transform) { _warningRefPos = transform; }

void AttackWarning::DelayedSetLocalScale() {
    if (Enemy* enemy = _enemy.Get()) GetTransform().SetLocalScale(Vector3(enemy->attackWarningScale));
}

void AttackWarning::OnEnable() {
    _subs.Add(AnimatorStateMachineBehaviourEvents::EventOnStateEnter, this,
              &AttackWarning::HandleEventAnimationOnStateEnter);
    _subs.Add(Enemy::EventEnemyStaggered, this, &AttackWarning::ForceStopAnimation);
    _subs.Add(Enemy::EventEnemyKilled, this, &AttackWarning::ForceStopAnimation);
    _subs.Add(Enemy::EventForceStopAttackWarningAnimation, this, &AttackWarning::ForceStopAnimation);
}

void AttackWarning::OnDisable() { _subs.Clear(); }

void AttackWarning::Update() { UpdateWarning(); }

void AttackWarning::UpdateWarning() {
    Enemy* enemy = _enemy.Get();
    engine::Camera* camera = engine::Camera::Main();
    if (!enemy || !_warningRefPos || !camera) return;
    GetTransform().SetPosition(
        WarningScreenPoint(*camera, *_warningRefPos, enemy->attackWarningOffset, enemy->GetTransform().GetPosition()));
}

void AttackWarning::HandleEventAnimationOnStateEnter(engine::Animator* animator, engine::AnimatorStateInfo info, int) {
    Enemy* enemy = _enemy.Get();
    if (!enemy || !animator || animator != enemy->GetAnimator()) return;
    for (const std::string& name : _warningAnimNames)
        if (info.IsName(name)) ResetAnimator();
}

void AttackWarning::ForceStopAnimation(Enemy* enemy, int) {
    if (!enemy || enemy != _enemy.Get()) return;
    StopRoutine(_delayResetAnimatorRoutine);
    if (_animator) {
        _animator->Rebind();
        _animator->speed = 0.0f;
    }
}

void AttackWarning::ResetAnimator() {
    StopRoutine(_delayResetAnimatorRoutine);
    _delayResetAnimatorRoutine = StartRoutine(DelayResetAnimator());
}

Routine AttackWarning::DelayResetAnimator() {
    const float delay = _enemy ? _enemy->attackWarningDelay : 0.0f;
    co_await Seconds(delay);
    if (_animator) {
        _animator->speed = 1.0f;
        _animator->Rebind();
    }
    _delayResetAnimatorRoutine = {};
}
