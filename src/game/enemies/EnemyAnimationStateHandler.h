#pragma once
// Ties an enemy's animator to the enemy event bus: death plays the dying state (optionally throwing the body with
// physics), a stun the stunned state, the stun's end and a dodge return to idle; animation events of the attack
// clips step through the attack phases.
#include "game/enemies/AnimationStateHandler.h"

namespace engine {
class Rigidbody;
}
class Enemy;

class EnemyAnimationStateHandler : public AnimationStateHandler {
    NAURO_TYPE(EnemyAnimationStateHandler, AnimationStateHandler)
public:
    enum class EANIMATION_ATTACK_STATE { STARTUP = 0, ACTIVE = 1, RECOVERY = 2 };
    static constexpr float _MAX_ANGULAR_VELOCITY = 10.0f; // radians per second

    bool dontSetStunAnimationState = false;
    bool useRigidBodyOnDeath = false;
    Vector3 deathForce{0.0f};  // in the body's own axes
    Vector3 deathTorque{0.0f}; // in the body's own axes

    static void Describe(TypeBuilder<EnemyAnimationStateHandler>& t);

    static const char* AttackStateParameter(EANIMATION_ATTACK_STATE state);
    static const char* AttackStateName(EANIMATION_ATTACK_STATE state);
    static const char* ToString(EANIMATION_ATTACK_STATE state);

    // Content requests.
    void SetAnimationStateStaggered();
    void SetAnimationStateUnstaggering();
    void SetAnimationStateNormalAttack();
    void SetAnimationStateIdle();
    void TriggerAnimationState(std::string animatorTriggerName);
    // Animation-event targets; each acts only when the named object is the handler's own.
    void SetAttackStartupAnimation(Object* obj);
    void SetAttackActiveAnimation(Object* obj);
    void SetAttackRecoveryAnimation(Object* obj);
    void SetIdleAnimation(Object* obj);
    void SetAttackAnimationState(EANIMATION_ATTACK_STATE newState, bool forceAnimationReset);

    // Event-bus handlers, for the own enemy only.
    void SetKillAnimation(Enemy* enemy, int group);
    void ActivateStunAnimation(Enemy* enemy);
    void DeactivateStunAnimation(Enemy* enemy);
    void SetDodgeAnimation(Enemy* enemy);

    // Remote-call receivers.
    void RPCSetAttackAnimationState(EANIMATION_ATTACK_STATE newState, bool forceAnimationReset, float animSpeed);
    void RPCTriggerAnimationState(std::string animatorTriggerName);

    EANIMATION_ATTACK_STATE CurrentAttackState() const { return _currentAttackState; }
    bool IsStaggered() const { return _isStaggered; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool IsOwnObject(const Object* obj) const;
    std::string NameOf(const Object* obj) const;
    Routine DodgeToIdleRoutine();

    Ref<Enemy> _enemy;
    Ref<engine::Rigidbody> _rb;
    bool _isStaggered = false;
    EANIMATION_ATTACK_STATE _currentAttackState = EANIMATION_ATTACK_STATE::RECOVERY;
    Subscriptions _subs{this};
};
