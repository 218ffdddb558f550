// The enemy's combat: damage, stun, death and stagger, behaviour shut-down, dodge, grab, touch damage to the
// player and the resets.
#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PrimitiveColliders.h"
#include "game/behaviours/EnemyBehaviour.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/LogText.h"
#include "game/player/Player.h"

namespace {
// Damage after defence, rounded half to even and kept within the int range. The quotient is float, as all the
// game's arithmetic is: 3 / 0.4 is 7.5 there (and rounds to 8), not the 7.4999... of a double.
int DefendedDamage(int damage, float defenseModifier) {
    // Under the default rounding mode nearbyint sends ties to the even number: 5 / 2 = 2.5 gives
    // 2, while 7 / 2 = 3.5 gives 4. The caller has to pass a modifier above 0.
    const float quotient = std::nearbyint(static_cast<float>(damage) / defenseModifier);
    // INT_MAX as a float rounds up to 2147483648, which no longer fits an int, so the test is >=
    // and not >. Casting a quotient outside the range would be undefined behaviour.
    if (quotient >= static_cast<float>(INT_MAX)) return INT_MAX;
    if (quotient <= static_cast<float>(INT_MIN)) return INT_MIN;
    return static_cast<int>(quotient);
}
} // namespace

// A group of -1 goes along when the caller names none.
void Enemy::Damage(int damage) { Damage(damage, -1); }

// Does not touch the health itself. With a network view the damage goes out as a remote call and
// the method returns at once, so that the direct call below does not apply it again; offline, or
// without a view, RPCDamage runs right here.
void Enemy::Damage(int damage, int group) {
    if (!_offlineView) {
        if (auto* view = GetNetworkView()) {
            view->RPC("RPCDamage", engine::net::RpcTarget::All, damage, group, false);
            return;
        }
    }
    RPCDamage(damage, group, false);
}

void Enemy::Damage(int damage, int, std::optional<Vector3>, int) { Damage(damage, -1); }

void Enemy::DamageNoAnimation(int damage, int group) {
    if (!_offlineView) {
        if (auto* view = GetNetworkView()) {
            view->RPC("RPCDamage", engine::net::RpcTarget::All, damage, group, true);
            return;
        }
    }
    RPCDamage(damage, group, true);
}

// The extra event is raised on the calling machine only and is not part of the remote call. It
// carries the damage before defence.
void Enemy::DamageByOwnBullet(int damage) {
    Damage(damage, -1);
    if (EventEnemyDamagedByOwnBullet.HasListeners()) EventEnemyDamagedByOwnBullet.Raise(this, -1, damage);
}

// The one place where damage reaches the health. The events go out first, so their listeners still
// read the old health and get the raw damage, not the defended one.
void Enemy::RPCDamage(int damage, int group, bool skipAnimation) {
    if (EventEnemyDamaged.HasListeners()) EventEnemyDamaged.Raise(this, group, damage);
    if (!skipAnimation && EventEnemyDamageAnimated.HasListeners()) EventEnemyDamageAnimated.Raise(this, group, damage);

    // A negative modifier is written back as 0 and so ends in the no-loss branch below, instead of
    // turning damage into healing.
    defenseModifier = std::max(0.0f, defenseModifier);
    if (defenseModifier > 0.0f) {
        // The modifier divides: 10 damage at a modifier of 4 costs 2 health (2.5 rounded to even),
        // at 0.5 it costs 20. The health may drop below 0.
        _health -= DefendedDamage(damage, defenseModifier);
    } else {
        // A zero divisor would be an infinite quotient: such an enemy takes no health loss at all.
        Debug::LogWarning("Enemy '" + GetGameObject().name +
                          "' has a defenseModifier of 0: the damage takes no health. Give it a positive value.");
    }

    if (GameObject* fx = damageVFX.Get()) fx->SetActive(true);
    Debug::Log("[" + std::to_string(Time::frameCount) + "]: Enemy '" + GetGameObject().name +
               "' Damaged!: " + std::to_string(damage) + " . HP left: " + std::to_string(_health));

    // A hit during a running flash leaves the fade alone instead of starting it again from full
    // colour.
    if (!skipAnimation && showDamageColorChange && !_showingVisualDamage) {
        _showingVisualDamage = true;
        _damageColor = Color(1.0f);
    }

    // An enemy that is already dead takes this branch as well, so further hits do not call Kill
    // again. During an attack animation the stun is only noted in _setStunnedWhenAvailable, which
    // lets the attack go on.
    if (_health > 0 || _isDead) {
        if (!IsDoingAttackingAnimation())
            SetStunned(true);
        else
            _setStunnedWhenAvailable = true;
    } else {
        // Ends a running stun first, with its release event and the collider back at its normal
        // size, and drops a noted stun request. Kill then finds the enemy unstunned.
        SetStunned(false);
        Kill(group);
    }
}

// Switches the stun on or off. Only a real change raises an event or moves a timer; a noted
// request is dropped in every case, even when the stun is refused below.
void Enemy::SetStunned(bool enabled) {
    _setStunnedWhenAvailable = false;
    const float now = Time::time;
    // Only switching on can be refused. A release has to get through, or the enemy would stay
    // stunned with the enlarged collider.
    if (enabled && (_onStunReleaseInvul || preventDefaultStun)) {
        Debug::Log("NOT setting Stunned True because one of these is True -> _onStunReleaseInvul: " +
                   ToLogText(_onStunReleaseInvul) + " preventDefaultStun: " + ToLogText(preventDefaultStun));
        if (_onStunReleaseInvul)
            Debug::Log("StunReleaseInvulTime left: " + ToLogText(now - _currentStunReleaseInvulTime) +
                       " Enemy.stunReleaseInvulTime: " + ToLogText(stunReleaseInvulTime));
        return;
    }
    // A second stun during a running one changes nothing here, so it does not restart
    // _currentStunTime.
    if (enabled != _isStunned) {
        if (enabled) {
            _currentStunTime = now;
            // The radius is worked out from the stored size and not from the current radius, so
            // repeated stuns cannot add up: a size of 0.5 with a multiplier of 2 gives 1.0 each
            // time.
            if (auto* collider = hittableCollider.Get())
                collider->radius = colliderStunSizeMultiplier * _hittableColliderSize;
            Debug::Log("Event Enemy Stunned! " + GetGameObject().name);
            if (EventEnemyStunned.HasListeners()) EventEnemyStunned.Raise(this);
            _isDodging = false;
        } else {
            Debug::Log("Event Enemy Stun Released! " + GetGameObject().name);
            if (EventEnemyStunReleased.HasListeners()) EventEnemyStunReleased.Raise(this);
            // Opens the time in which new stuns are refused. It starts at the release, not at the
            // hit that caused the stun.
            _onStunReleaseInvul = true;
            _currentStunReleaseInvulTime = now;
            if (auto* collider = hittableCollider.Get()) collider->radius = _hittableColliderSize;
        }
    }
    // Written after the events, so their listeners still read the previous value.
    _isStunned = enabled;
}

bool Enemy::Kill() { return Kill(-1); }

// Returns true only when this call made the enemy dead. An unkillable enemy is staggered instead
// and gives false, as does one that is already dead or staggered.
bool Enemy::Kill(int group) {
    if (!_isDead && !isUnkillable) {
        // Raised before any state changes, so listeners still see the enemy alive, with its
        // behaviours not yet shut down by this call.
        if (EventEnemyKilled.HasListeners()) EventEnemyKilled.Raise(this, group);
        if (engine::net::Network::IsMasterClient()) {
            // With runDeadBehavioursOnKill the nodes that react to death are spared; without it
            // every running behaviour is stopped.
            if (runDeadBehavioursOnKill) {
                DisableBehavioursForStaggeredOrDeadState(true);
            } else {
                for (size_t i = 0; i < _enemyBehaviours.size(); ++i)
                    if (EnemyBehaviour* b = _enemyBehaviours[i].Get(); b && b->IsRunning) b->ForceDisableBehaviour();
            }
        }
        isShootable = false;
        _isDead = true;
        // No release event on death, but the hit collider goes back to its size: a pooled enemy killed while
        // stunned (by the trap or a kill-all) would otherwise come back with the enlarged one.
        if (_isStunned)
            if (auto* collider = hittableCollider.Get()) collider->radius = _hittableColliderSize;
        _isStunned = false;
        Debug::Log("Enemy Dead!: " + GetGameObject().name);
        return true;
    }
    // _isStaggered lets the event out once per stagger. Further lethal hits only reach the log
    // lines below, until Reset or SoftReset clears the flag.
    if (!_isDead && isUnkillable && !_isStaggered) {
        _isStaggered = true;
        if (EventEnemyStaggered.HasListeners()) EventEnemyStaggered.Raise(this, group);
        return false;
    }
    Debug::Log("Is enemy already killed? " + ToLogText(_isDead));
    Debug::Log("Is enemy already staggered? " + ToLogText(_isStaggered));
    return false;
}

// Stops the behaviours but spares those that have to react to the death or the stagger. The
// animator triggers are cleared on every client that calls this, the behaviours only on the master
// client. Passing true, as Kill does, also gives up the nodes waiting for STAGGERED.
void Enemy::DisableBehavioursForStaggeredOrDeadState(bool disableStaggered) {
    Debug::Log("Enemy.DisableBehavioursForStaggeredState()!");
    ClearAllAnimatorStateParams();
    if (!engine::net::Network::IsMasterClient()) return;
    for (size_t i = 0; i < _enemyBehaviours.size(); ++i) {
        EnemyBehaviour* b = _enemyBehaviours[i].Get();
        if (!b) continue;
        // Only these two node kinds themselves (not kinds derived from them) keep their death reactions.
        const std::string& kind = b->GetType().name;
        if (kind == "EnemyBehaviourChanger" || kind == "EnemyBehaviourCustomAction") {
            // The kinds are judged one by one, so a node is spared only if all of them are on the
            // keep list: one with DEAD alone stays, one with DEAD and a kind not on the list is
            // disabled. Unlike the branch below, this one does not ask whether the node is
            // running.
            for (ETRIGGER trigger : b->GetTriggerKinds()) {
                const bool keep = trigger == ETRIGGER::DEAD || trigger == ETRIGGER::ENEMY_GRABBED ||
                                  trigger == ETRIGGER::ENEMY_RELEASED ||
                                  (trigger == ETRIGGER::STAGGERED && !disableStaggered);
                if (keep)
                    Debug::Log("* Ignoring disable of: '" + b->Name +
                               "' behaviour. Type: " + std::string(ToString(trigger)));
                else
                    b->ForceDisableBehaviour();
            }
        } else if (b->IsRunning) {
            b->ForceDisableBehaviour();
        }
    }
}

void Enemy::ForceDisableAllBehaviours() {
    Debug::Log("Enemy.ForceDisableAllBehaviours()!");
    ClearAllAnimatorStateParams();
    if (!engine::net::Network::IsMasterClient()) return;
    for (size_t i = 0; i < _enemyBehaviours.size(); ++i)
        if (EnemyBehaviour* b = _enemyBehaviours[i].Get(); b && b->IsRunning) b->ForceDisableBehaviour();
}

// Resets the triggers only; bools and numbers keep their values. A trigger still waiting to be
// used could otherwise start its transition after the state has moved on.
void Enemy::ClearAllAnimatorStateParams() {
    Debug::Log("Enemy.ClearAllAnimatorStateParams()");
    engine::Animator* animator = _animator.Get();
    if (!animator) return;
    for (const engine::AnimatorParameterValue& p : animator->GetParameters())
        if (p.type == engine::AnimatorControllerParameterType::Trigger) animator->ResetTrigger(p.name);
}

void Enemy::CaughtByTrap() {
    Debug::Log("Enemy.CaughtByTrap()!");
    ClearAllAnimatorStateParams();
    // Set after the clearing, so no older trigger competes with the trapped state.
    if (auto* animator = _animator.Get()) animator->SetBool(_ANIM_PARAM_TRAPPED_NAME, true);
}

// The parameter is looked up before it is read, so an enemy without an animator, or whose animator
// lacks it, counts as not attacking.
bool Enemy::IsDoingAttackingAnimation() {
    engine::Animator* animator = _animator.Get();
    return animator && animator->HasParameter(_ANIM_PARAM_ATTACKING_NAME) &&
           animator->GetBool(_ANIM_PARAM_ATTACKING_NAME);
}

bool Enemy::CanDodge() {
    return !_isStunned && (canDodgeWhileAttacking || (!IsDoingAttackingAnimation() && dodgeChance > 0.0f));
}

void Enemy::Dodge() {
    if (!_offlineView) {
        if (auto* view = GetNetworkView()) {
            view->RPC("RPCDodge", engine::net::RpcTarget::All, false);
            return;
        }
    }
    RPCDodge(false);
}

// Listeners are told before _isDodging is set and the dodge clock starts from 0, so they still
// read the state before the dodge.
void Enemy::RPCDodge(bool skipAnimation) {
    if (EventEnemyDodged.HasListeners()) EventEnemyDodged.Raise(this);
    if (!skipAnimation && EventEnemyDodgeAnimated.HasListeners()) EventEnemyDodgeAnimated.Raise(this);
    _isDodging = true;
    _currentDodgeTime = 0.0f;
    Debug::Log("Enemy '" + GetGameObject().name + "' RPCDodge!");
}

void Enemy::SetGrabbed(bool value) {
    // The grab flag is not written here, so a take always reads as a change and a release never does.
    if (value != IsGrabbed()) {
        if (EventEnemyGrabbed.HasListeners()) EventEnemyGrabbed.Raise(this);
    } else {
        if (EventEnemyGrabReleased.HasListeners()) EventEnemyGrabReleased.Raise(this);
    }
}

void Enemy::OnTriggerEnter(engine::Collider& other) {
    if (!canDamagePlayerOnTouch || !other.CompareTag("Player")) return;
    Player* player = other.GetComponentInParent<Player>();
    if (!player) {
        Debug::LogError("Something's wrong! Obj: " + other.GetGameObject().name +
                        " has the 'Player' tag, but doesn't have the Player script!");
        return;
    }
    // The handle is kept so that OnTriggerExit can stop the routine. A touch damage of 0 or less
    // starts none.
    if (damageOnTouchPlayer > 0) _damageTouchPlayerRoutine = StartRoutine(DamagePlayerRoutine(Ref<Component>(player)));
}

void Enemy::OnTriggerExit(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    StopRoutine(_damageTouchPlayerRoutine);
    _damageTouchPlayerRoutine = {};
}

Routine Enemy::DamagePlayerRoutine(Ref<Component> target) {
    // The loop test reads the clock the wait counts on (double game time) in the wait's own form, so a wait of one
    // period always passes the test that follows it.
    Debug::Log("Enemy: " + GetGameObject().name + " DamagePlayer() Time.time: " +
               ToLogText(static_cast<float>(Time::timeAsDouble - _lastPlayerTouchDamageGivenTime)));
    // The time of the last hit outlives the routine, so stepping out and in again earns no early
    // hit. With a period of 1 s and a hit at 10.0, a new touch at 10.5 fails 10.5 >= 11.0 and ends
    // at once.
    while (Time::timeAsDouble >= _lastPlayerTouchDamageGivenTime + damageFrequencyOnTouchPlayer) {
        // Looked up again on each pass, because the player may be destroyed during the wait. The
        // cast holds because OnTriggerEnter passes in a Player.
        auto* player = static_cast<Player*>(target.Get());
        if (!player) co_return;
        _lastPlayerTouchDamageGivenTime = Time::timeAsDouble;
        Debug::Log("Enemy: '" + GetGameObject().name + "' giving Touch Damage to Player!");
        player->Damage(damageOnTouchPlayer, true);
        co_await engine::Seconds(damageFrequencyOnTouchPlayer);
    }
}

// Full reset: the master client restores state, health and behaviours, while the rotation below is
// corrected on every client that calls it. No event is raised.
void Enemy::Reset() {
    if (engine::net::Network::IsMasterClient()) {
        _isDead = false;
        _isStaggered = false;
        _health = initHealth;
        isShootable = _initIsShootable;
        for (size_t i = 0; i < _enemyBehaviours.size(); ++i)
            if (EnemyBehaviour* b = _enemyBehaviours[i].Get()) b->Reset();
    }
    Transform& t = GetTransform();
    // Adds the shortest turn from the enemy's up axis to the world's. An enemy tilted by 30
    // degrees is turned back by 30; one already upright stays as it is.
    t.SetRotation(engine::FromToRotation(t.GetUp(), Vector3(0.0f, 1.0f, 0.0f)) * t.GetRotation());
}

// Lighter than Reset: health comes from softResetHealth, behaviours and rotation are left alone,
// and there is no master check. The event comes last, so listeners read the restored values.
void Enemy::SoftReset() {
    _isDead = false;
    _isStaggered = false;
    isShootable = _initIsShootable;
    _health = softResetHealth;
    if (EventEnemySoftReset.HasListeners()) EventEnemySoftReset.Raise(this);
}

// Sets the value as it is, with no limit and no death check: a health of 0 does not kill here, but
// the next RPCDamage will then call Kill unless the health is above 0 again.
void Enemy::ForceSetEnemyHealth(int health) {
    _health = health;
    Debug::Log("Enemy " + GetGameObject().name + " health was forced to: " + std::to_string(health));
}
