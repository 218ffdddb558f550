#pragma once
// The icon over an enemy shown (animator bool "IsActive") while the enemy's animator is in one of its listed
// states; hidden when the enemy is grabbed, stunned or leaves those states. Made by the canvas manager, once per
// enemy; it follows the enemy's screen position and is parked off the screen while the enemy is behind the camera.
#include <string>
#include <vector>

#include "game/Prelude.h"

namespace engine {
class Animator;
class Camera;
struct AnimatorStateInfo;
} // namespace engine
class Enemy;

class ConfusedWarning : public engine::Component {
    NAURO_TYPE(ConfusedWarning, engine::Component)
public:
    static constexpr const char* _ACTIVE_PARAM = "IsActive";

    static void Describe(engine::TypeBuilder<ConfusedWarning>& t);

    ConfusedWarning();
    ~ConfusedWarning() override;

    void Setup(Enemy* enemy);
    void SetupWarning(Transform* transform);
    void DelayedSetLocalScale();
    void UpdateWarning();
    void ResetAnimator();
    void ResetAnimator(Enemy* enemy);
    void ForceStopAnimation(Enemy* enemy);
    void SetDisableParam(Enemy* enemy);
    void HandleEventAnimationOnStateEnter(engine::Animator* animator, engine::AnimatorStateInfo info, int layer);
    void HandleEventAnimationOnStateExit(engine::Animator* animator, engine::AnimatorStateInfo info, int layer);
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
    bool IsListed(const engine::AnimatorStateInfo& info) const;
    bool IsOwnAnimator(const engine::Animator* animator) const;

    Ref<Transform> _warningRefPos;
    Ref<Enemy> _enemy;
    Ref<engine::Animator> _animator;
    Ref<engine::Camera> _mainCam;
    RoutineHandle _delayResetAnimatorRoutine;
    std::vector<std::string> _warningAnimNames;
    Subscriptions _subs{this};
};
