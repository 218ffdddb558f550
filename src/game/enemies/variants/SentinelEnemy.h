#pragma once
// The sentinel: it stands guard a few metres in front of the player, behind a shield, and glares with its eyes
// across the screen. Its companions: the eye relay of its animation, the eyes canvas of the HUD, the shield's
// animator switch and the shield's hit effect (SentinelShieldEffect.h).
#include "engine/anim/Animator.h"
#include "engine/physics/PrimitiveColliders.h"
#include "game/enemies/Enemy.h"

class SentinelEnemy : public Enemy {
    NAURO_TYPE(SentinelEnemy, Enemy)
public:
    static constexpr const char* _ANIM_PARAM_ATTACKING_NAME = "IsAttacking_V1";
    static constexpr const char* _ANIM_PARAM_ATTACKING_NAME_V2 = "IsAttacking_V2";
    static constexpr const char* _ANIM_PARAM_ATTACKING_NAME_V2_SPEED = "IsAttacking_V2_Speed";

    float distanceFromPlayer = 2.0f; // metres in front of the player
    // Switched off until the sentinel has taken its place; the first in the children when not set.
    Ref<engine::CapsuleCollider> _capsuleCollider;

    static void Describe(TypeBuilder<SentinelEnemy>& t);

    bool IsDoingAttackingAnimation() override;
    void SetupPosition();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// On the sentinel's animator: its clip event lights the eyes on the HUD.
class SentinelEyeController : public engine::Component {
    NAURO_TYPE(SentinelEyeController, engine::Component)
public:
    static void Describe(TypeBuilder<SentinelEyeController>& t) {
        t.Method("PlaySentinelEyes", &SentinelEyeController::PlaySentinelEyes);
    }
    void PlaySentinelEyes();
};

// The HUD's glaring eyes; the canvas that started last is the one shown.
class SentinelEyesCanvas : public engine::Component {
    NAURO_TYPE(SentinelEyesCanvas, engine::Component)
public:
    Ref<engine::Animator> _animator;

    static void Describe(TypeBuilder<SentinelEyesCanvas>& t) { t.Field("_animator", &SentinelEyesCanvas::_animator); }
    // Sets "FireThemUp" on the registered canvas; nothing without one.
    static void ShowEyes();
    static SentinelEyesCanvas* Registered() { return _instance.Get(); }

protected:
    void Start() override { _instance = this; }

private:
    static inline Ref<SentinelEyesCanvas> _instance;
};

// Switches the shield's animator between its raised and lowered states; called by animation events.
class SentinelShieldAnimatorController : public engine::Component {
    NAURO_TYPE(SentinelShieldAnimatorController, engine::Component)
public:
    static void Describe(TypeBuilder<SentinelShieldAnimatorController>& t) {
        t.Method("ActivateShield", &SentinelShieldAnimatorController::ActivateShield)
            .Method("DeactivateShield", &SentinelShieldAnimatorController::DeactivateShield);
    }
    void ActivateShield();
    void DeactivateShield();

protected:
    void Awake() override { _animator = GetComponent<engine::Animator>(); }

private:
    Ref<engine::Animator> _animator;
};
