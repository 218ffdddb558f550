/*
 * Kill decides between three outcomes: a real death, a shutdown because the player died first, or
 * a stagger that can be repeated. A stagger switches the player's collider off and SoftReset
 * switches it back on, so the two work as a pair. The player is looked up once in Awake, and the
 * player's death is noted through a subscription held while this object is enabled.
 */
#include "game/enemies/variants/GulporEnemy.h"

#include "engine/physics/Collider.h"
#include "engine/render/ImageEffects.h"
#include "game/player/Player.h"
#include "game/player/QuorilGun.h"

void GulporEnemy::Describe(TypeBuilder<GulporEnemy>&) {}

void GulporEnemy::Awake() {
    Enemy::Awake();
    _player = engine::FindObjectOfType<Player>();
}

void GulporEnemy::OnEnable() {
    Enemy::OnEnable();
    _subs.Add(Player::EventPlayerKilled, this, &GulporEnemy::HandlePlayerKilled);
}

void GulporEnemy::OnDisable() {
    Enemy::OnDisable();
    _subs.Clear();
}

void GulporEnemy::Start() {
    if (QuorilGun* gun = engine::FindObjectOfType<QuorilGun>(true)) {
        if (engine::OutlineGlowEffect* highlight = gun->highlightFX.Get()) highlight->SetEnabled(true);
        Debug::Log("Quorilgun.highlightFX Enabled for Gulpor Battle ...");
    }
}

void GulporEnemy::SetPlayerCollider(bool enabled) {
    if (Player* player = _player.Get())
        if (engine::Collider* collider = player->PlayerCollider()) collider->SetEnabled(enabled);
}

bool GulporEnemy::Kill(int group) {
    if (IsDead()) {
        Debug::Log("Is enemy already killed? True");
        return false;
    }
    if (!isUnkillable) {
        // Unlike the base, the graph keeps running and the stun stays: the ghost plays its own death out.
        if (EventEnemyKilled.HasListeners()) EventEnemyKilled.Raise(this, group);
        // The killed event has already gone out, so its listeners run before the dead state is set
        // and before the ghost stops being shootable.
        SetDeadState(true);
        isShootable = false;
        Debug::Log("Enemy Dead!: " + GetGameObject().name);
        return true;
    }
    // A dead player leaves nobody to finish the capture, so the behaviours are shut down and no
    // stagger begins. The result is false, as it is for a stagger; true means a real death.
    if (_playerWasKilled) {
        Debug::Log("Player was killed right before hitting Gulpor haha! What a luck ..");
        ForceDisableAllBehaviours();
        return false;
    }
    // Every killing call at zero health staggers again, also an already staggered ghost.
    Debug::Log("Enemy Staggered!: " + GetGameObject().name);
    // Parameters are cleared first; clearing them after the next call could wipe what the stagger
    // has just set.
    ClearAllAnimatorStateParams();
    SetStaggeredState(true);
    SetPlayerCollider(false);
    if (EventEnemyStaggered.HasListeners()) EventEnemyStaggered.Raise(this, group);
    return false;
}

void GulporEnemy::SoftReset() {
    SetStaggeredState(false);
    SetHealthState(softResetHealth);
    SetPlayerCollider(true);
    if (EventEnemySoftReset.HasListeners()) EventEnemySoftReset.Raise(this);
}
