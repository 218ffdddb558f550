// The enemy's creation, activation, per-frame step, custom variables and event senders. Combat lives in
// EnemyCombat.cpp, visual effects in EnemyEffects.cpp.
#include "game/enemies/Enemy.h"

#include <bit>

#include "engine/anim/Animator.h"
#include "engine/core/LogLine.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/behaviours/EnemyBehaviour.h"
#include "game/effects/GlitchCameraEffect.h"
#include "game/enemies/ChildSearch.h"
#include "game/enemies/EnemyVisibilityTriggers.h"
#include "game/enemies/LogText.h"
#include "game/enemies/TargetIndicator.h"

// Each pair ties a member to a string name, and outside callers find the member by that string.
// Renaming a C++ member is harmless while its string stays, but changing a string cuts off
// whatever refers to it by name.
void Enemy::Describe(TypeBuilder<Enemy>& t) {
    t.Field("initHealth", &Enemy::initHealth)
        .Field("isShootable", &Enemy::isShootable)
        .Field("isUnkillable", &Enemy::isUnkillable)
        .Field("canDamagePlayerOnTouch", &Enemy::canDamagePlayerOnTouch)
        .Field("damageOnTouchPlayer", &Enemy::damageOnTouchPlayer)
        .Field("damageFrequencyOnTouchPlayer", &Enemy::damageFrequencyOnTouchPlayer)
        .Field("customDelayToReturnToPoolAfterKill", &Enemy::customDelayToReturnToPoolAfterKill)
        .Field("showHealthBar", &Enemy::showHealthBar)
        .Field("healthBarOffset", &Enemy::healthBarOffset)
        .Field("spawnWithLocalOffset", &Enemy::spawnWithLocalOffset)
        .Field("localOffset", &Enemy::localOffset)
        .Field("attackWarningOffset", &Enemy::attackWarningOffset)
        .Field("attackWarningDelay", &Enemy::attackWarningDelay)
        .Field("attackWarningPosRef", &Enemy::attackWarningPosRef)
        .Field("attackWarningAnimEnterNames", &Enemy::attackWarningAnimEnterNames)
        .Field("attackWarningScale", &Enemy::attackWarningScale)
        .Field("confusedWarningOffset", &Enemy::confusedWarningOffset)
        .Field("confusedWarningDelay", &Enemy::confusedWarningDelay)
        .Field("confusedWarningPosRef", &Enemy::confusedWarningPosRef)
        .Field("confusedWarningAnimEnterNames", &Enemy::confusedWarningAnimEnterNames)
        .Field("confusedWarningScale", &Enemy::confusedWarningScale)
        .Field("scareObject", &Enemy::scareObject)
        .Field("scareObjectLocalCameraPosition", &Enemy::scareObjectLocalCameraPosition)
        .Field("scareObjectLocalCameraEulerAngles", &Enemy::scareObjectLocalCameraEulerAngles)
        .Field("scareObjectLocalCameraScale", &Enemy::scareObjectLocalCameraScale)
        .Field("scarePlayDigitalGlitch", &Enemy::scarePlayDigitalGlitch)
        .Field("scareGlitchDelay", &Enemy::scareGlitchDelay)
        .Field("scareGlitchDuration", &Enemy::scareGlitchDuration)
        .Field("hittableCollider", &Enemy::hittableCollider)
        .Field("showDamageColorChange", &Enemy::showDamageColorChange)
        .Field("killAllEnemiesOnStagger", &Enemy::killAllEnemiesOnStagger)
        .Field("maxStunTime", &Enemy::maxStunTime)
        .Field("stunReleaseInvulTime", &Enemy::stunReleaseInvulTime)
        .Field("dodgeChance", &Enemy::dodgeChance)
        .Field("dodgeCooldownTime", &Enemy::dodgeCooldownTime)
        .Field("canDodgeWithBeamAlreadyActive", &Enemy::canDodgeWithBeamAlreadyActive)
        .Field("canDodgeWhileAttacking", &Enemy::canDodgeWhileAttacking)
        .Field("defenseModifier", &Enemy::defenseModifier)
        .Field("showBehaviourLogs", &Enemy::showBehaviourLogs)
        .Field("colliderStunSizeMultiplier", &Enemy::colliderStunSizeMultiplier)
        .Field("ignoreSideArrowsWarningError", &Enemy::ignoreSideArrowsWarningError)
        .Field("softResetHealth", &Enemy::softResetHealth)
        .Field("preventDefaultStun", &Enemy::preventDefaultStun)
        .Field("damageVFX", &Enemy::damageVFX)
        .Field("beamExplosionVFX", &Enemy::beamExplosionVFX)
        .Field("beamExplosionVFXTime", &Enemy::beamExplosionVFXTime)
        .Field("teleportVFX", &Enemy::teleportVFX)
        .Field("teleportVFXTime", &Enemy::teleportVFXTime)
        .Field("runDeadBehavioursOnKill", &Enemy::runDeadBehavioursOnKill)
        .Field("slimeMaterials", &Enemy::slimeMaterials)
        .Field("screenShakeColor", &Enemy::screenShakeColor)
        .Field("damageColorSpeed", &Enemy::damageColorSpeed)
        .Field("blankDamageMaterial", &Enemy::blankDamageMaterial)
        .Field("colorOnGhostTrap", &Enemy::colorOnGhostTrap)
        .Field("safeDistanceRequiredToStartBattle", &Enemy::safeDistanceRequiredToStartBattle);
    // Reached from animation events, content bindings and the remote-call layer.
    t.Method("RPCDamage", &Enemy::RPCDamage)
        .Method("RPCDodge", &Enemy::RPCDodge)
        .Method("SetPreventLasso", &Enemy::SetPreventLasso)
        .Method("EnableBoolVar", &Enemy::EnableBoolVar)
        .Method("DisableBoolVar", &Enemy::DisableBoolVar)
        .Method("ForceSetEnemyHealth", &Enemy::ForceSetEnemyHealth)
        .Method("FireCustomTrigger", &Enemy::FireCustomTrigger)
        .Method("SendTouchedScorchEvent", &Enemy::SendTouchedScorchEvent)
        .Method("SetHealthBarsValue", &Enemy::SetHealthBarsValue)
        .Method("ForceStopAttackWarningAnimation", &Enemy::ForceStopAttackWarningAnimation)
        .Method("EnableDamageVFX", &Enemy::EnableDamageVFX)
        .Method("DisableDamageVFX", &Enemy::DisableDamageVFX)
        .Method("PlayBeamExplosionVFX", &Enemy::PlayBeamExplosionVFX)
        .Method("PlayTeleportVFX", &Enemy::PlayTeleportVFX)
        .Method("ActivateJumpScare", &Enemy::ActivateJumpScare)
        .Method("ShowIndicatorArrow", &Enemy::ShowIndicatorArrow)
        .Method("HideIndicatorArrow", &Enemy::HideIndicatorArrow);
}

Enemy::Enemy() = default;
Enemy::~Enemy() = default;

// Only the health crosses the network. The reading side writes the field directly and not through
// Damage or Kill, so a received value, even zero, raises no damage or death event here.
void Enemy::OnSerializeState(engine::net::StateStream& stream, const engine::net::MessageInfo&) {
    if (stream.IsWriting()) {
        stream.SendNext(_health);
    } else {
        // Seeded with the current health, so a value that can't be converted to an int leaves the
        // health as it was.
        int received = _health;
        if (engine::ValueTo(stream.ReceiveNext(), received)) _health = received;
    }
}

void Enemy::Awake() {
    _offlineView = true;
    // InitHealth() answers from the copy, so changing the initHealth setting after this point
    // doesn't move the reported starting value.
    _health = _initHealth = initHealth;
    _initIsShootable = isShootable;

    ListBehaviours();

    _enemyRenderer = FindInActiveChildren<engine::MeshRenderer>(GetGameObject());
    _animator = FindInActiveChildren<engine::Animator>(GetGameObject());
    _indicatorArrow = GetComponentInChildren<TargetIndicator>(true);
    _digitalGlitch = engine::FindObjectOfType<GlitchCameraEffect>();

    if (auto* collider = hittableCollider.Get()) {
        collider->isTrigger = false;
        // Records the radius as the template has it, before a stun can enlarge the collider.
        _hittableColliderSize = collider->radius;
    }
    if (GameObject* scare = scareObject.Get()) _jumpScareAnimator = scare->GetComponent<engine::Animator>();

    // The plain mesh renderer was tried first, and a skinned one is only the fallback. The
    // visibility relay is added here on the renderer's own object, so an enemy with a plain mesh
    // gets no relay in this method and OnEnable skips the subscriptions for it.
    if (!_enemyRenderer) {
        if (auto* skinned = FindInActiveChildren<engine::SkinnedMeshRenderer>(GetGameObject())) {
            _enemyRenderer = skinned;
            _enemyVisibilityTriggers = skinned->GetGameObject().AddComponent<EnemyVisibilityTriggers>();
        }
    }

    _propBlock = engine::MaterialPropertyBlock();
    _originalMaterial = _enemyRenderer ? _enemyRenderer->GetSharedMaterial() : nullptr;
    // The damage flash needs the blank material. Without it the setting is switched off on this
    // instance, whatever the template says.
    if (!blankDamageMaterial) showDamageColorChange = false;

    _lastPlayerTouchDamageGivenTime = Time::timeAsDouble;
    if (!GetGameObject().CompareTag(ENEMY_TAG))
        Debug::LogWarning("Attention! Enemy " + GetGameObject().name +
                          " doesn't have the 'Enemy' tag. AvoidCollisionsBehaviour won't work!");

    PrepareEffects();
    // Goes through the setter although the set is empty, because that also draws a layout number.
    // Numbers start at 1, so an awakened enemy never reports the field's initial 0.
    CustomVars({});
    // Has to follow the lookups above, since it reports on the renderer, animator and arrow they
    // found.
    CheckSetUp();

    // Raised last, so listeners receive an enemy whose references, behaviour list and variables
    // are already in place.
    if (EventEnemyAwake.HasListeners()) EventEnemyAwake.Raise(this);
}

// Only logs. An enemy that fails a check still goes on to run, so the warnings are the only sign
// of an incomplete template.
void Enemy::CheckSetUp() {
    const std::string& name = GetGameObject().name;
    if (!_enemyRenderer) Debug::LogWarning("Enemy: '" + name + "' _enemyRenderer == null!");
    if (!_animator) Debug::LogWarning("Enemy: '" + name + "' _animator == null!");
    if (!GetGameObject().CompareTag(ENEMY_TAG))
        Debug::LogWarning("Attention! Enemy '" + name +
                          "' doesn't have the 'Enemy' tag. AvoidCollisionsBehaviour won't work!");
    if (!ignoreSideArrowsWarningError && !_indicatorArrow)
        Debug::LogWarning("Attention! Enemy '" + name +
                          "' doesn't have the 'IndicatorArrow' child object with the 'TargetIndicator' component! "
                          "No side arrow will show where the enemy is.");

    // Walked by each object's own flag: while this creation runs, the children's hierarchy state may lag behind.
    bool hasWeakPoint = false;
    // Depth-first walk with an explicit stack, starting at the enemy's own object and ending at
    // the first weak point found.
    std::vector<Transform*> open{&GetTransform()};
    while (!open.empty() && !hasWeakPoint) {
        Transform* t = open.back();
        open.pop_back();
        const GameObject& go = t->GetGameObject();
        // Skipping an inactive object skips its whole subtree too, as its children are never
        // pushed. A weak point below a switched-off parent therefore counts as not set.
        if (!go.IsActiveSelf()) continue;
        if (go.CompareTag(ENEMY_WEAKPOINT_TAG)) hasWeakPoint = true;
        for (Transform* child : t->Children())
            open.push_back(child);
    }
    if (!hasWeakPoint)
        Debug::LogWarning("Enemy: '" + name +
                          "' 'WeakPoint' tag on Trigger Collider is NOT set! Won't be able to Trap!");
}

void Enemy::OnEnable() {
    if (EventEnemyEnabled.HasListeners()) EventEnemyEnabled.Raise(this);
    if (_enemyRenderer && _enemyVisibilityTriggers) {
        // The callbacks hold a Ref and test it on each call, so a signal that comes when the enemy
        // is gone does nothing. The returned tokens are kept because OnDisable needs them to
        // unsubscribe.
        Ref<Enemy> self(this);
        _visibleToken = _enemyVisibilityTriggers->EventRendererBecameVisible.Add([self] {
            if (self) self->HandleRendererBecameVisible();
        });
        _invisibleToken = _enemyVisibilityTriggers->EventRendererBecameInvisible.Add([self] {
            if (self) self->HandleRendererBecameInvisible();
        });
    }
    // A playing effect stays where it started while the enemy moves on.
    if (GameObject* fx = beamExplosionVFX.Get()) fx->GetTransform().SetParent(nullptr, true);
    if (GameObject* fx = teleportVFX.Get()) fx->GetTransform().SetParent(nullptr, true);
}

// Undoes OnEnable, so that an enemy which is switched off and on again, as pooling does,
// subscribes once and not once more per spawn.
void Enemy::OnDisable() {
    if (EventEnemyDisabled.HasListeners()) EventEnemyDisabled.Raise(this);
    StopAllRoutines();
    // The handles are cleared because the routines they name were just stopped.
    _damageTouchPlayerRoutine = {};
    _teleportVFXRoutine = {};
    if (auto* relay = _enemyVisibilityTriggers.Get()) {
        relay->EventRendererBecameVisible.Remove(_visibleToken);
        relay->EventRendererBecameInvisible.Remove(_invisibleToken);
    }
    _visibleToken = _invisibleToken = 0;
    // Brings the effect that OnEnable detached back under its reference's parent. Without a
    // reference there is no place to return it to, and it stays detached.
    if (GameObject* fx = beamExplosionVFX.Get(); fx && _beamExplosionRef)
        fx->GetTransform().SetParent(_beamExplosionRef->GetParent(), true);
    if (GameObject* fx = teleportVFX.Get(); fx && _teleportVfxRef)
        fx->GetTransform().SetParent(_teleportVfxRef->GetParent(), true);
}

void Enemy::OnDestroy() {
    // The player re-parents the scare object to the camera, so it would outlive the enemy.
    if (GameObject* scare = scareObject.Get()) engine::Destroy(scare);
}

// Rebuilds the node lists and the running bits from the components on this object. A node's
// position in _enemyBehaviours is its index everywhere else: it is handed to AttachToTick, comes
// back in NodeRunningChanged and sets the tick order, so the list must not be reordered without
// attaching again.
void Enemy::ListBehaviours() {
    _enemyBehaviours.clear();
    _enemyBehaviourGroups.clear();
    _tickEveryNode = false;
    // Group nodes come with the behaviour graph; they are recognised by their registered type.
    const engine::TypeInfo* groupType = engine::TypeRegistry::Find("EnemyBehaviourGroup");
    for (EnemyBehaviour* b : GetGameObject().GetComponents<EnemyBehaviour>()) {
        _enemyBehaviours.emplace_back(b);
        // A group node stands in both lists, so it is still ticked like any other node.
        if (groupType && b->IsA(*groupType)) _enemyBehaviourGroups.emplace_back(b);
    }
    // One bit per node, rounded up to whole words: 64 nodes need (64 + 63) / 64 = 1 word, 65 need
    // 2, and none need 0.
    _runningNodes.assign((_enemyBehaviours.size() + 63) / 64, 0);
    for (size_t i = 0; i < _enemyBehaviours.size(); ++i) {
        EnemyBehaviour* b = _enemyBehaviours[i].Get();
        // A single refused attachment turns the whole enemy to the full walk, because the bits can
        // no longer be relied on for that node.
        if (!b->AttachToTick(*this, static_cast<int>(i))) _tickEveryNode = true;
        // The bits were just zeroed, and a node that was running before it was attached has not
        // reported to this enemy, so its present state is copied in here.
        NodeRunningChanged(static_cast<int>(i), b->IsRunning);
    }
}

// Node 70, for example, is bit 6 of word 1. Repeating a call with the same state changes nothing.
void Enemy::NodeRunningChanged(int index, bool running) {
    const auto i = static_cast<size_t>(index);
    // An index between the node count and the end of the last word passes this check. Its bit has
    // no effect, since the tick stops at the node count.
    if (index < 0 || i / 64 >= _runningNodes.size()) return;
    const uint64_t bit = uint64_t{1} << (i % 64);
    if (running)
        _runningNodes[i / 64] |= bit;
    else
        _runningNodes[i / 64] &= ~bit;
}

void Enemy::TickBehaviours() {
    // Running nodes only, in component order. The bits are read afresh after every node, so a node that an earlier
    // one starts runs in this same walk and one it stops does not, as a walk over every node would have it.
    for (size_t i = 0; i < _enemyBehaviours.size(); ++i) {
        if (!_tickEveryNode) {
            const size_t word = i / 64;
            if (word >= _runningNodes.size()) return;
            // Shifting by i drops the nodes already passed. With nodes 3 and 5 running and i at 4,
            // the word 101000 becomes 10, which has one trailing zero, so i moves on to 5.
            const uint64_t ahead = _runningNodes[word] >> (i % 64);
            if (!ahead) {
                // The loop's own increment adds the last step: from word 0, i becomes 63 here and
                // 64 at the next pass.
                i = word * 64 + 63; // on to the next word
                continue;
            }
            i += static_cast<size_t>(std::countr_zero(ahead));
            if (i >= _enemyBehaviours.size()) return;
        }
        EnemyBehaviour* b = _enemyBehaviours[i].Get();
        // Tested again although a bit led here, because in the full walk this is the only filter
        // for stopped nodes, and the Ref may have become empty.
        if (b && b->IsRunning) b->BehaviourUpdate();
    }
}

// The behaviour graph runs on the master alone, while the damage colour and the timers below
// advance on every device. The graph goes first, so a stun or dodge it starts is already seen by
// the checks of the same frame.
void Enemy::Update() {
    if (engine::net::Network::IsMasterClient()) TickBehaviours();
    if (_showingVisualDamage) DamageColorStep();

    const float now = Time::time;
    // _currentStunTime is a moment on the clock, not an elapsed time. With maxStunTime 2 and a
    // stun stamped at 10.0, the first frame at 12.0 or later releases it, and a
    // stunReleaseInvulTime of 0.5 then lasts until 12.5.
    if (_isStunned && now - _currentStunTime >= maxStunTime) {
        Debug::Log(engine::LogLine() << "<color=yellow>MaxStunTime '" << ToLogText(maxStunTime)
                                     << " secs' Reached on enemy " << GetGameObject().name
                                     << "! Forcefully Released Enemy Stun!</color>");
        SetStunned(false);
        // This method grants the invulnerable spell only when a stun runs out by time.
        _onStunReleaseInvul = true;
        _currentStunReleaseInvulTime = now;
    }
    // Checked in the frame that sets the flag as well, so a stunReleaseInvulTime of zero ends the
    // spell at once.
    if (_onStunReleaseInvul && now - _currentStunReleaseInvulTime >= stunReleaseInvulTime) _onStunReleaseInvul = false;
    // The dodge timer adds up frame times, unlike the stun timers. IsDodging() is false while the
    // enemy is stunned, dead or grabbed, so the timer pauses then and later continues from where
    // it stood.
    if (IsDodging()) {
        _currentDodgeTime += Time::deltaTime;
        if (_currentDodgeTime >= dodgeCooldownTime) {
            _isDodging = false;
            _currentDodgeTime = 0.0f;
        }
    }
    // Applies a stun that was put off during an attack, in the first frame in which the attack
    // animation is over. It stands after the timed release, so a waiting stun can follow directly
    // on one that has just run out.
    if (_setStunnedWhenAvailable && !IsDoingAttackingAnimation()) SetStunned(true);
}

// The relay's signal names no sender. This adds the enemy, which listeners of the class-level
// event need to tell whose renderer it was.
void Enemy::HandleRendererBecameVisible() {
    if (EventRendererBecameVisible.HasListeners()) EventRendererBecameVisible.Raise(this);
}

void Enemy::HandleRendererBecameInvisible() {
    if (EventRendererBecameInvisible.HasListeners()) EventRendererBecameInvisible.Raise(this);
}

namespace {
// One counter serves all enemies, so a number remembered from one enemy never matches another's.
// It is raised before it is returned, which keeps 0 free to mean that no layout has been drawn.
uint64_t NextCustomVarsLayout() {
    static uint64_t last = 0;
    return ++last;
}
} // namespace

// Adds the name or overwrites its value, and the new value may be of another type: EnableBoolVar
// on an int variable leaves a bool. Listeners are told even when the value is the same as before.
void Enemy::SetCustomVar(const std::string& varName, CustomVar value) {
    const auto [it, added] = _customVars.try_emplace(varName);
    // Only a new name changes the layout. Overwriting keeps the map's element in place, so
    // remembered pointers stay good, while a new name must make callers who earlier found it
    // missing look again.
    if (added) _customVarsLayout = NextCustomVarsLayout();
    it->second = std::move(value);
    if (CustomVarsUpdated.HasListeners()) CustomVarsUpdated.Raise();
}

// The result points into the map itself. Writing through it directly would change the value
// without telling listeners, so writes belong in AssignCustomVar.
CustomVar* Enemy::FindCustomVar(const std::string& varName, bool warnIfMissing) {
    auto it = _customVars.find(varName);
    if (it != _customVars.end()) return &it->second;
    if (warnIfMissing) Debug::LogWarning(varName + " doesn't exist in Custom Vars!");
    return nullptr;
}

// The variable must belong to this enemy, because it is this enemy's CustomVarsUpdated that is
// raised. No layout change is needed, as the element stays where it is.
void Enemy::AssignCustomVar(CustomVar& var, CustomVar value) {
    var = std::move(value);
    if (CustomVarsUpdated.HasListeners()) CustomVarsUpdated.Raise();
}

// Hands out a copy, so changing the result doesn't touch the stored variable. A missing name gives
// a warning on every call; FindCustomVar can ask silently.
std::optional<CustomVar> Enemy::GetCustomVar(const std::string& varName) const {
    auto it = _customVars.find(varName);
    if (it == _customVars.end()) {
        Debug::LogWarning(varName + " doesn't exist in Custom Vars!");
        return std::nullopt;
    }
    return it->second;
}

void Enemy::CustomVars(std::map<std::string, CustomVar> vars) {
    _customVars = std::move(vars);
    // The old elements are gone, so pointers from FindCustomVar no longer hold. The new number is
    // drawn before the event, so a listener that looks its variables up again already compares
    // against the right layout.
    _customVarsLayout = NextCustomVarsLayout();
    if (CustomVarsUpdated.HasListeners()) CustomVarsUpdated.Raise();
}

void Enemy::FireCustomTrigger(std::string triggerName) {
    if (EventCustomTriggerFired.HasListeners()) EventCustomTriggerFired.Raise(triggerName);
}

void Enemy::SendTouchedScorchEvent() {
    if (EventEnemyTouchedScorch.HasListeners()) EventEnemyTouchedScorch.Raise(this);
}

// Nothing is stored: showHealthBar keeps its setting, and a listener that subscribes later doesn't
// learn the value.
void Enemy::SetHealthBarsValue(bool value) {
    if (EventSetHealthbarsValue.HasListeners()) EventSetHealthbarsValue.Raise(this, value);
}

// Sends the request only; the animator isn't touched here.
void Enemy::ForceStopAttackWarningAnimation() {
    if (EventForceStopAttackWarningAnimation.HasListeners()) EventForceStopAttackWarningAnimation.Raise(this, -1);
}
