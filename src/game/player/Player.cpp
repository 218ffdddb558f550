/*
 * Keeps the player's health and decides whether a hit counts. Being invulnerable means that the
 * player's collider is off: Damage then returns at once, and otherwise tests three time windows,
 * after a hit, after slime and after a battle's start, before it takes health and calls Kill at
 * zero or below. Episode, slime, lasso and new-life events move those windows, the collider and
 * the health. The limits are read from GameConfig at each use, and the references found in Awake
 * are checked before use because they may be empty.
 */
#include "game/player/Player.h"

#include <algorithm>

#include "device/android/Android.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/effects/GlitchCameraEffect.h"
#include "game/effects/Slime2DScreenEffect.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/LogText.h"
#include "game/episodes/EpisodeManager.h"
#include "game/episodes/GameConfig.h"
#include "game/framework/MessageSystem.h"
#include "game/media/AudioCaller.h"
#include "game/player/QuorilGun.h"
#include "game/saves/PlayerData.h"

namespace {
// The tuning values the player reads; zeros when the scene has no tuning asset.
struct Tuning {
    float damageCooldown = 0.0f;
    float slimeCooldown = 0.0f;
    float battleStartInvulnerability = 0.0f;
    int health = 0;
};

// Called afresh wherever a limit is needed, so a change in the config counts from the next hit or
// heal. With the zeros of a missing config, health starts at 0 and a window of length 0 holds back
// no hit whose start time has passed.
Tuning ReadTuning() {
    Tuning t;
    if (const GameConfig* config = GameConfig::Instance()) {
        t.damageCooldown = config->GetPlayerDamageCooldown();
        t.slimeCooldown = config->GetPlayerSlimeClearedCooldown();
        t.battleStartInvulnerability = config->PlayerInvulnerableTimeOnBattleStart;
        t.health = config->GetPlayerHealthWithExtraBatteries();
    } else {
        Debug::LogError("Player: no tuning asset (GameConfig) is set on the GameManager; lives and damage windows "
                        "are 0.");
    }
    return t;
}
} // namespace

void Player::Describe(TypeBuilder<Player>& t) {
    t.Field("weaponSelector", &Player::weaponSelector)
        .Field("audioCaller", &Player::audioCaller)
        .Field("screenShockParticlesRef", &Player::screenShockParticlesRef);
    t.Method("GlitchCamera", &Player::GlitchCamera).Method("Kill", &Player::Kill);
}

void Player::Awake() {
    _currentHealth = ReadTuning().health;
    _playerCollider = GetComponentInChildren<engine::Collider>(true);
    _mainCam = engine::Camera::Main();
    if (engine::Camera* cam = _mainCam.Get()) _mainCamGlitch = cam->GetComponent<GlitchCameraEffect>();
    _lastPosition = GetTransform().GetPosition();
}

void Player::OnEnable() {
    _subs.Add(EpisodeManager::EventStartedEpisodePart, this, &Player::HandleEventStartedEpisodePart);
    _subs.Add(Enemy::EventEnemyEnabled, this, &Player::AssignScareToCamera);
    _subs.Add(QuorilGun::EventEnemyLassoed, this, &Player::HandleEventEnemyLassoed);
    _subs.Add(EpisodeManager::EventEpisodeRestarted, this, &Player::HandleEventEpisodeRestarted);
    _subs.Add(Slime2DScreenEffect::EventSlimeActivated, this, &Player::HandleSlimeActivated);
    _subs.Add(PlayerData::EventNewMaxLifeAdded, this, &Player::HandleNewLifeAdded);
}

void Player::Start() {
    SetPlayerInvulnerable(PlayerData::PlayerInvulnerable());
    SetWeaponEquipped(WeaponSelector::E_WEAPON_EQUIPPED::NONE);
}

void Player::OnDisable() {
    _subs.Clear();
    // Zero also lifts the block that an active slime puts on damage, since the event that would
    // end it can no longer arrive.
    _currentDamageCooldownTime = 0.0f;
    _currentSlimeCooldownTime = 0.0f;
}

void Player::Update() {
    if (!EventPlayerMoved.HasListeners()) return;
    const Vector3 position = GetTransform().GetPosition();
    const float distance = glm::distance(position, _lastPosition);
    _lastPosition = position;
    // Raised each frame while someone listens, even when the distance is 0.
    EventPlayerMoved.Raise(distance);
}

void Player::Damage(int damage, bool isTouchDamage) {
    if (engine::Collider* collider = _playerCollider.Get(); collider && !collider->IsEnabled()) return;

    const float now = Time::time;
    const Tuning tuning = ReadTuning();
    // With a cool-down of 1.5 s and a hit at 10 s, a hit at 11 s is ignored (1 < 1.5) and one at
    // 11.5 s counts, as the comparison is strict.
    if (now - _currentDamageCooldownTime < tuning.damageCooldown) {
        Debug::Log("Tried to Damage Player, but Damage Cooldown time is still active. Ignoring ... Time left: " +
                   ToLogText(tuning.damageCooldown - (now - _currentDamageCooldownTime)));
        return;
    }
    // While slime is active the stored time is huge, so the difference is far below zero and every
    // hit stops here, whatever the cool-down's length.
    if (now - _currentSlimeCooldownTime < tuning.slimeCooldown) {
        Debug::Log("Tried to Damage Player, but Slime Cooldown time is still active. Ignoring ... Time left: " +
                   ToLogText(tuning.slimeCooldown - (now - _currentSlimeCooldownTime)));
        return;
    }
    // Counted from the moment HandleEventStartedEpisodePart saw the battle part begin.
    if (now - _episodeBattleStartedTime < tuning.battleStartInvulnerability) {
        Debug::Log("Tried to Damage Player on Battle Start, but PlayerInvulnerableTimeOnBattleStart time is still "
                   "active. Ignoring ... Time left: " +
                   ToLogText(tuning.battleStartInvulnerability - (now - _episodeBattleStartedTime)));
        return;
    }

    Debug::Log("[" + std::to_string(Time::frameCount) + "]: Player.Damaged!: " + std::to_string(damage) +
               " HP left: " + std::to_string(_currentHealth - damage) +
               " isTouchDamage: " + (isTouchDamage ? "<color=red>true</color>" : "false"));
    // Listeners still read the health from before the hit.
    if (EventPlayerDamaged.HasListeners()) EventPlayerDamaged.Raise(damage, isTouchDamage);
    _currentHealth -= damage;
    if (GlitchCameraEffect* glitch = _mainCamGlitch.Get()) glitch->Enable();
    device::Android::Vibrate();
    if (_currentHealth <= 0 && !_isDead) Kill();
    // Only a hit that got through starts a new window; ignored ones returned earlier, so repeated
    // touches don't prolong the protection.
    _currentDamageCooldownTime = now;
}

void Player::Heal(int healAmmount) {
    const int maximum = ReadTuning().health;
    // From 4 with a maximum of 5, healing 3 gives 5. The inner max keeps the upper bound from
    // falling below 0, which std::clamp does not allow.
    _currentHealth = std::clamp(_currentHealth + healAmmount, 0, std::max(0, maximum));
    Debug::Log("Player.Heal!: " + std::to_string(healAmmount) + " . HP left: " + std::to_string(_currentHealth));
    // Listeners get the amount asked for, not the amount gained: 3 in the case above, though
    // health rose by 1.
    if (EventPlayerHealed.HasListeners()) EventPlayerHealed.Raise(healAmmount);
}

void Player::Kill() {
    if (EventPlayerKilled.HasListeners()) EventPlayerKilled.Raise();
    if (AudioCaller* caller = audioCaller.Get()) caller->Play(0);
    MessageSystem::SetScreenBottomMessage("GAME OVER");
    // With the collider off, later calls to Damage return at their first test, until something
    // such as an episode restart turns it on again.
    SetPlayerInvulnerable(true);
}

void Player::SetPlayerInvulnerable(bool value) {
    if (engine::Collider* collider = _playerCollider.Get()) collider->SetEnabled(!value);
}

// Without a collider this is false, which agrees with Damage: it goes on to the time windows in
// that case.
bool Player::IsInvulnerable() const {
    const engine::Collider* collider = _playerCollider.Get();
    return collider && !collider->IsEnabled();
}

void Player::SetWeaponEquipped(WeaponSelector::E_WEAPON_EQUIPPED weapon) {
    if (WeaponSelector* selector = weaponSelector.Get()) selector->SetWeaponEquipped(weapon);
}

void Player::GlitchCamera() {
    if (GlitchCameraEffect* glitch = _mainCamGlitch.Get()) glitch->Enable();
}

void Player::HandleEventStartedEpisodePart(int, EpisodePart::PartType episodePart) {
    if (episodePart != EpisodePart::PartType::Battle) return;
    _episodeBattleStartedTime = Time::time;
    Debug::Log("Battle Started! Setting Player invulnerable for: " +
               ToLogText(ReadTuning().battleStartInvulnerability) + " secs ...");
    // Start leaves the player with no weapon, so the gun is handed over here when the battle part
    // begins.
    SetWeaponEquipped(WeaponSelector::E_WEAPON_EQUIPPED::QUORIL_GUN);
}

void Player::HandleEventEpisodeRestarted() {
    // Refills to the current maximum and puts the collider back to the saved invulnerability
    // setting, which undoes what Kill did to it.
    _currentHealth = ReadTuning().health;
    SetPlayerInvulnerable(PlayerData::PlayerInvulnerable());
}

// The collider is off while an enemy is held and back on when it is let go.
void Player::HandleEventEnemyLassoed(bool lassoed) { SetPlayerInvulnerable(lassoed); }

void Player::HandleSlimeActivated(bool enabled) {
    if (enabled) {
        // A start time far in the future keeps the slime window open until the slime is reported
        // gone.
        _currentSlimeCooldownTime = kLargestFloat;
    } else {
        // The damage cool-down is over at once; the slime-cleared window starts now.
        _currentDamageCooldownTime = -kLargestFloat;
        _currentSlimeCooldownTime = Time::time;
    }
}

// The new life arrives filled: current health goes up by one, without a look at the maximum.
void Player::HandleNewLifeAdded() { ++_currentHealth; }

void Player::AssignScareToCamera(Enemy* enemy) {
    if (!enemy) return;
    GameObject* scare = enemy->scareObject.Get();
    if (!scare) {
        if (enemy->showBehaviourLogs) Debug::LogWarning(enemy->GetGameObject().name + " has no scare object.");
        return;
    }
    // Falls back to the current main camera when the one found in Awake is missing or gone.
    engine::Camera* cam = _mainCam ? _mainCam.Get() : engine::Camera::Main();
    if (!cam) return;
    Transform& t = scare->GetTransform();
    // Parented first, because the position, angles and scale that follow are meant in the camera's
    // space; the single scale number is used for all three axes.
    t.SetParent(&cam->GetTransform(), false);
    t.SetLocalPosition(enemy->scareObjectLocalCameraPosition);
    t.SetLocalEulerAngles(enemy->scareObjectLocalCameraEulerAngles);
    t.SetLocalScale(Vector3(enemy->scareObjectLocalCameraScale));
}
