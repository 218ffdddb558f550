#pragma once
// The small ghost of the wave battle: it throws with either hand, casts a projected shadow, and feels the beam's
// scorch marks a few frames after their particles touch it.
#include "engine/anim/Animator.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "game/enemies/Enemy.h"

class RootMotionApply;

class MiniGlorbEnemy : public Enemy {
    NAURO_TYPE(MiniGlorbEnemy, Enemy)
public:
    static constexpr const char* _ANIM_PARAM_ATTACKING_NAME = "IsAttackingThrowLeft";
    static constexpr const char* _ANIM_PARAM_ATTACKING_NAME_V2 = "IsAttackingThrowRight";

    Ref<engine::SkinnedMeshRenderer> miniglorbSkinnedMeshRenderer;
    Ref<engine::Projector> shadowProjector;
    int framesDelayForScorchmarksTouch = 10;

    static void Describe(TypeBuilder<MiniGlorbEnemy>& t);

    bool Kill(int group) override;
    bool IsDoingAttackingAnimation() override;
    // Called by animation events.
    void InstaKill() { Enemy::Kill(); }
    void SetAnimatorSpeed(float value);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnParticleCollision(GameObject& other) override;

private:
    Ref<RootMotionApply> _rootMotionApply;
};
