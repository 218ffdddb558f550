/*
 * Turns an enemy's combat events and its clip or behaviour calls into animator parameters. Two
 * things are tracked side by side: the main state, set through the base's SetAnimationState, and
 * the attack phase, which has its own bools and its own remote call. The master alone listens to
 * the combat events, and each handler first checks that the event is about its own enemy. Attack
 * phases and triggers go to all devices through the network view, or straight to the receiving
 * method without one. The receiving side records the new phase, and later requests are compared
 * with that record.
 */
#include "game/enemies/EnemyAnimationStateHandler.h"

#include "engine/anim/Animator.h"
#include "engine/core/LogLine.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/LogText.h"

using State = AnimationStateHandler::EANIMATION_STATE;
using AttackState = EnemyAnimationStateHandler::EANIMATION_ATTACK_STATE;

void EnemyAnimationStateHandler::Describe(TypeBuilder<EnemyAnimationStateHandler>& t) {
    t.Field("dontSetStunAnimationState", &EnemyAnimationStateHandler::dontSetStunAnimationState)
        .Field("useRigidBodyOnDeath", &EnemyAnimationStateHandler::useRigidBodyOnDeath)
        .Field("deathForce", &EnemyAnimationStateHandler::deathForce)
        .Field("deathTorque", &EnemyAnimationStateHandler::deathTorque);
    // The two RPC names must stay equal to the strings given to view->RPC further down, because
    // the call finds its method by name.
    t.Method("SetAnimationStateStaggered", &EnemyAnimationStateHandler::SetAnimationStateStaggered)
        .Method("SetAnimationStateUnstaggering", &EnemyAnimationStateHandler::SetAnimationStateUnstaggering)
        .Method("SetAnimationStateNormalAttack", &EnemyAnimationStateHandler::SetAnimationStateNormalAttack)
        .Method("SetAnimationStateIdle", &EnemyAnimationStateHandler::SetAnimationStateIdle)
        .Method("TriggerAnimationState", &EnemyAnimationStateHandler::TriggerAnimationState)
        .Method("SetAttackStartupAnimation", &EnemyAnimationStateHandler::SetAttackStartupAnimation)
        .Method("SetAttackActiveAnimation", &EnemyAnimationStateHandler::SetAttackActiveAnimation)
        .Method("SetAttackRecoveryAnimation", &EnemyAnimationStateHandler::SetAttackRecoveryAnimation)
        .Method("SetIdleAnimation", &EnemyAnimationStateHandler::SetIdleAnimation)
        .Method("RPCSetAttackAnimationState", &EnemyAnimationStateHandler::RPCSetAttackAnimationState)
        .Method("RPCTriggerAnimationState", &EnemyAnimationStateHandler::RPCTriggerAnimationState);
}

// Names of the animator's bool parameters, for SetBool. The states that Play needs have other
// names, which AttackStateName gives, and the two sets can't be exchanged.
const char* EnemyAnimationStateHandler::AttackStateParameter(EANIMATION_ATTACK_STATE state) {
    switch (state) {
        case AttackState::STARTUP:
            return "IsAttackingStartup";
        case AttackState::ACTIVE:
            return "IsAttackingActive";
        case AttackState::RECOVERY:
            return "IsAttackingRecovery";
    }
    return "";
}

const char* EnemyAnimationStateHandler::AttackStateName(EANIMATION_ATTACK_STATE state) {
    switch (state) {
        case AttackState::STARTUP:
            return "AttackStartup";
        case AttackState::ACTIVE:
            return "AttackActive";
        case AttackState::RECOVERY:
            return "AttackRecovery";
    }
    return "";
}

const char* EnemyAnimationStateHandler::ToString(EANIMATION_ATTACK_STATE state) {
    switch (state) {
        case AttackState::STARTUP:
            return "STARTUP";
        case AttackState::ACTIVE:
            return "ACTIVE";
        case AttackState::RECOVERY:
            return "RECOVERY";
    }
    return "?";
}

void EnemyAnimationStateHandler::Awake() {
    AnimationStateHandler::Awake();
    // Looks on this object only, so the handler has to sit beside the Enemy component. Without
    // one, every combat event is ignored.
    _enemy = GetComponent<Enemy>();
    _rb = GetComponent<engine::Rigidbody>();
    if (auto* rb = _rb.Get()) rb->SetMaxAngularVelocity(_MAX_ANGULAR_VELOCITY);
}

void EnemyAnimationStateHandler::OnEnable() {
    AnimationStateHandler::OnEnable();
    // Other devices don't subscribe, so a kill, stun or dodge raised there does not start an
    // animation through these handlers.
    if (engine::net::Network::IsMasterClient()) {
        _subs.Add(Enemy::EventEnemyKilled, this, &EnemyAnimationStateHandler::SetKillAnimation);
        _subs.Add(Enemy::EventEnemyStunned, this, &EnemyAnimationStateHandler::ActivateStunAnimation);
        _subs.Add(Enemy::EventEnemyStunReleased, this, &EnemyAnimationStateHandler::DeactivateStunAnimation);
        _subs.Add(Enemy::EventEnemyDodged, this, &EnemyAnimationStateHandler::SetDodgeAnimation);
        // A death with physics leaves the body non-kinematic. An enemy that comes back into use
        // must be under animation control again, or it would go on falling.
        if (useRigidBodyOnDeath)
            if (auto* rb = _rb.Get()) rb->isKinematic = true;
    }
    // Runs on every device. The zero blend time starts the first animation without a visible mix
    // from the old one.
    if (auto* animator = _animator.Get()) animator->CrossFade(initAnimState, 0.0f);
}

void EnemyAnimationStateHandler::OnDisable() {
    AnimationStateHandler::OnDisable();
    _subs.Clear();
    if (auto* animator = _animator.Get()) {
        // Lowers all the bools, so that the next OnEnable doesn't start with a leftover state
        // pulling the animator away from the initial one. StateParameter's result is dereferenced
        // unchecked, so a state added to this list must have a parameter.
        for (State s : {State::IDLE, State::ATTACK, State::KILL, State::STAGGERED, State::STUN, State::DODGE})
            animator->SetBool(*StateParameter(s), false);
        for (AttackState s : {AttackState::STARTUP, AttackState::ACTIVE, AttackState::RECOVERY})
            animator->SetBool(AttackStateParameter(s), false);
    }
}

void EnemyAnimationStateHandler::SetKillAnimation(Enemy* enemy, int) {
    // The event is shared by all enemies, so the sender is compared first. The second test matters
    // when this object has no enemy: a null sender would then compare equal.
    if (enemy != _enemy.Get() || !enemy) return;
    SetAnimationState(State::KILL, false);
    if (useRigidBodyOnDeath)
        if (auto* rb = _rb.Get()) {
            // Must come before the torque and force, which have no effect on a kinematic body.
            // Both work along the body's own axes, but Impulse acts at once while Force is spread
            // over a physics step, so deathForce needs much larger numbers for a similar push.
            rb->isKinematic = false;
            rb->AddRelativeTorque(deathTorque, engine::ForceMode::Impulse);
            rb->AddRelativeForce(deathForce, engine::ForceMode::Force);
        }
}

// dontSetStunAnimationState suppresses only the start of the stun; the release below still returns
// to idle.
void EnemyAnimationStateHandler::ActivateStunAnimation(Enemy* enemy) {
    if (enemy != _enemy.Get() || !enemy || dontSetStunAnimationState) return;
    Debug::Log(engine::LogLine() << "ActivateStunAnimation: " << enemy->GetGameObject().name);
    SetAnimationState(State::STUN, false);
}

void EnemyAnimationStateHandler::DeactivateStunAnimation(Enemy* enemy) {
    if (enemy != _enemy.Get() || !enemy) return;
    Debug::Log(engine::LogLine() << "DeactivateStunAnimation: " << enemy->GetGameObject().name);
    SetAnimationState(State::IDLE, false);
}

void EnemyAnimationStateHandler::SetDodgeAnimation(Enemy* enemy) {
    if (enemy != _enemy.Get() || !enemy) return;
    Debug::Log(engine::LogLine() << "ActivateDodgeAnimation: " << enemy->GetGameObject().name);
    SetAnimationState(State::DODGE, false);
    StartRoutine(DodgeToIdleRoutine());
}

Routine EnemyAnimationStateHandler::DodgeToIdleRoutine() {
    // One frame of the dodge bool is enough for the animator's transition to pick it up.
    co_await NextFrame();
    SetAnimationState(State::IDLE, false);
}

void EnemyAnimationStateHandler::SetAnimationStateStaggered() {
    Debug::Log("SetAnimationStateStaggered()");
    SetAnimationState(State::STAGGERED, false);
    // From here SetAnimationStateIdle is ignored, so a late idle call can't cut the stagger short.
    // SetAnimationStateUnstaggering is the way out: it sets idle itself, past that check, and then
    // clears the flag.
    _isStaggered = true;
}

void EnemyAnimationStateHandler::SetAnimationStateUnstaggering() {
    Debug::Log("SetAnimationStateUnstaggering()");
    SetAnimationState(State::IDLE, false);
    _isStaggered = false;
}

void EnemyAnimationStateHandler::SetAnimationStateNormalAttack() { SetAnimationState(State::ATTACK, false); }

void EnemyAnimationStateHandler::SetAnimationStateIdle() {
    if (_isStaggered) return;
    Debug::Log("SetAnimationStateIdle()");
    SetAnimationState(State::IDLE, false);
}

// A null object is not a match: it differs from the game object's address, and the cast of null
// gives null.
bool EnemyAnimationStateHandler::IsOwnObject(const Object* obj) const {
    if (obj == &GetGameObject()) return true;
    // An event may also name a component of the object.
    const auto* c = dynamic_cast<const Component*>(obj);
    return c && &c->GetGameObject() == &GetGameObject();
}

// Also answers "null" for an object that is neither a game object nor a component, so the log line
// can be built in any case.
std::string EnemyAnimationStateHandler::NameOf(const Object* obj) const {
    if (const auto* go = dynamic_cast<const GameObject*>(obj)) return go->name;
    if (const auto* c = dynamic_cast<const Component*>(obj)) return c->GetGameObject().name;
    return "null";
}

void EnemyAnimationStateHandler::SetIdleAnimation(Object* obj) {
    if (!IsOwnObject(obj)) return;
    Debug::Log("SetIdleAnimation() " + NameOf(obj));
    SetAnimationState(State::IDLE, true);
}

// A repeated startup is not forced, so the setter drops it and the running animation isn't
// restarted.
void EnemyAnimationStateHandler::SetAttackStartupAnimation(Object* obj) {
    if (!IsOwnObject(obj)) return;
    Debug::Log("SetAttackStartupAnimation: " + NameOf(obj));
    SetAttackAnimationState(AttackState::STARTUP, false);
}

void EnemyAnimationStateHandler::SetAttackActiveAnimation(Object* obj) {
    if (!IsOwnObject(obj)) return;
    Debug::Log("SetAttackActiveAnimation: " + NameOf(obj));
    // Forces a restart only when the phase is already ACTIVE. Going from STARTUP to ACTIVE is a
    // plain change of bools, while a second ACTIVE in a row would be dropped as no change and so
    // must replay its animation from the beginning.
    SetAttackAnimationState(AttackState::ACTIVE, _currentAttackState == AttackState::ACTIVE);
}

// Recovery closes the attack, so the main state goes back to idle after the phase is set. A
// staggered enemy ignores the call altogether, and a killed one still changes phase but keeps its
// death state.
void EnemyAnimationStateHandler::SetAttackRecoveryAnimation(Object* obj) {
    if (!IsOwnObject(obj) || _currentState == State::STAGGERED) return;
    Debug::Log("SetAttackRecoveryAnimation: " + NameOf(obj));
    SetAttackAnimationState(AttackState::RECOVERY, false);
    if (_currentState != State::KILL) SetAnimationState(State::IDLE, false);
}

// Decides and sends, but doesn't record the phase; the receiving method does that on each device.
// The speed is worked out once here and sent along, so every device plays the attack at the
// sender's speed.
void EnemyAnimationStateHandler::SetAttackAnimationState(EANIMATION_ATTACK_STATE newState, bool forceAnimationReset) {
    if (newState == _currentAttackState && !forceAnimationReset) return;
    Debug::Log(std::string("SetAttackAnimationState: ") + ToString(newState) + " " + ToLogText(forceAnimationReset));
    const float speed = GetAnimationSpeed(State::ATTACK);
    if (auto* view = View())
        view->RPC("RPCSetAttackAnimationState", engine::net::RpcTarget::All, newState, forceAnimationReset, speed);
    else
        RPCSetAttackAnimationState(newState, forceAnimationReset, speed);
}

void EnemyAnimationStateHandler::RPCSetAttackAnimationState(EANIMATION_ATTACK_STATE newState, bool forceAnimationReset,
                                                            float animSpeed) {
    Debug::Log(std::string("RPCSetAttackAnimationState: ") + ToString(newState) + " " + ToLogText(forceAnimationReset) +
               " " + ToLogText(animSpeed));
    engine::Animator* animator = _animator.Get();
    // A replay needs both the force flag and an unchanged phase. Rebind puts the animator back to
    // its start, so it has to come before Play, the speed and the bools.
    if (forceAnimationReset && newState == _currentAttackState && animator) {
        animator->Rebind();
        animator->Play(AttackStateName(newState), -1, 0.0f);
    }
    if (animator) {
        animator->speed = animSpeed;
        // Old bool off first, then the new one on. In a replay both are the same parameter, and
        // the opposite order would leave it false.
        animator->SetBool(AttackStateParameter(_currentAttackState), false);
        animator->SetBool(AttackStateParameter(newState), true);
    }
    // Written last, because the replay test and the lowering of the old bool need the previous
    // phase. It is recorded even without an animator, so later requests still compare correctly.
    _currentAttackState = newState;
}

void EnemyAnimationStateHandler::TriggerAnimationState(std::string animatorTriggerName) {
    Debug::Log("TriggerAnimationState " + animatorTriggerName);
    if (auto* view = View())
        view->RPC("RPCTriggerAnimationState", engine::net::RpcTarget::All, animatorTriggerName);
    else
        RPCTriggerAnimationState(animatorTriggerName);
}

void EnemyAnimationStateHandler::RPCTriggerAnimationState(std::string animatorTriggerName) {
    engine::Animator* animator = _animator.Get();
    if (!animator) return;
    Debug::Log("RPCTriggerAnimationState " + animatorTriggerName);
    // Lowers the current phase's bool before firing the trigger, so the attack parameter doesn't
    // compete with the triggered animation. The recorded phase itself stays unchanged.
    animator->SetBool(AttackStateParameter(_currentAttackState), false);
    animator->SetTrigger(animatorTriggerName);
}
