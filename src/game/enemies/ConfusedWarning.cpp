#include "game/enemies/ConfusedWarning.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "game/enemies/AnimatorScripts.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/WarningPlacement.h"

void ConfusedWarning::Describe(engine::TypeBuilder<ConfusedWarning>& t) {
    t.Method("DelayedSetLocalScale", &ConfusedWarning::DelayedSetLocalScale);
}

ConfusedWarning::ConfusedWarning() = default;
ConfusedWarning::~ConfusedWarning() = default;

Enemy* ConfusedWarning::GetEnemy() const { return _enemy.Get(); }

void ConfusedWarning::Awake() {
    _animator = GetComponent<engine::Animator>();
    _mainCam = engine::Camera::Main();
}

void ConfusedWarning::Setup(Enemy* enemy) {
    _enemy = enemy;
    if (!enemy) return;
    _warningAnimNames = enemy->confusedWarningAnimEnterNames;
    SetupWarning(enemy->confusedWarningPosRef ? enemy->confusedWarningPosRef.Get() : &enemy->GetTransform());
    Invoke("DelayedSetLocalScale", 0.25f);
}

void ConfusedWarning::SetupWarning(Transform* transform) { _warningRefPos = transform; }

void ConfusedWarning::DelayedSetLocalScale() {
    if (Enemy* enemy = _enemy.Get()) GetTransform().SetLocalScale(Vector3(enemy->confusedWarningScale));
}

void ConfusedWarning::OnEnable() {
    _subs.Add(AnimatorStateMachineBehaviourEvents::EventOnStateEnter, this,
              &ConfusedWarning::HandleEventAnimationOnStateEnter);
    _subs.Add(AnimatorStateMachineBehaviourEvents::EventOnStateExit, this,
              &ConfusedWarning::HandleEventAnimationOnStateExit);
    _subs.Add(Enemy::EventEnemyGrabbed, this, &ConfusedWarning::ForceStopAnimation);
    _subs.Add(Enemy::EventEnemyGrabReleased, this,
              static_cast<void (ConfusedWarning::*)(Enemy*)>(&ConfusedWarning::ResetAnimator));
    _subs.Add(Enemy::EventEnemyStunned, this, &ConfusedWarning::SetDisableParam);
}

void ConfusedWarning::OnDisable() { _subs.Clear(); }

void ConfusedWarning::Update() { UpdateWarning(); }

void ConfusedWarning::UpdateWarning() {
    Enemy* enemy = _enemy.Get();
    if (!_mainCam) _mainCam = engine::Camera::Main();
    if (!enemy || !_warningRefPos || !_mainCam) return;
    GetTransform().SetPosition(WarningScreenPoint(*_mainCam, *_warningRefPos, enemy->confusedWarningOffset,
                                                  enemy->GetTransform().GetPosition()));
}

bool ConfusedWarning::IsOwnAnimator(const engine::Animator* animator) const {
    const Enemy* enemy = _enemy.Get();
    return enemy && animator && animator == enemy->GetAnimator();
}

bool ConfusedWarning::IsListed(const engine::AnimatorStateInfo& info) const {
    return std::any_of(_warningAnimNames.begin(), _warningAnimNames.end(),
                       [&](const std::string& name) { return info.IsName(name); });
}

void ConfusedWarning::HandleEventAnimationOnStateEnter(engine::Animator* animator, engine::AnimatorStateInfo info,
                                                       int) {
    if (!IsOwnAnimator(animator)) return;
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
    _animator->SetBool(_ACTIVE_PARAM, false);
}

void ConfusedWarning::ResetAnimator() {
    StopRoutine(_delayResetAnimatorRoutine);
    _delayResetAnimatorRoutine = StartRoutine(DelayResetAnimator());
}

Routine ConfusedWarning::DelayResetAnimator() {
    const float delay = _enemy ? _enemy->confusedWarningDelay : 0.0f;
    co_await Seconds(delay);
    if (_animator) {
        _animator->speed = 1.0f;
        _animator->SetBool(_ACTIVE_PARAM, false);
        _animator->Rebind();
    }
    _delayResetAnimatorRoutine = {};
}
