#pragma once
// The beam weapon. It aims through the screen centre every frame; a held finger charges it and then fires a beam
// that damages the damageable thing under the centre once per damage period per target, may make an enemy dodge,
// heats the weapon up to an overheat that needs a full cool-down, and lassoes a staggered enemy so the trap can
// take it (QuorilGunLasso.cpp). Its per-frame work is a routine started at each activation.
#include <string>
#include <utility>
#include <vector>

#include "game/Prelude.h"
#include "game/episodes/EpisodePart.h"

namespace engine {
class Animator;
class Collider;
class LineRenderer;
class MeshRenderer;
class OutlineGlowEffect;
class ParticleSystem;
struct AnimatorStateInfo;
} // namespace engine
namespace NauroAR::Utilities {
class ARSmoothFollow;
}
namespace NauroAR::Weapons {
class LineRendererNoise;
}
class AudioCaller;
class Enemy;
class IDamageable;
class PressData;

class QuorilGun : public engine::Component {
    NAURO_TYPE(QuorilGun, engine::Component)
public:
    static constexpr const char* _QUORILBEAM_LASSO_TAG = "QuorilBeam_Lasso";
    static constexpr const char* _STANDBY_ANIMATOR_PARAMETER = "IsOnStandby";
    static constexpr float _SCORCH_MARKS_RATE_OVER_DISTANCE = 30.0f;
    static constexpr float _SCORCH_MARKS_MAX_DISTANCE = 4.0f;
    static inline const Vector3 _ON_ENABLE_INIT_LOCAL_POS{0.0f, -0.2f, 0.0f};
    static inline const Vector3 _ON_ENABLE_INIT_LOCAL_ROT{30.0f, -60.0f, 0.0f};
    // Seconds after an accepted hit on the player during which the weapon cannot fire.
    static constexpr float _PLAYER_DAMAGED_BLOCK_TIME = 0.5f;

    // Class-level events (raised only when someone listens).
    static inline Event<> EventWeaponEquipped;
    static inline Event<> EventWeaponUnequipped;
    // True when the beam takes hold of an enemy, false when it lets go.
    static inline Event<bool> EventEnemyLassoed;
    // Every frame the aim ray hits a damageable / hits none (not edge-triggered).
    static inline Event<IDamageable*> EventWeaponEnemyEnterGaze;
    static inline Event<> EventWeaponEnemyExitGaze;
    static inline Event<> EventWeaponBlocked;
    static inline Event<> EventWeaponUnblocked;
    static inline Event<Transform*, Vector3> EventHitTargetAtPosition;
    static inline Event<> EventWeaponOverheated;
    static inline Event<bool> EventWeaponLockedMovement;

    int layer = 0; // mask of what the aim ray hits
    int damage = 1;
    float damageFrequency = 1.0f; // seconds between hits on one target
    float startupTimeToEnableShooting = 1.0f;
    int quorilBeamVanishSpeed = 3; // line points collapsed per frame
    float chargingTimeToShoot = 0.5f;
    float pushbackForce = -0.04f;
    std::string beamHitScorchMarksLayer = "FloorPlane";
    float damageTimeToOverheat = 5.0f;
    float heatDecreaseRate = 3.0f;
    float overheatCooldown = 2.0f;
    Ref<Transform> quorilBeamEnemyLassoedRef;
    Ref<GameObject> beam;
    Ref<GameObject> beamVFX;
    Ref<GameObject> overheatExplosionVFX;
    Ref<engine::Animator> beamLightAnimator;
    // The beam's lines.
    std::vector<Ref<NauroAR::Weapons::LineRendererNoise>> lineRendererNoises;
    Ref<GameObject> aimEnd;
    Ref<engine::MeshRenderer> overheatDisplay;
    Ref<engine::Animator> animator;
    Ref<engine::ParticleSystem> scorchMarkParticles;
    // The weapon's shaker, reached through its fields by name ("intensity", "shakeFrequency", ...).
    Ref<engine::Component> weaponShaker;
    Ref<GameObject> activableComponentsContainer;
    Ref<engine::OutlineGlowEffect> highlightFX;
    Ref<GameObject> clickFeedbackObject;
    Ref<AudioCaller> audioCaller;
    bool showLogs = false;
    bool d_forceShoot = false;

    static void Describe(engine::TypeBuilder<QuorilGun>& t);

    QuorilGun();
    ~QuorilGun() override;

    void Show();
    void Hide();
    void LockMovement();
    void UnlockMovement();
    void DisableGunShooting();
    void EnableGunShooting();
    bool CanShoot() const;
    bool HasPlayerJustBeenDamaged() const;
    bool IsShooting() const;
    bool IsOverheated() const { return _isOverHeated; }
    bool IsCharging() const { return _gunShootChargingValue != 0.0f; }
    bool IsBlocked() const { return _isBlocked; }
    float Heat() const { return _overheatValue; }
    IDamageable* CurrentAimDamageable() const { return _currentAimDamageable; }
    Enemy* CurrentAimedEnemy() const;
    Enemy* CurrentEnemyBeingDamaged() const;
    Enemy* CurrentLassoedEnemy() const;
    GameObject* CurrentAimTarget() const { return _currentAimTarget.Get(); }
    bool GhostBeingTrapped() const { return _ghostBeingTrapped; }
    bool GhostTrappedComplete() const { return _ghostTrappedComplete; }
    // Seconds of damage period left for a target; 0 when it has none.
    float DamageCooldownLeft(IDamageable* target) const;
    bool IsLassoing() const { return _quorilGunLassoRoutine.IsRunning(); }
    const std::vector<Ref<GameObject>>& QuorilBeamLassos() const { return _quorilBeamLassos; }

    void ActivateSmoothRotation();
    void PlayOverheatExplosionVFX();
    void SetQuorilBeamEnabled(bool enabled);
    void ApplyPushbackForce();
    void ReleasePushbackForce();
    void SetMuzzleGlowBeamFX(bool enabled);
    bool TryDodgeChanceOnEnemy(Enemy* enemy);
    void ReleaseEnemyLasso();

    void PlayAudio_Equipped();
    void PlayAudio_Unequipped();
    void PlayAudio_BeamCharge();
    void PlayAudio_BeamStart();
    void PlayAudio_BeamLoop();
    void PlayAudio_BeamEnd();
    void PlayAudio_PowerBreak();
    void PlayAudio_LassoBeamLoop();
    void PlayAudio_LassoBroken();
    void PlayAudio_Overheat();
    void PlayAudio_OverheatFail();
    void StopAudio();

    // Handlers.
    void HandleEventStartedEpisodePart(int index, EpisodePart::PartType part);
    void HandleEventSetCutsceneActive(bool active);
    void HandleEventAnimatorOnStateEnter(engine::Animator* stateAnimator, engine::AnimatorStateInfo info,
                                         int layerIndex);
    void HandleEventJumpscareEnabled(Enemy* enemy);
    void HandleInputEventPress(const PressData& press);
    void HandleEventPlayerDamaged(int playerDamage, bool isTouchDamage);
    void HandlePauseEvent() { _isPaused = true; }
    void HandleResumeEvent() { _isPaused = false; }
    void HandleEventEnemyStunned(Enemy* enemy);
    void HandleEventEnemyStunReleased(Enemy* enemy);
    void HandleEventEnemyKilled(Enemy* enemy, int group);
    void HandleEventGhostBeingTrapped(Enemy* enemy);
    void HandleEventGhostTrapped(Enemy* enemy);
    // Heard for the weapon's whole life (see OnEnable).
    void HandleStartedEpisodePartWhileHidden(int index, EpisodePart::PartType part);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Routine ShootingRoutine();
    Routine ReturnBeam();
    Routine QuorilGunLassoRoutine();
    void FrameStep();
    void Aim();
    void SetCurrentAimDamageable(IDamageable* value);
    void CoolDownTick(float dt);
    void ReadInput(float dt);
    void Fire(float dt);
    void DamageTarget(IDamageable* target);
    void ScorchMarks();
    void HeatStep(float dt);
    void Displays();
    void SetCurrentLassoedEnemy(Enemy* enemy);
    void SetCooldown(IDamageable* target);
    void ResetLines();
    void SetShakerFloat(const char* field, float value) const;
    void SetGaugeFloat(const char* property, float value) const;
    void ReadStoredTuning();
    void SanityCheck();
    void RegisterLiveValues();
    static bool IsWeakPoint(const IDamageable* target);
    static Enemy* AsEnemy(IDamageable* target);

    Vector3 _aimEndInitLocalPos{0.0f};
    Vector3 _quorilBeamEnemyLassoedRefInitLocalPos{0.0f};
    Ref<Transform> _quorilGunFollowRefTransform;
    Vector3 _quorilGunFollowRefInitLocalPos{0.0f};
    Ref<Enemy> _stunnedEnemy;
    Ref<GameObject> _currentAimTarget;
    std::vector<Ref<GameObject>> _quorilBeamLassos;
    RoutineHandle _quorilGunLassoRoutine;
    RoutineHandle _returnBeamRoutine;
    bool _isBlocked = false;
    float _overheatValue = 0.0f;
    bool _isOverHeated = false;
    float _currentOverheatCooldownTime = 0.0f;
    Ref<Enemy> _currentLassoedEnemy;
    bool _ghostBeingTrapped = false;
    bool _ghostTrappedComplete = false;
    IDamageable* _currentAimDamageable = nullptr;
    Ref<engine::Object> _currentAimDamageableObject; // liveness of the raw interface pointer above
    float _beamCurrentTime = 0.0f;
    float _gunShootChargingValue = 0.0f;
    bool _beamFXActive = false;
    Ref<Transform> _scorchMarksTransform;
    Ref<Enemy> _currentAimedEnemy;
    Ref<Enemy> _currentEnemyBeingDamaged;
    // Keyed by the target's object id, so a destroyed target's entry can never be mistaken for a new one.
    // Seconds of damage period left per target, keyed by the target's object id. A flat list: a battle has a
    // few targets, and a hit must not allocate.
    std::vector<std::pair<int, float>> _enemyDamageCooldownDic;
    void SetCooldown(int key);
    bool _screenTouchedDownAfterEnablingGun = false;
    int _arPlanesLayerIndex = 0;
    Ref<engine::Collider> _currentHitCollider;
    Vector3 _currentHitPoint{0.0f};
    Ref<Transform> _currentHitTransform;
    Vector3 _aimRayOrigin{0.0f};
    float _playerDamagedTimeStamp = -1.0f;
    Ref<NauroAR::Utilities::ARSmoothFollow> _smoothFollow;
    bool _isPaused = false;
    float _lastTimeOnEnabled = 0.0f;
    bool _battleStartedWhileHidden = false;
    Ref<GameObject> _scorchMarksObject;
    Subscriptions _subs{this};
    Subscriptions _lifeSubs;
};
