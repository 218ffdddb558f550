#pragma once
// A ghost in battle: health and combat state (shootable, stunned, staggered, dodging, dead), beam damage through
// IDamageable, touch damage to the player, the behaviour graph's tick, custom variables for the graph, the
// visual effects of hits and sudden appearances, and the class-level event bus the rest of the game listens to.
// The enemy manager makes, pools and owns enemies; ghost kinds derive from this class.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/net/NetworkBehaviour.h"
#include "engine/render/Material.h"
#include "game/Prelude.h"
#include "game/enemies/IDamageable.h"

namespace engine {
class Animator;
class Renderer;
class SphereCollider;
class ParticleSystem;
} // namespace engine

class EnemyBehaviour;
class EnemyVisibilityTriggers;
class TargetIndicator;
class GlitchCameraEffect;

// A custom variable of the behaviour graph: a text, an int, a float or a bool.
using CustomVar = std::variant<std::string, int, float, bool>;

class Enemy : public engine::net::NetworkBehaviour, public engine::net::IObservedState, public IDamageable {
    NAURO_TYPE(Enemy, engine::net::NetworkBehaviour)
public:
    static constexpr const char* ENEMY_TAG = "Enemy";
    static constexpr const char* ENEMY_WEAKPOINT_TAG = "WeakPoint";
    static constexpr const char* _ANIM_PARAM_STUNNED_NAME = "IsStunned";
    static constexpr const char* _ANIM_PARAM_DEAD_NAME = "IsDead";
    static constexpr const char* _ANIM_PARAM_TELEPORT_NAME = "IsTeleport";
    static constexpr const char* _ANIM_PARAM_TRAPPED_NAME = "IsTrapping";
    static constexpr const char* _ANIM_PARAM_ATTACKING_NAME = "IsAttacking";

    // The event bus. Every event carries the sending enemy first, except EventCustomTriggerFired, whose name
    // reaches every listener of every enemy. Listeners compare the sender with their own enemy.
    static inline Event<Enemy*> EventEnemyAwake;
    static inline Event<Enemy*> EventEnemyEnabled;
    static inline Event<Enemy*> EventEnemyDisabled;
    static inline Event<Enemy*, int, int> EventEnemyDamaged; // enemy, group, damage
    static inline Event<Enemy*, int, int> EventEnemyDamageAnimated;
    static inline Event<Enemy*, int, int> EventEnemyDamagedByOwnBullet;
    static inline Event<Enemy*> EventEnemyDodged;
    static inline Event<Enemy*> EventEnemyDodgeAnimated;
    static inline Event<Enemy*, int> EventEnemyKilled;    // enemy, group
    static inline Event<Enemy*, int> EventEnemyStaggered; // enemy, group
    static inline Event<Enemy*> EventEnemySoftReset;
    static inline Event<Enemy*> EventEnemyStunned;
    static inline Event<Enemy*> EventEnemyStunReleased;
    static inline Event<Enemy*> EventEnemyGrabbed;
    static inline Event<Enemy*> EventEnemyGrabReleased;
    static inline Event<Enemy*, bool> EventSetHealthbarsValue;
    static inline Event<Enemy*> EventEnemyTouchedScorch;
    static inline Event<std::string> EventCustomTriggerFired;
    static inline Event<Enemy*> EventRendererBecameVisible;
    static inline Event<Enemy*> EventRendererBecameInvisible;
    static inline Event<Enemy*> EventJumpscareEnabled;
    static inline Event<Enemy*, int> EventForceStopAttackWarningAnimation;

    // Raised after every change of the custom variables.
    Event<> CustomVarsUpdated;

    // Settings, set per template.
    int initHealth = 0;
    bool isShootable = false;
    // At zero health the enemy staggers instead of dying (a capturable ghost); the trap clears it.
    bool isUnkillable = false;
    bool canDamagePlayerOnTouch = true;
    int damageOnTouchPlayer = 1;
    float damageFrequencyOnTouchPlayer = 1.0f; // seconds between touch hits
    // Seconds from death to the return to the pool; exactly -1 means the manager's delay.
    float customDelayToReturnToPoolAfterKill = -1.0f;
    bool showHealthBar = true;
    Vector3 healthBarOffset{0.0f};
    bool spawnWithLocalOffset = false;
    Vector3 localOffset{0.0f};
    Vector3 attackWarningOffset{0.0f};
    float attackWarningDelay = 0.0f;
    Ref<Transform> attackWarningPosRef;
    std::vector<std::string> attackWarningAnimEnterNames;
    float attackWarningScale = 1.0f;
    Vector3 confusedWarningOffset{0.0f};
    float confusedWarningDelay = 0.0f;
    Ref<Transform> confusedWarningPosRef;
    std::vector<std::string> confusedWarningAnimEnterNames;
    float confusedWarningScale = 1.0f;
    Ref<GameObject> scareObject;
    Vector3 scareObjectLocalCameraPosition{0.0f};
    Vector3 scareObjectLocalCameraEulerAngles{0.0f};
    float scareObjectLocalCameraScale = 0.0f;
    bool scarePlayDigitalGlitch = false;
    float scareGlitchDelay = 1.0f;
    float scareGlitchDuration = 1.0f;
    // The body collider the beam hits; it grows while the enemy is stunned.
    Ref<engine::SphereCollider> hittableCollider;
    bool showDamageColorChange = true;
    bool killAllEnemiesOnStagger = false;
    float maxStunTime = 2.0f;
    float stunReleaseInvulTime = 0.5f;
    float dodgeChance = 0.0f; // 0 to 1
    float dodgeCooldownTime = 1.2f;
    bool canDodgeWithBeamAlreadyActive = false;
    bool canDodgeWhileAttacking = false;
    float defenseModifier = 1.0f; // damage is divided by it
    bool showBehaviourLogs = true;
    float colliderStunSizeMultiplier = 1.5f;
    bool ignoreSideArrowsWarningError = false;
    int softResetHealth = 1;
    bool preventDefaultStun = false;
    Ref<GameObject> damageVFX;
    Ref<GameObject> beamExplosionVFX;
    float beamExplosionVFXTime = 3.0f;
    Ref<GameObject> teleportVFX;
    float teleportVFXTime = 3.0f;
    bool runDeadBehavioursOnKill = false;
    std::vector<engine::Material*> slimeMaterials;
    Color screenShakeColor{0.0f, 1.0f, 1.0f, 1.0f};
    float damageColorSpeed = 1.0f; // per second
    engine::Material* blankDamageMaterial = nullptr;
    Color colorOnGhostTrap{0.0f};
    float safeDistanceRequiredToStartBattle = 0.0f; // metres

    static void Describe(TypeBuilder<Enemy>& t);

    Enemy();
    ~Enemy() override;

    // IDamageable.
    int InitHealth() const override { return _initHealth; }
    int Health() const override { return _health; }
    void Damage(int damage) override;
    void Damage(int damage, int group) override;
    void Damage(int damage, int group, std::optional<Vector3> hitPos, int viewID) override;
    bool Kill() override;
    // Death, or a stagger for an unkillable enemy; true when the enemy died.
    bool Kill(int group) override;
    bool IsShootable() override { return isShootable; }
    bool IsAbsorbable() override { return true; }

    // Networking: the observed state is the health.
    void OnSerializeState(engine::net::StateStream& stream, const engine::net::MessageInfo& info) override;

    // Damage that raises no animated-damage event and starts no damage flash.
    void DamageNoAnimation(int damage, int group);
    virtual void DamageByOwnBullet(int damage);
    // The remote calls, run here at once (this device is the master).
    void RPCDamage(int damage, int group, bool skipAnimation);
    void RPCDodge(bool skipAnimation);

    virtual void SetStunned(bool enabled);
    void DisableSetStunnedWhenAvailable() { _setStunnedWhenAvailable = false; }
    bool CanDodge();
    void Dodge();
    void SetGrabbed(bool value);
    void CaughtByTrap();
    // Back to the start values; the manager calls it on every spawn and return.
    void Reset();
    virtual void SoftReset();
    void ForceSetEnemyHealth(int health);
    void ForceDisableAllBehaviours();
    void DisableBehavioursForStaggeredOrDeadState(bool disableStaggered);
    void ClearAllAnimatorStateParams();
    // True while the animator's bool "IsAttacking" is set; false without an animator.
    virtual bool IsDoingAttackingAnimation();
    void SetPreventLasso(bool value) { _preventLasso = value; }

    // Custom variables.
    void SetCustomVar(const std::string& varName, CustomVar value);
    // The stored value; for a missing name a warning and no value.
    std::optional<CustomVar> GetCustomVar(const std::string& varName) const;
    // The stored variable itself, or null (with the warning above when asked). The pointer stays valid while
    // CustomVarsLayout() is unchanged, so graph nodes look a name up once and keep the variable.
    CustomVar* FindCustomVar(const std::string& varName, bool warnIfMissing);
    // Changes whenever a name is added or the whole set is replaced; unique across enemies for the run.
    uint64_t CustomVarsLayout() const { return _customVarsLayout; }
    // Writes a variable FindCustomVar returned, as SetCustomVar would.
    void AssignCustomVar(CustomVar& var, CustomVar value);
    void EnableBoolVar(std::string varName) { SetCustomVar(varName, true); }
    void DisableBoolVar(std::string varName) { SetCustomVar(varName, false); }
    const std::map<std::string, CustomVar>& CustomVars() const { return _customVars; }
    void CustomVars(std::map<std::string, CustomVar> vars);

    // Event senders.
    void FireCustomTrigger(std::string triggerName);
    void SendTouchedScorchEvent();
    void SetHealthBarsValue(bool value);
    void ForceStopAttackWarningAnimation();

    // Visual effects and sudden appearance.
    void EnableDamageVFX();
    void DisableDamageVFX();
    void PlayBeamExplosionVFX();
    void PlayTeleportVFX();
    void ActivateJumpScare();
    void ShowIndicatorArrow();
    void HideIndicatorArrow();
    // The sudden-appearance routine (the jump-scare node starts it directly).
    Routine JumpScareRoutine();

    // State.
    bool IsDead() const { return _isDead; }
    bool IsStaggered() const { return _isStaggered; }
    bool IsStunned() const { return _isStunned; }
    bool IsGrabbed() const { return _isGrabbed; }
    void IsGrabbed(bool value) { _isGrabbed = value; }
    // Dodging and neither stunned, dead nor grabbed.
    bool IsDodging() const { return _isDodging && !_isStunned && !_isDead && !_isGrabbed; }
    bool PreventLasso() const { return _preventLasso; }
    bool InitIsShootable() const { return _initIsShootable; }
    float EnemyAttackMultiplier() const { return _enemyAttackMultiplier; }
    void EnemyAttackMultiplier(float value) { _enemyAttackMultiplier = value; }
    float EnemySpeedMultiplier() const { return _enemySpeedMultiplier; }
    void EnemySpeedMultiplier(float value) { _enemySpeedMultiplier = value; }
    bool ShowingVisualDamage() const { return _showingVisualDamage; }
    void ShowingVisualDamage(bool value);
    const Color& DamageColor() const { return _damageColor; }
    bool UsingOriginalMaterialForDamage() const { return _usingOriginalMaterialForDamage; }
    engine::Animator* GetAnimator() const { return _animator.Get(); }
    engine::Renderer* GetRenderer() const { return _enemyRenderer.Get(); }
    const std::vector<Ref<EnemyBehaviour>>& EnemyBehaviours() const { return _enemyBehaviours; }
    const std::vector<Ref<EnemyBehaviour>>& EnemyBehaviourGroups() const { return _enemyBehaviourGroups; }
    // A listed node started or stopped running (its running flag calls it).
    void NodeRunningChanged(int index, bool running);
    TargetIndicator* GetIndicatorArrow() const { return _indicatorArrow.Get(); }
    Transform* GetBeamExplosionRef() const { return _beamExplosionRef.Get(); }
    Transform* GetTeleportVfxRef() const { return _teleportVfxRef.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    // For ghost kinds whose death or reset replaces the base's.
    void SetDeadState(bool dead) { _isDead = dead; }
    void SetStaggeredState(bool staggered) { _isStaggered = staggered; }
    void SetHealthState(int health) { _health = health; }

private:
    Routine DamagePlayerRoutine(Ref<Component> player);
    Routine EffectRoutine(Ref<GameObject> effect, Ref<Transform> reference, float seconds, bool teleport);
    void DamageColorStep();
    void SetDamageVFX(bool enabled);
    void PrepareEffects();
    void ListBehaviours();
    void TickBehaviours();
    void CheckSetUp();
    void HandleRendererBecameVisible();
    void HandleRendererBecameInvisible();

    std::vector<Ref<EnemyBehaviour>> _enemyBehaviours;
    std::vector<Ref<EnemyBehaviour>> _enemyBehaviourGroups;
    // Bit i (of word i / 64): node i of _enemyBehaviours runs. The tick walks these bits, not the nodes.
    std::vector<uint64_t> _runningNodes;
    // A node is ticked by another enemy as well, so its changes reach only that one: this enemy walks every node.
    bool _tickEveryNode = false;
    Ref<engine::Renderer> _enemyRenderer;
    bool _showingVisualDamage = false;
    Color _damageColor{1.0f};
    engine::MaterialPropertyBlock _propBlock;
    bool _isDead = false;
    bool _isStaggered = false;
    bool _isGrabbed = false;
    bool _isDodging = false;
    bool _preventLasso = false;
    bool _offlineView = false;
    float _enemyAttackMultiplier = 1.0f;
    float _enemySpeedMultiplier = 1.0f;
    int _health = 0;
    bool _isStunned = false;
    float _currentStunTime = 0.0f;
    bool _onStunReleaseInvul = false;
    float _currentStunReleaseInvulTime = 0.0f;
    Ref<engine::Animator> _animator;
    Ref<engine::Animator> _jumpScareAnimator;
    double _lastPlayerTouchDamageGivenTime = 0.0;
    RoutineHandle _damageTouchPlayerRoutine;
    float _hittableColliderSize = 0.0f;
    std::vector<Ref<engine::ParticleSystem>> _damageVFXParticleSystems;
    Ref<TargetIndicator> _indicatorArrow;
    engine::Material* _originalMaterial = nullptr;
    bool _usingOriginalMaterialForDamage = false;
    float _currentDodgeTime = 0.0f;
    bool _setStunnedWhenAvailable = false;
    Ref<EnemyVisibilityTriggers> _enemyVisibilityTriggers;
    engine::EventToken _visibleToken = 0, _invisibleToken = 0;
    Ref<Transform> _beamExplosionRef;
    Ref<Transform> _teleportVfxRef;
    Ref<GlitchCameraEffect> _digitalGlitch;
    RoutineHandle _teleportVFXRoutine;
    int _initHealth = 0;
    bool _initIsShootable = false;
    std::map<std::string, CustomVar> _customVars;
    uint64_t _customVarsLayout = 0;
};
