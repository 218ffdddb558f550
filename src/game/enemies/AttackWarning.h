#pragma once
// The icon over an enemy that plays its short warning animation when the enemy's animator enters one of its listed
// attack states. Made by the canvas manager, once per enemy; it follows the enemy's screen position and is parked
// off the screen while the enemy is behind the camera.
#include <string>
#include <vector>

#include "game/Prelude.h"

namespace engine {
class Animator;
struct AnimatorStateInfo;
} // namespace engine
class Enemy;

class AttackWarning : public engine::Component {
    NAURO_TYPE(AttackWarning, engine::Component)
public:
    static void Describe(engine::TypeBuilder<AttackWarning>& t);

    AttackWarning();
    ~AttackWarning() override;

    void Setup(Enemy* enemy);
    void SetupWarning(Transform* transform);
    void DelayedSetLocalScale();
    void UpdateWarning();
    void ResetAnimator();
    void ForceStopAnimation(Enemy* enemy, int group);
    void HandleEventAnimationOnStateEnter(engine::Animator* animator, engine::AnimatorStateInfo info, int layer);
    Enemy* GetEnemy() const;
    engine::Animator* GetAnimator() const { return _animator.Get(); }
    bool IsWaitingToRestart() const { return _delayResetAnimatorRoutine.IsRunning(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Routine DelayResetAnimator();

    Ref<Transform> _warningRefPos;
    Ref<Enemy> _enemy;
    Ref<engine::Animator> _animator;
    RoutineHandle _delayResetAnimatorRoutine;
    std::vector<std::string> _warningAnimNames;
    Subscriptions _subs{this};
};
