#pragma once
// The icon over an enemy shown (animator bool "IsActive") while the enemy's animator is in one of its listed
// states; hidden when the enemy is grabbed, stunned or leaves those states. Made by the canvas manager, once per
// enemy; it follows the enemy's screen position and is parked off the screen while the enemy is behind the camera.
#include "game/enemies/EnemyWarning.h"

class ConfusedWarning : public EnemyWarning {
    NAURO_TYPE(ConfusedWarning, EnemyWarning)
public:
    static constexpr const char* _ACTIVE_PARAM = "IsActive";

    ConfusedWarning();
    ~ConfusedWarning() override;

    using EnemyWarning::ResetAnimator;
    void ResetAnimator(Enemy* enemy);
    void ForceStopAnimation(Enemy* enemy);
    void SetDisableParam(Enemy* enemy);
    void HandleEventAnimationOnStateEnter(engine::Animator* animator, engine::AnimatorStateInfo info, int layer);
    void HandleEventAnimationOnStateExit(engine::Animator* animator, engine::AnimatorStateInfo info, int layer);

protected:
    void Awake() override;
    void OnEnable() override;
    // Kept from creation, looked up again only once it is gone.
    engine::Camera* WarningCamera() override;
    void RestartAnimator(engine::Animator& animator) override;

private:
    Ref<engine::Camera> _mainCam;
};
