/*
 * Sets up the beam weapon, decides when it may fire and plays its sounds. Awake and OnDestroy
 * bracket one group of listeners, _lifeSubs, which also hears battles and cutscenes while the
 * weapon is hidden; OnEnable and OnDisable bracket a second, _subs, heard only while it is shown.
 * The handlers mainly set flags and time stamps, and CanShoot combines these into one answer.
 * Start loads the stored tuning and then corrects it, so the order of those two calls matters.
 * Heat and the block flag survive hiding, while the aim, the beam, the lasso and pending calls are
 * dropped.
 */
#include "game/player/QuorilGun.h"

#include "device/android/Android.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "game/enemies/AnimatorScripts.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/LogText.h"
#include "game/episodes/EpisodeManager.h"
#include "game/framework/GameManager.h"
#include "game/framework/SystemManager.h"
#include "game/input/InputManager.h"
#include "game/media/AudioCaller.h"
#include "game/player/LineRendererNoise.h"
#include "game/player/Player.h"
#include "game/player/Trap.h"
#include "game/player/utilities/SmoothFollow.h"
#include "game/saves/PlayerData.h"
#include "game/ui/PausePanel.h"

using NauroAR::Utilities::ARSmoothFollow;
using PartType = EpisodePart::PartType;

void QuorilGun::Describe(engine::TypeBuilder<QuorilGun>& t) {
    t.Field("layer", &QuorilGun::layer)
        .Field("damage", &QuorilGun::damage)
        .Field("damageFrequency", &QuorilGun::damageFrequency)
        .Field("startupTimeToEnableShooting", &QuorilGun::startupTimeToEnableShooting)
        .Field("quorilBeamVanishSpeed", &QuorilGun::quorilBeamVanishSpeed)
        .Field("chargingTimeToShoot", &QuorilGun::chargingTimeToShoot)
        .Field("pushbackForce", &QuorilGun::pushbackForce)
        .Field("beamHitScorchMarksLayer", &QuorilGun::beamHitScorchMarksLayer)
        .Field("damageTimeToOverheat", &QuorilGun::damageTimeToOverheat)
        .Field("heatDecreaseRate", &QuorilGun::heatDecreaseRate)
        .Field("overheatCooldown", &QuorilGun::overheatCooldown)
        .Field("quorilBeamEnemyLassoedRef", &QuorilGun::quorilBeamEnemyLassoedRef)
        .Field("beam", &QuorilGun::beam)
        .Field("beamVFX", &QuorilGun::beamVFX)
        .Field("overheatExplosionVFX", &QuorilGun::overheatExplosionVFX)
        .Field("beamLightAnimator", &QuorilGun::beamLightAnimator)
        .Field("lineRendererNoises", &QuorilGun::lineRendererNoises)
        .Field("aimEnd", &QuorilGun::aimEnd)
        .Field("overheatDisplay", &QuorilGun::overheatDisplay)
        .Field("animator", &QuorilGun::animator)
        .Field("scorchMarkParticles", &QuorilGun::scorchMarkParticles)
        .Field("weaponShaker", &QuorilGun::weaponShaker)
        .Field("activableComponentsContainer", &QuorilGun::activableComponentsContainer)
        .Field("highlightFX", &QuorilGun::highlightFX)
        .Field("clickFeedbackObject", &QuorilGun::clickFeedbackObject)
        .Field("audioCaller", &QuorilGun::audioCaller)
        .Field("showLogs", &QuorilGun::showLogs)
        .Field("d_forceShoot", &QuorilGun::d_forceShoot);
    // Invoke and CancelInvoke name their target by string, so ActivateSmoothRotation and
    // PlayAudio_BeamLoop must keep the spelling used in those calls.
    t.Method("Show", &QuorilGun::Show)
        .Method("Hide", &QuorilGun::Hide)
        .Method("LockMovement", &QuorilGun::LockMovement)
        .Method("UnlockMovement", &QuorilGun::UnlockMovement)
        .Method("DisableGunShooting", &QuorilGun::DisableGunShooting)
        .Method("EnableGunShooting", &QuorilGun::EnableGunShooting)
        .Method("ActivateSmoothRotation", &QuorilGun::ActivateSmoothRotation)
        .Method("PlayOverheatExplosionVFX", &QuorilGun::PlayOverheatExplosionVFX)
        .Method("ApplyPushbackForce", &QuorilGun::ApplyPushbackForce)
        .Method("ReleasePushbackForce", &QuorilGun::ReleasePushbackForce)
        .Method("PlayAudio_Equipped", &QuorilGun::PlayAudio_Equipped)
        .Method("PlayAudio_Unequipped", &QuorilGun::PlayAudio_Unequipped)
        .Method("PlayAudio_BeamCharge", &QuorilGun::PlayAudio_BeamCharge)
        .Method("PlayAudio_BeamStart", &QuorilGun::PlayAudio_BeamStart)
        .Method("PlayAudio_BeamLoop", &QuorilGun::PlayAudio_BeamLoop)
        .Method("PlayAudio_BeamEnd", &QuorilGun::PlayAudio_BeamEnd)
        .Method("PlayAudio_PowerBreak", &QuorilGun::PlayAudio_PowerBreak)
        .Method("PlayAudio_LassoBeamLoop", &QuorilGun::PlayAudio_LassoBeamLoop)
        .Method("PlayAudio_LassoBroken", &QuorilGun::PlayAudio_LassoBroken)
        .Method("PlayAudio_Overheat", &QuorilGun::PlayAudio_Overheat)
        .Method("PlayAudio_OverheatFail", &QuorilGun::PlayAudio_OverheatFail)
        .Method("StopAudio", &QuorilGun::StopAudio);
}

// Defined here, after the includes, because the header only forward-declares the types that many
// of the Ref members point to.
QuorilGun::QuorilGun() = default;
QuorilGun::~QuorilGun() = default;

// ---- creation and lifecycle ----

void QuorilGun::RegisterLiveValues() {
    // Each callback below keeps its own copy of this reference instead of a raw pointer, so it can
    // tell when the weapon is gone. A read then gives -1 and a write does nothing.
    const Ref<QuorilGun> self = this;
    const auto live = [&self](const char* key, auto read, auto write) {
        PlayerData::SetLiveValue(key, {[self, read] { return self ? read(*self) : -1.0f; },
                                       [self, write](float v) {
                                           if (self) write(*self, v);
                                       }});
    };
    // Live values travel as floats, so the write drops the fraction: 2.9 stores a damage of 2.
    live(
        "QuorilGun_Damage", [](QuorilGun& g) { return static_cast<float>(g.damage); },
        [](QuorilGun& g, float v) { g.damage = static_cast<int>(v); });
    live(
        "QuorilGun_TimeToOverheat", [](QuorilGun& g) { return g.damageTimeToOverheat; },
        [](QuorilGun& g, float v) { g.damageTimeToOverheat = v; });
    live(
        "QuorilGun_HeatDecreaseRate", [](QuorilGun& g) { return g.heatDecreaseRate; },
        [](QuorilGun& g, float v) { g.heatDecreaseRate = v; });
    live(
        "QuorilGun_OverHeatCooldown", [](QuorilGun& g) { return g.overheatCooldown; },
        [](QuorilGun& g, float v) { g.overheatCooldown = v; });
    live(
        "QuorilGun_ChargeTimeToShootBeam", [](QuorilGun& g) { return g.chargingTimeToShoot; },
        [](QuorilGun& g, float v) { g.chargingTimeToShoot = v; });
    live(
        "QuorilGun_PushBackForce", [](QuorilGun& g) { return g.pushbackForce; },
        [](QuorilGun& g, float v) { g.pushbackForce = v; });
    struct ShakeKey {
        const char* key;
        const char* field;
    };
    // The shaker is held as a plain Component, so its values are reached by field name instead of
    // through a member.
    for (const ShakeKey k : {ShakeKey{"QuorilGun_ShakeFrequency", "shakeFrequency"},
                             ShakeKey{"QuorilGun_MaxAngularShake", "maxAngularShake"},
                             ShakeKey{"QuorilGun_MaxTranslationShake", "maxTranslationShake"}}) {
        // Points at a string literal, which lives as long as the program, so the callbacks may
        // keep it after the loop has ended.
        const char* field = k.field;
        // Gives 0, not the -1 used above, when the weapon, its shaker or the named field is
        // absent, because value is only filled after a successful get.
        PlayerData::SetLiveValue(k.key, {[self, field] {
                                             engine::Value out;
                                             Component* shaker = self ? self->weaponShaker.Get() : nullptr;
                                             const auto* f = shaker ? shaker->GetType().FindField(field) : nullptr;
                                             float value = 0.0f;
                                             if (f && f->get && f->get(shaker, out)) engine::ValueTo(out, value);
                                             return value;
                                         },
                                         [self, field](float v) {
                                             if (self) self->SetShakerFloat(field, v);
                                         }});
    }
}

void QuorilGun::Awake() {
    _isBlocked = false;
    if (scorchMarkParticles) {
        // The object and its transform are kept separately, since HandleEventJumpscareEnabled
        // switches the object off and on by itself.
        _scorchMarksObject = &scorchMarkParticles->GetGameObject();
        _scorchMarksTransform = &scorchMarkParticles->GetTransform();
        // Without a parent the scorch marks no longer move along with the weapon.
        _scorchMarksTransform->SetParent(nullptr, true);
    }
    _smoothFollow = GetComponent<ARSmoothFollow>();
    if (_smoothFollow) _quorilGunFollowRefTransform = _smoothFollow->target;
    _enemyDamageCooldownDic.clear();
    // Room for eight targets up front, so SetCooldown can append during a fight without allocating
    // until a ninth entry is needed.
    _enemyDamageCooldownDic.reserve(8);
    // Holds the mask built from the layer name, not a layer index as the member's name suggests.
    _arPlanesLayerIndex = LayerMask::GetMask({beamHitScorchMarksLayer});
    // These two are added here and not in OnEnable, because OnDisable empties _subs and a hidden
    // weapon would then miss a cutscene or the start of a battle.
    _lifeSubs.Add(GameManager::EventSetEnemyCutsceneActive, this, &QuorilGun::HandleEventSetCutsceneActive);
    _lifeSubs.Add(EpisodeManager::EventStartedEpisodePart, this, &QuorilGun::HandleStartedEpisodePartWhileHidden);
    RegisterLiveValues();
}

// The keys must match the nine set in RegisterLiveValues; a key added there needs its counterpart
// here, or its callbacks stay registered after the weapon is gone.
void QuorilGun::OnDestroy() {
    _lifeSubs.Clear();
    for (const char* key : {"QuorilGun_Damage", "QuorilGun_TimeToOverheat", "QuorilGun_HeatDecreaseRate",
                            "QuorilGun_OverHeatCooldown", "QuorilGun_ChargeTimeToShootBeam", "QuorilGun_PushBackForce",
                            "QuorilGun_ShakeFrequency", "QuorilGun_MaxAngularShake", "QuorilGun_MaxTranslationShake"})
        PlayerData::ClearLiveValue(key);
}

// Overwrites the values the fields held before, which is why SanityCheck has to run after it.
// chargingTimeToShoot and pushbackForce are not read here and keep what their fields hold.
void QuorilGun::ReadStoredTuning() {
    damage = PlayerData::QuorilGun_Damage();
    damageTimeToOverheat = PlayerData::QuorilGun_TimeToOverheat();
    heatDecreaseRate = PlayerData::QuorilGun_HeatDecreaseRate();
    overheatCooldown = PlayerData::QuorilGun_OverHeatCooldown();
    if (weaponShaker) {
        SetShakerFloat("shakeFrequency", PlayerData::QuorilGun_ShakeFrequency());
        SetShakerFloat("maxAngularShake", PlayerData::QuorilGun_MaxAngularShake());
        SetShakerFloat("maxTranslationShake", PlayerData::QuorilGun_MaxTranslationShake());
    }
}

// Replaces zero and negative tuning with fixed working values and logs each replacement: a stored
// damage of 0 becomes 1 and a heatDecreaseRate of -1 becomes 3. Any positive value passes, however
// small.
void QuorilGun::SanityCheck() {
    if (damage <= 0) {
        Debug::LogError("QuorilGun.damage <= 0 ! Forcing to '1' ");
        damage = 1;
    }
    if (damageTimeToOverheat <= 0.0f) {
        Debug::LogWarning("QuorilGun.damageTimeToOverheat <= 0 ! Forcing to '7' ");
        damageTimeToOverheat = 7.0f;
    }
    if (heatDecreaseRate <= 0.0f) {
        Debug::LogError("QuorilGun.heatDecreaseRate <= 0 ! Forcing to '3' ");
        heatDecreaseRate = 3.0f;
    }
    if (overheatCooldown <= 0.0f) {
        Debug::LogError("QuorilGun.overheatCooldown <= 0 ! Forcing to '2' ");
        overheatCooldown = 2.0f;
    }
}

void QuorilGun::Start() {
    // The three local positions are recorded before play moves these transforms, so that their
    // rest places stay known.
    if (aimEnd) _aimEndInitLocalPos = aimEnd->GetTransform().GetLocalPosition();
    if (quorilBeamEnemyLassoedRef)
        _quorilBeamEnemyLassoedRefInitLocalPos = quorilBeamEnemyLassoedRef->GetLocalPosition();
    if (_quorilGunFollowRefTransform)
        _quorilGunFollowRefInitLocalPos = _quorilGunFollowRefTransform->GetLocalPosition();
    ReadStoredTuning();
    SanityCheck();
    _beamFXActive = true;
    SetMuzzleGlowBeamFX(false);
    if (highlightFX) highlightFX->SetEnabled(false);
    // Every line shares the same end transform. Its length is the world distance from beam to
    // aimEnd, measured once here and not updated by this method later; empty entries in the list
    // are skipped.
    for (const auto& line : lineRendererNoises) {
        if (!line) continue;
        line->lineEnd = aimEnd ? &aimEnd->GetTransform() : nullptr;
        if (beam && aimEnd)
            line->beamLength =
                engine::Distance(beam->GetTransform().GetPosition(), aimEnd->GetTransform().GetPosition());
    }
}

// Runs at every showing. The handlers added here are removed again in OnDisable, so repeated
// showings do not stack up duplicates. The block state is settled before the events go out, so
// listeners hear first that the weapon is equipped and then whether it can be used.
void QuorilGun::OnEnable() {
    _subs.Add(Enemy::EventEnemyStunned, this, &QuorilGun::HandleEventEnemyStunned);
    _subs.Add(Enemy::EventEnemyStunReleased, this, &QuorilGun::HandleEventEnemyStunReleased);
    _subs.Add(Enemy::EventEnemyKilled, this, &QuorilGun::HandleEventEnemyKilled);
    _subs.Add(Enemy::EventJumpscareEnabled, this, &QuorilGun::HandleEventJumpscareEnabled);
    _subs.Add(Trap::EventGhostBeingTrapped, this, &QuorilGun::HandleEventGhostBeingTrapped);
    _subs.Add(Trap::EventGhostTrapped, this, &QuorilGun::HandleEventGhostTrapped);
    _subs.Add(EpisodeManager::EventStartedEpisodePart, this, &QuorilGun::HandleEventStartedEpisodePart);
    _subs.Add(AnimatorStateMachineBehaviourEvents::EventOnStateEnter, this,
              &QuorilGun::HandleEventAnimatorOnStateEnter);
    _subs.Add(InputManager::EventPress, this, &QuorilGun::HandleInputEventPress);
    _subs.Add(Player::EventPlayerDamaged, this, &QuorilGun::HandleEventPlayerDamaged);
    _subs.Add(PausePanel::EventPauseMenuEnabled, this, &QuorilGun::HandlePauseEvent);
    _subs.Add(PausePanel::EventPauseMenuDisable, this, &QuorilGun::HandleResumeEvent);
    // OnDisable compares against this stamp to keep a very short showing silent.
    _lastTimeOnEnabled = Time::time;
    // A battle announced while the weapon was hidden (or the very announcement it is being shown from, whose
    // listener list was fixed before this handler existed) unblocks it, so a battle can always be fought.
    if (_battleStartedWhileHidden) {
        _isBlocked = false;
        _ghostTrappedComplete = false;
        _battleStartedWhileHidden = false;
    }
    EventWeaponEquipped.Raise();
    if (_isBlocked)
        EventWeaponBlocked.Raise();
    else
        EventWeaponUnblocked.Raise();
    // Rotation smoothing is off while the container takes its start pose, and the call scheduled
    // below switches it back on.
    if (_smoothFollow) _smoothFollow->smoothRotation = false;
    if (activableComponentsContainer) {
        Transform& t = activableComponentsContainer->GetTransform();
        t.SetLocalPosition(_ON_ENABLE_INIT_LOCAL_POS);
        t.SetLocalEulerAngles(_ON_ENABLE_INIT_LOCAL_ROT);
    }
    Invoke("ActivateSmoothRotation", 0.0f);
    // OnDisable stops all routines, so one shooting routine belongs to each activation.
    StartRoutine(ShootingRoutine());
}

// Undoes what a showing built up. The listeners go first, so events raised by the rest of this
// method do not come back to the handlers in _subs. _overheatValue and _isOverHeated are left
// alone on purpose of the heat: hiding the weapon does not cool it, and Show relies on that.
void QuorilGun::OnDisable() {
    _subs.Clear();
    EventWeaponUnequipped.Raise();
    const bool sceneChanging = EpisodeManager::Instance && EpisodeManager::Instance->SceneChanging();
    // Plays entry 6, the sound of PlayAudio_Unequipped, at a point in the world rather than
    // through the weapon's own player, which is being switched off with it. It is skipped during a
    // scene change and for showings of 0.2 seconds or less: shown at 10.0 and hidden at 10.1 is
    // silent, hidden at 10.5 is heard.
    if (!sceneChanging && Time::time - _lastTimeOnEnabled > 0.2f && audioCaller &&
        audioCaller->audioLinkers.size() > 6 && audioCaller->audioLinkers[6] && audioCaller->audioLinkers[6]->clip)
        engine::AudioSource::PlayClipAtPoint(audioCaller->audioLinkers[6]->clip, GetTransform().GetPosition());
    if (_currentAimedEnemy) _currentAimedEnemy->DisableSetStunnedWhenAvailable();
    // Drops a pending ActivateSmoothRotation or PlayAudio_BeamLoop, which would otherwise act on a
    // hidden weapon.
    CancelInvoke();
    StopAllRoutines();
    // The handles are emptied along with the routines they stood for, since IsShooting and
    // IsLassoing ask them whether something is still running.
    _returnBeamRoutine = {};
    _quorilGunLassoRoutine = {};
    if (beam) beam->SetActive(false);
    ResetLines();
    _ghostBeingTrapped = false;
    _ghostTrappedComplete = false;
    SetCurrentAimDamageable(nullptr);
    if (_stunnedEnemy) _stunnedEnemy->SetStunned(false);
    if (_currentLassoedEnemy) ReleaseEnemyLasso();
    if (scorchMarkParticles) scorchMarkParticles->emissionEnabled = false;
    // A press from this showing must not count for the next one.
    _screenTouchedDownAfterEnablingGun = false;
}

// ---- interface ----

void QuorilGun::Show() {
    GetGameObject().SetActive(true);
    // The overheated state outlasts hiding, so its sound is started again here. The volume is half
    // the heat, for example 0.4 at a heat of 0.8, and is set after Play on the same entry, number
    // 8.
    if (_isOverHeated) {
        PlayAudio_Overheat();
        if (audioCaller && audioCaller->audioLinkers.size() > 8)
            audioCaller->EditAudioSource(AudioSourceSettings::Volume, _overheatValue * 0.5f,
                                         audioCaller->audioLinkers[8]);
    }
}

void QuorilGun::Hide() { GetGameObject().SetActive(false); }

void QuorilGun::LockMovement() {
    DisableGunShooting();
    if (_smoothFollow) _smoothFollow->smoothRotation = false;
    EventWeaponLockedMovement.Raise(true);
}

void QuorilGun::UnlockMovement() {
    EnableGunShooting();
    if (_smoothFollow) _smoothFollow->smoothRotation = true;
    EventWeaponLockedMovement.Raise(false);
}

// One flag serves movement locks, cutscenes and episode parts. There is no count of blockers, so
// the latest call decides, and the event is raised even when the flag already had that value.
void QuorilGun::DisableGunShooting() {
    _isBlocked = true;
    EventWeaponBlocked.Raise();
}

void QuorilGun::EnableGunShooting() {
    _isBlocked = false;
    EventWeaponUnblocked.Raise();
}

// The stamp starts at -1, so at time 0 the difference is already 1 second and the weapon is not
// held back before a first hit. After a hit at 12.0 this is true at 12.4 and false from 12.5 on.
bool QuorilGun::HasPlayerJustBeenDamaged() const {
    return Time::time - _playerDamagedTimeStamp < _PLAYER_DAMAGED_BLOCK_TIME;
}

// Any one of the four reasons is enough to refuse. Pause, charging and the touch flag are not
// considered here.
bool QuorilGun::CanShoot() const {
    return !_isBlocked && !_isOverHeated && !_ghostTrappedComplete && !HasPlayerJustBeenDamaged();
}

// The beam object can still be active while ReturnBeam runs, and that phase does not count as
// shooting.
bool QuorilGun::IsShooting() const { return beam && beam->IsActiveSelf() && !_returnBeamRoutine.IsRunning(); }

Enemy* QuorilGun::CurrentAimedEnemy() const { return _currentAimedEnemy.Get(); }
Enemy* QuorilGun::CurrentEnemyBeingDamaged() const { return _currentEnemyBeingDamaged.Get(); }
Enemy* QuorilGun::CurrentLassoedEnemy() const { return _currentLassoedEnemy.Get(); }

float QuorilGun::DamageCooldownLeft(IDamageable* target) const {
    // IDamageable carries no object id here, so the target is cast across to engine::Object. A
    // null target, or one that is not an engine object, reads as 0, the same as a target without
    // an entry.
    const auto* obj = dynamic_cast<const engine::Object*>(target);
    if (!obj) return 0.0f;
    for (const auto& [key, left] : _enemyDamageCooldownDic)
        if (key == obj->GetInstanceID()) return left;
    return 0.0f;
}

// Keeps at most one entry per id: a known target has its time set back to the full
// damageFrequency, and an unknown one is appended. With a period of 1.0, a target with 0.2 left
// goes back to 1.0, not to 1.2.
void QuorilGun::SetCooldown(int key) {
    for (auto& [k, left] : _enemyDamageCooldownDic)
        if (k == key) {
            left = damageFrequency;
            return;
        }
    _enemyDamageCooldownDic.emplace_back(key, damageFrequency);
}

// A target that is not an engine object gets no entry, in line with DamageCooldownLeft reporting 0
// for it.
void QuorilGun::SetCooldown(IDamageable* target) {
    if (const auto* obj = dynamic_cast<const engine::Object*>(target)) SetCooldown(obj->GetInstanceID());
}

void QuorilGun::ActivateSmoothRotation() {
    if (_smoothFollow) _smoothFollow->smoothRotation = true;
}

void QuorilGun::PlayOverheatExplosionVFX() {
    if (!overheatExplosionVFX) return;
    // Switched off first, because activating an object that is already active would not start the
    // effect again.
    overheatExplosionVFX->SetActive(false);
    overheatExplosionVFX->SetActive(true);
}

// Sets a shaker value by field name; a missing shaker, an unknown field or one without a setter is
// passed over silently. It can be const because only the shaker changes, not the weapon.
void QuorilGun::SetShakerFloat(const char* field, float value) const {
    Component* shaker = weaponShaker.Get();
    if (!shaker) return;
    if (const auto* f = shaker->GetType().FindField(field); f && f->set) f->set(shaker, engine::Value(value));
}

void QuorilGun::SetGaugeFloat(const char* property, float value) const {
    if (!overheatDisplay) return;
    if (engine::Material* material = overheatDisplay->GetMaterial()) material->SetFloat(property, value);
}

// ---- sounds ----

void QuorilGun::PlayAudio_Equipped() {
    // The numbers in these methods are positions in audioCaller->audioLinkers, so reordering that
    // list changes which sound each one plays. OnDisable, Show and PlayAudio_BeamStart also read
    // entries 6, 8 and 2 directly.
    if (audioCaller) audioCaller->PlayOneShot(0);
}
void QuorilGun::PlayAudio_Unequipped() {
    if (audioCaller) audioCaller->PlayOneShot(6);
}
void QuorilGun::PlayAudio_BeamCharge() {
    if (audioCaller) audioCaller->Play(1);
}
void QuorilGun::PlayAudio_BeamStart() {
    if (!audioCaller) return;
    audioCaller->Play(2);
    const auto& linkers = audioCaller->audioLinkers;
    // The loop is scheduled for the moment the start clip ends: a clip of 0.8 seconds gives a
    // delay of 0.8, and a missing entry or clip gives 0.
    const float length = linkers.size() > 2 && linkers[2] && linkers[2]->clip ? linkers[2]->clip->length : 0.0f;
    Invoke("PlayAudio_BeamLoop", length);
}
void QuorilGun::PlayAudio_BeamLoop() {
    if (audioCaller) audioCaller->Play(3);
}
void QuorilGun::PlayAudio_BeamEnd() {
    // Needed when the beam ends before its start clip does. With a 0.8 second clip and a beam
    // ended after 0.3, the loop would otherwise begin 0.5 seconds after the end sound.
    CancelInvoke("PlayAudio_BeamLoop");
    if (audioCaller) audioCaller->Play(4);
}
void QuorilGun::PlayAudio_PowerBreak() {
    if (audioCaller) audioCaller->PlayOneShot(5);
}
void QuorilGun::PlayAudio_LassoBeamLoop() {
    if (audioCaller) audioCaller->Play(7);
}
void QuorilGun::PlayAudio_LassoBroken() {
    if (audioCaller) audioCaller->PlayOneShot(9);
}
void QuorilGun::PlayAudio_Overheat() {
    if (audioCaller) audioCaller->Play(8);
}
void QuorilGun::PlayAudio_OverheatFail() {
    if (audioCaller) audioCaller->PlayOneShot(10);
}
void QuorilGun::StopAudio() {
    if (audioCaller) audioCaller->Stop();
}

// ---- handlers ----

void QuorilGun::HandleEventStartedEpisodePart(int, PartType part) {
    // Every part other than a battle blocks the weapon. The flag is set directly, without raising
    // the blocked or unblocked event.
    _isBlocked = part != PartType::Battle;
    // A new battle is a new fight: a capture completed in an earlier one no longer keeps the beam off.
    if (part == PartType::Battle) _ghostTrappedComplete = false;
}

// Covers both orders in which a battle announcement and the showing can happen. If this runs
// before the weapon is shown, it leaves a note that OnEnable uses to unblock; if another listener
// showed the weapon first, the branch for an active weapon unblocks it at once.
void QuorilGun::HandleStartedEpisodePartWhileHidden(int, PartType part) {
    if (!IsActiveAndEnabled()) {
        // Only the latest part counts: a battle followed by another part, both while hidden,
        // leaves this false.
        _battleStartedWhileHidden = part == PartType::Battle;
        return;
    }
    // Shown from within this announcement, the weapon's own handler was added too late to hear it.
    if (part == PartType::Battle && (_isBlocked || _ghostTrappedComplete)) {
        _ghostTrappedComplete = false;
        EnableGunShooting();
    }
}

// Heard while hidden too, so a cutscene that begins then still sets the block flag.
void QuorilGun::HandleEventSetCutsceneActive(bool active) {
    if (active)
        DisableGunShooting();
    else
        EnableGunShooting();
    if (animator) animator->SetBool(_STANDBY_ANIMATOR_PARAMETER, active);
}

void QuorilGun::HandleEventAnimatorOnStateEnter(engine::Animator* stateAnimator, engine::AnimatorStateInfo info, int) {
    // The event is shared by all animators that report states, so those not belonging to this
    // weapon are ignored.
    if (!stateAnimator || stateAnimator != animator.Get()) return;
    if (info.IsName("Idle"))
        PlayAudio_Equipped();
    else if (info.IsName("Standby"))
        PlayAudio_Unequipped();
}

void QuorilGun::HandleEventJumpscareEnabled(Enemy*) {
    if (!_scorchMarksObject) return;
    _scorchMarksObject->SetActive(false);
    // The callback holds a reference to the marks and not to the weapon, so it can bring them back
    // after 2 seconds even if the weapon has been hidden or destroyed by then. The timer belongs
    // to SystemManager for the same reason, as OnDisable cancels the weapon's own delayed calls.
    const Ref<GameObject> scorch = _scorchMarksObject;
    if (SystemManager* system = SystemManager::Instance())
        system->TimeExecution(2.0f, [scorch] {
            if (scorch) scorch->SetActive(true);
        });
}

// OnDisable clears the flag, so it is true only once a press has arrived during the current
// showing.
void QuorilGun::HandleInputEventPress(const PressData&) { _screenTouchedDownAfterEnablingGun = true; }

// Each accepted hit restarts the window: hits at 12.0 and 12.3 keep the weapon from firing until
// 12.8.
void QuorilGun::HandleEventPlayerDamaged(int, bool) { _playerDamagedTimeStamp = Time::time; }

void QuorilGun::HandleEventEnemyStunned(Enemy* enemy) {
    // Enemies stunned while not under the aim are not recorded. OnDisable uses the recorded one to
    // end its stun when the weapon is hidden.
    if (enemy && enemy == _currentAimedEnemy.Get()) _stunnedEnemy = enemy;
}

void QuorilGun::HandleEventEnemyStunReleased(Enemy*) { _stunnedEnemy = nullptr; }

void QuorilGun::HandleEventEnemyKilled(Enemy*, int) { _stunnedEnemy = nullptr; }
