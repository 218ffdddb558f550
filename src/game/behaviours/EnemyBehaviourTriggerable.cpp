/*
 * Answers whether the condition of a trigger record has come true for this enemy. Static events
 * from enemies, spawners, the player and episodes reach small handlers that store a flag, a count
 * or a distance on the node; IsTriggered later tests one record against that state and, for event
 * kinds, uses it up. Time, frames, distances and health need no event and are worked out inside
 * the test. The subscriptions follow the kinds in the records and are brought up to date when the
 * node is enabled.
 */
#include "game/behaviours/EnemyBehaviourTriggerable.h"

#include "engine/math/VectorMath.h"
#include "engine/net/Network.h"
#include "game/ar/ARInteractable.h"
#include "game/ar/ARManager.h"
#include "game/behaviours/EnemyBehaviourEnemySpawner.h"
#include "game/behaviours/EnemyBehaviourResetter.h"
#include "game/behaviours/EnemyBehaviourShooter.h"
#include "game/behaviours/EnemyBehaviourSpawnPath.h"
#include "game/effects/Slime2DScreenEffect.h"
#include "game/enemies/Enemy.h"
#include "game/episodes/EpisodeManager.h"
#include "game/framework/GameManager.h"
#include "game/player/Player.h"

void EnemyBehaviourTriggerable::Describe(TypeBuilder<EnemyBehaviourTriggerable>& t) {
    // Content can call these two by name; EnableDeadTrigger then sets the same flag as a killed
    // event, without naming an enemy.
    t.Method("EnableDeadTrigger", &EnemyBehaviourTriggerable::EnableDeadTrigger)
        .Method("SetCustomPos", &EnemyBehaviourTriggerable::SetCustomPos);
}

void EnemyBehaviourTriggerable::Awake() {
    EnemyBehaviour::Awake();
    _arInteractable = GetComponent<ARInteractable>();
    _thisEnemy = GetComponent<Enemy>();
    _didRunAwake = true;
    _triggersFiredDictionary.clear();
    // Only the master client subscribes here. Subscribe sets _subscribed, which
    // RefreshSubscriptions demands, so a later change of records does not by itself start
    // listening on a node that never subscribed.
    if (!engine::net::Network::IsMasterClient()) return;
    Subscribe(RecordKinds());
}

uint64_t EnemyBehaviourTriggerable::KindMask(const std::vector<ETRIGGER>& kinds) {
    // Kinds listed twice set the same bit once; an empty list gives 0, which Subscribe takes as a
    // wish for every event.
    uint64_t mask = 0;
    for (ETRIGGER k : kinds)
        mask |= KindBit(k);
    return mask;
}

uint64_t EnemyBehaviourTriggerable::RecordKinds() const { return KindMask(GetTriggerKinds()); }

void EnemyBehaviourTriggerable::RefreshSubscriptions(uint64_t kinds) {
    if (kinds != _subscribedKinds && _subscribed) Subscribe(kinds);
}

void EnemyBehaviourTriggerable::Subscribe(uint64_t kinds) {
    // The old handlers go first; a kind found in both the old and the new set would otherwise have
    // its handler attached twice, and counted events such as a spawn would count double.
    _subs.Clear();
    _subscribed = true;
    _subscribedKinds = kinds;
    // A node hears the events of the kinds its records use: the player-moved event, raised every frame, then
    // reaches only the nodes that test it. A node without records (its records evaluated from outside) hears all.
    const auto wants = [kinds](std::initializer_list<ETRIGGER> of) {
        if (kinds == 0) return true;
        for (ETRIGGER k : of)
            if (kinds & KindBit(k)) return true;
        return false;
    };
    using T = EnemyBehaviourTriggerable;
    using K = ETRIGGER;
    // Kinds measured in IsTriggered itself, such as TIME_PASSED, PLAYERS_NEAR or HEALTH_REMAINING,
    // have no line here because no event feeds them.
    if (wants({K::DEAD})) _subs.Add(Enemy::EventEnemyKilled, this, &T::EnemyDead);
    if (wants({K::DAMAGE_TAKEN})) _subs.Add(Enemy::EventEnemyDamaged, this, &T::EnemyTakesDamage);
    if (wants({K::DODGED})) _subs.Add(Enemy::EventEnemyDodged, this, &T::EnemyDodged);
    if (wants({K::STAGGERED})) _subs.Add(Enemy::EventEnemyStaggered, this, &T::EnemyStaggered);
    if (wants({K::STUNNED})) _subs.Add(Enemy::EventEnemyStunned, this, &T::EnableEnemyStunnedTrigger);
    if (wants({K::STUN_RELEASED})) _subs.Add(Enemy::EventEnemyStunReleased, this, &T::EnableEnemyStunReleasedTrigger);
    if (wants({K::ENEMY_GRABBED})) _subs.Add(Enemy::EventEnemyGrabbed, this, &T::EnableEnemyGrabbedTrigger);
    if (wants({K::ENEMY_RELEASED})) _subs.Add(Enemy::EventEnemyGrabReleased, this, &T::EnableEnemyGrabReleasedTrigger);
    if (wants({K::TOUCHED_SCORCH})) _subs.Add(Enemy::EventEnemyTouchedScorch, this, &T::EnableTouchedScorchEvent);
    if (wants({K::HIT_BY_OWN_BULLET}))
        _subs.Add(Enemy::EventEnemyDamagedByOwnBullet, this, &T::EnableHitByOwnBulletTrigger);
    if (wants({K::CUSTOM_TRIGGER})) _subs.Add(Enemy::EventCustomTriggerFired, this, &T::EnableCustomTriggerFired);
    if (wants({K::RENDERER_BECAME_VISIBLE}))
        _subs.Add(Enemy::EventRendererBecameVisible, this, &T::EnableRendererBecameVisibleTrigger);
    if (wants({K::RENDERER_BECAME_INVISIBLE}))
        _subs.Add(Enemy::EventRendererBecameInvisible, this, &T::EnableRendererBecameInvisibleTrigger);
    if (wants({K::REACHED_SPAWN_POS}))
        _subs.Add(EnemyBehaviourSpawnPath::EventReachedFinalSpawnPosition, this, &T::EnableReachedSpawnPosTrigger);
    if (wants({K::ATTACK})) _subs.Add(EnemyBehaviourShooter::EventShoot, this, &T::EnemyAttackedTrigger);
    if (wants({K::PREPARE_ATTACK}))
        _subs.Add(EnemyBehaviourShooter::EventPrepareShoot, this, &T::EnemyPreparedAttackTrigger);
    if (wants({K::SPAWNED_ENEMY}))
        _subs.Add(EnemyBehaviourEnemySpawner::EventEnemySpawned, this, &T::EnableSpawnedEnemyTrigger);
    if (wants({K::ENEMY_CHILD_KILLED}))
        _subs.Add(EnemyBehaviourEnemySpawner::EventChildEnemyKilled, this, &T::EnableChildEnemyKilled);
    if (wants({K::RESET}))
        _subs.Add(EnemyBehaviourResetter::EventEnemyResetWithParameters, this, &T::EnableResetTrigger);
    if (wants({K::PLAYER_GAZED})) _subs.Add(ARManager::EventOnGazeEnterInteractable, this, &T::TriggerGazedActions);
    if (wants({K::PLAYER_MOVED})) _subs.Add(Player::EventPlayerMoved, this, &T::EnablePlayerMovedTrigger);
    if (wants({K::PLAYER_DAMAGED})) _subs.Add(Player::EventPlayerDamaged, this, &T::EnablePlayerDamagedTrigger);
    if (wants({K::SUBEPISODE_ENDED}))
        _subs.Add(EpisodeManager::EventSubEpisodeEnded, this, &T::EnableSubEpisodeEndedTrigger);
    // One event reports both kinds through its bool, so a record of either kind is enough to
    // listen.
    if (wants({K::SLIME_ACTIVATED, K::SLIME_CLEARED}))
        _subs.Add(Slime2DScreenEffect::EventSlimeActivated, this, &T::HandleEventSlimeActivated);
}

void EnemyBehaviourTriggerable::OnEnable() {
    // Flags left from before the object went inactive would otherwise fire on the first test of
    // its next life.
    _enableOnDisabledTrigger = false;
    _enableResetTrigger = false;
}

void EnemyBehaviourTriggerable::OnDisable() {
    // The subscriptions stay in place while the object is inactive; Guard and the activity tests
    // in the handlers keep events out until it is active again.
    if (engine::net::Network::IsMasterClient()) Reset();
}

void EnemyBehaviourTriggerable::OnDestroy() {
    // The events are static and outlive the node, so its handlers are detached before it goes;
    // clearing _subscribed keeps RefreshSubscriptions from attaching them again.
    _subs.Clear();
    _subscribed = false;
}

// ---- node operations ----

void EnemyBehaviourTriggerable::Reset() {
    // A Reset that comes before Awake is ignored.
    if (!_didRunAwake) return;
    EnemyBehaviour::Reset();
    // Pending custom triggers and the stagger flag are left alone here; EnableBehaviour drops
    // those.
    _enablePlayerMovedTrigger = false;
    _damageTaken = 0;
    _timePassed = 0.0f;
    _framesPassed = 0;
    _enableGazeTrigger = false;
    _enableDeadTrigger = false;
    _enableReachedSpawnPosTrigger = false;
    _enableSpawnedEnemyTrigger = false;
}

void EnemyBehaviourTriggerable::EnableBehaviour() {
    // The records may have changed since Awake, so their kinds are read again before the node
    // starts.
    RefreshSubscriptions(RecordKinds());
    EnemyBehaviour::EnableBehaviour();
    _enableOnDisabledTrigger = false;
    _enableResetTrigger = false;
    _enableStaggeredTrigger = false;
    // _enableCustomTriggerFired may stay set over this; the next CustomTriggerTest finds the map
    // empty, returns false and clears the flag.
    _triggersFiredDictionary.clear();
    // Goes through Guard, so the ON_ENABLE flag is set only if the node is running and its object
    // is active by now.
    EnableOnEnableTrigger();
}

void EnemyBehaviourTriggerable::DisableBehaviour() {
    EnemyBehaviour::DisableBehaviour();
    _timePassed = 0.0f;
    EnableOnDisableTrigger();
}

void EnemyBehaviourTriggerable::ForceDisableBehaviour() { EnemyBehaviour::ForceDisableBehaviour(); }

void EnemyBehaviourTriggerable::SetCustomData(const Vector3& data) { _customData = data; }

void EnemyBehaviourTriggerable::SetCustomPos(const Vector3& targetPos) {
    // From here on this position replaces v3Value in each REACHED_CUSTOM_POS record of the node;
    // Reset does not undo it.
    _customPosition = targetPos;
    _customPositionSet = true;
}

float EnemyBehaviourTriggerable::GetDistanceToCustomPos(const Triggers& trigger) const {
    return engine::Distance(GetTransform().GetPosition(), _customPositionSet ? _customPosition : trigger.v3Value);
}

int EnemyBehaviourTriggerable::PendingCustomTriggers(const std::string& name) const {
    auto it = _triggersFiredDictionary.find(name);
    return it == _triggersFiredDictionary.end() ? 0 : it->second;
}

// ---- the tests ----

namespace {
// If the flag is set, clears it and fires.
bool Consume(bool& flag) {
    if (!flag) return false;
    flag = false;
    return true;
}

// A pending count: fires while the flag is set, clearing it once the count is used up.
bool ConsumeCounted(bool& flag, int& count) {
    if (!flag) return false;
    // Starting from 0, three spawns before the next test leave the flag set and a count of 3:
    // three tests fire, taking it to 2, 1 and 0, and the third clears the flag.
    --count;
    if (count <= 0) flag = false;
    return true;
}
} // namespace

bool EnemyBehaviourTriggerable::IsTriggered(const Triggers& trigger) {
    // Keeps the address and not a copy, so the record must outlive every use of _lastTrigger.
    _lastTrigger = &trigger;
    const int value = static_cast<int>(trigger.trigger);
    // Numbers outside 1 to 36 are logged and count as not triggered, for example a record left at
    // 0.
    if (value < 1 || value > 36) {
        PrintBehaviourLog("Unknown trigger " + std::to_string(value) + " on " + Name, true);
        return false;
    }
    // The flags belong to the node and not to the record: where two records use the same event
    // kind, the one tested first uses up the flag and the other sees false. Distance and health
    // tests use nothing up and stay true as long as the condition holds.
    switch (trigger.trigger) {
        case ETRIGGER::PLAYER_GAZED:
            return Consume(_enableGazeTrigger);
        case ETRIGGER::PLAYERS_FAR:
            return PlayerDistanceTest(trigger, false);
        case ETRIGGER::PLAYERS_NEAR:
            return PlayerDistanceTest(trigger, true);
        case ETRIGGER::DEAD:
            return Consume(_enableDeadTrigger);
        case ETRIGGER::REACHED_SPAWN_POS:
            return Consume(_enableReachedSpawnPosTrigger);
        case ETRIGGER::DAMAGE_TAKEN:
            // With fValue 10, hits of 6 and 7 fire once the sum is 13; the sum then restarts at 0
            // and the extra 3 is lost.
            if (trigger.fValue > static_cast<float>(_damageTaken)) return false;
            _damageTaken = 0;
            return true;
        case ETRIGGER::SPAWNED_ENEMY:
            return ConsumeCounted(_enableSpawnedEnemyTrigger, _behaviourSpawnedEnemyTriggerRepeats);
        case ETRIGGER::TIME_PASSED:
            // Each call adds a whole frame time, so the sum matches seconds only if TIME_PASSED is
            // tested once per frame on this node; time over the limit is dropped on firing.
            _timePassed += Time::deltaTime;
            if (_timePassed < trigger.fValue) return false;
            _timePassed = 0.0f;
            return true;
        case ETRIGGER::ATTACK:
            return Consume(_enableAttackedTrigger);
        case ETRIGGER::PLAYER_MOVED:
            // Too short a distance leaves the flag set: with fValue 0.5, reports of 0.2 and 0.4 do
            // not fire and 0.6 does. Setting both distances to 0 lets the next movement report
            // count afresh.
            if (!_enablePlayerMovedTrigger || _playerDistanceMoved < trigger.fValue) return false;
            _playerDistanceMoved = _lastPlayerDistanceMoved = 0.0f;
            _enablePlayerMovedTrigger = false;
            return true;
        case ETRIGGER::PREPARE_ATTACK:
            return Consume(_enablePreparedAttackTrigger);
        case ETRIGGER::ENEMIES_NEAR:
        case ETRIGGER::CORE_NEAR:
            return false;
        case ETRIGGER::STAGGERED:
            return Consume(_enableStaggeredTrigger);
        case ETRIGGER::RESET:
            return Consume(_enableResetTrigger);
        case ETRIGGER::IDLE:
            return Consume(_enableIdleTrigger);
        case ETRIGGER::ON_ENABLE:
            return Consume(_enableOnEnabledTrigger);
        case ETRIGGER::ON_DISABLE:
            return Consume(_enableOnDisabledTrigger);
        case ETRIGGER::REACHED_CUSTOM_POS:
            return GetDistanceToCustomPos(trigger) < trigger.fValue;
        case ETRIGGER::ENEMY_CHILD_KILLED:
            return ConsumeCounted(_enableChildKilledTrigger, _behaviourChildEnemyKilledTriggerRepeats);
        case ETRIGGER::PLAYER_DAMAGED:
            return Consume(_enablePlayerDamagedTrigger);
        case ETRIGGER::STUNNED:
            return Consume(_enableEnemyStunnedTrigger);
        case ETRIGGER::STUN_RELEASED:
            return Consume(_enableEnemyStunReleasedTrigger);
        case ETRIGGER::DODGED:
            return Consume(_enableDodgedTrigger);
        case ETRIGGER::FRAMES_PASSED:
            // Counts tests of this kind, not rendered frames: with fValue 3, the third test fires
            // and the count starts again.
            ++_framesPassed;
            if (trigger.fValue > static_cast<float>(_framesPassed)) return false;
            _framesPassed = 0;
            return true;
        case ETRIGGER::ENEMY_GRABBED:
            return Consume(_enableEnemyGrabbedTrigger);
        case ETRIGGER::ENEMY_RELEASED:
            return Consume(_enableEnemyGrabReleasedTrigger);
        case ETRIGGER::SUBEPISODE_ENDED:
            return Consume(_enableSubEpisodeEndedTrigger);
        case ETRIGGER::SLIME_CLEARED:
            return Consume(_enableSlimeClearedTrigger);
        case ETRIGGER::TOUCHED_SCORCH:
            return Consume(_enableEnemyTouchedScorchTrigger);
        case ETRIGGER::HEALTH_REMAINING: {
            const Enemy* enemy = _thisEnemy.Get();
            // Without an Enemy on the object this never fires. The limit itself counts: fValue 20
            // fires at health 20 and below.
            return enemy && trigger.fValue >= static_cast<float>(enemy->Health());
        }
        case ETRIGGER::SLIME_ACTIVATED:
            return Consume(_enableSlimeActivatedTrigger);
        case ETRIGGER::HIT_BY_OWN_BULLET:
            return Consume(_enableHitByOwnBulletTrigger);
        case ETRIGGER::CUSTOM_TRIGGER:
            return CustomTriggerTest(trigger.sValue);
        case ETRIGGER::RENDERER_BECAME_VISIBLE:
            return Consume(_enableRendererBecameVisibleTrigger);
        case ETRIGGER::RENDERER_BECAME_INVISIBLE:
            return Consume(_enableRendererBecameInvisibleTrigger);
    }
    return false;
}

bool EnemyBehaviourTriggerable::PlayerDistanceTest(const Triggers& trigger, bool near) const {
    GameManager* gm = GameManager::Instance();
    const Player* player = gm ? gm->player.Get() : nullptr;
    // Without a player neither near nor far is true, so PLAYERS_FAR is not the plain opposite of
    // PLAYERS_NEAR.
    if (!player) return false;
    const Transform& self = GetTransform();
    const Vector3 here = self.GetPosition();
    const Vector3 there = player->GetTransform().GetPosition();
    const float distance = engine::Distance(here, there);
    if (!near) return distance >= trigger.fValue;
    // A z other than 0 replaces fValue as the distance limit: with z 3 and fValue 5, a player 4
    // away is not near.
    const float limit = trigger.v3Value.z != 0.0f ? trigger.v3Value.z : trigger.fValue;
    if (distance >= limit) return false;
    // An all-zero v3Value means no angle window. Once z is set, x and y must be given too, since x
    // and y both at 0 leave a window that no angle fits.
    if (trigger.v3Value == Vector3(0.0f)) return true;
    // Both directions are flattened to the floor, so neither the ghost's pitch nor the height of the phone
    // changes whether the player counts as in front.
    const Vector3 up(0.0f, 1.0f, 0.0f);
    const float angle =
        engine::Angle(engine::ProjectOnPlane(self.GetForward(), up), engine::ProjectOnPlane(there - here, up));
    // The window is half open: x 0 and y 45 accept 0 but not 45, so windows that share a border do
    // not overlap.
    return angle >= trigger.v3Value.x && angle < trigger.v3Value.y;
}

bool EnemyBehaviourTriggerable::CustomTriggerTest(const std::string& name) {
    if (!_enableCustomTriggerFired) return false;
    bool fired = false;
    if (auto it = _triggersFiredDictionary.find(name); it != _triggersFiredDictionary.end()) {
        // Only this name's entry goes when its count is used up; the other names keep their pending firings.
        if (--it->second <= 0) _triggersFiredDictionary.erase(it);
        fired = true;
    }
    // The flag falls only with the last pending name: after firings a, a and b, two tests of a and
    // one of b fire, and only then is it cleared.
    if (_triggersFiredDictionary.empty()) _enableCustomTriggerFired = false;
    return fired;
}

// ---- event handlers ----

bool EnemyBehaviourTriggerable::Guard() const { return IsRunning && GetGameObject().IsActiveInHierarchy(); }

// The null test matters: on an object without an Enemy, _thisEnemy is null as well and would match
// a null event argument.
bool EnemyBehaviourTriggerable::IsOwnEnemy(const Enemy* enemy) const { return enemy && enemy == _thisEnemy.Get(); }

bool EnemyBehaviourTriggerable::IsOwnObject(const GameObject* go) const { return go == &GetGameObject(); }

void EnemyBehaviourTriggerable::TriggerGazedActions(ARInteractable* gazedGo) {
    if (Guard() && gazedGo && gazedGo == _arInteractable.Get()) _enableGazeTrigger = true;
}

void EnemyBehaviourTriggerable::EnemyDead(Enemy* enemy, int) {
    if (Guard() && IsOwnEnemy(enemy)) _enableDeadTrigger = true;
}

void EnemyBehaviourTriggerable::EnableDeadTrigger() {
    if (Guard()) _enableDeadTrigger = true;
}

void EnemyBehaviourTriggerable::EnemyTakesDamage(Enemy* enemy, int, int damage) {
    // Damage counts while the node is stopped too: only an active object and the own enemy are required.
    if (GetGameObject().IsActiveInHierarchy() && IsOwnEnemy(enemy)) _damageTaken += damage;
}

void EnemyBehaviourTriggerable::EnemyDodged(Enemy* enemy) {
    // As with damage, a dodge is noted while the node is stopped too, and fires at the first test
    // after it.
    if (GetGameObject().IsActiveInHierarchy() && IsOwnEnemy(enemy)) _enableDodgedTrigger = true;
}

void EnemyBehaviourTriggerable::EnableReachedSpawnPosTrigger(GameObject* go) {
    if (Guard() && IsOwnObject(go)) _enableReachedSpawnPosTrigger = true;
}

void EnemyBehaviourTriggerable::EnableSpawnedEnemyTrigger(GameObject* go) {
    if (!Guard() || !IsOwnObject(go)) return;
    _enableSpawnedEnemyTrigger = true;
    ++_behaviourSpawnedEnemyTriggerRepeats;
}

void EnemyBehaviourTriggerable::EnemyAttackedTrigger(GameObject* go) {
    if (Guard() && IsOwnObject(go)) _enableAttackedTrigger = true;
}

void EnemyBehaviourTriggerable::EnemyPreparedAttackTrigger(GameObject* go) {
    if (Guard() && IsOwnObject(go)) _enablePreparedAttackTrigger = true;
}

void EnemyBehaviourTriggerable::EnablePlayerMovedTrigger(float distance) {
    // Raised every frame for every node: the cheap test on this node's own state comes first.
    if (distance <= _lastPlayerDistanceMoved || !Guard()) return;
    // Keeps the largest distance reported since the last firing: reports of 0.2, 0.5 and 0.3 leave
    // 0.5.
    _playerDistanceMoved = _lastPlayerDistanceMoved = distance;
    _enablePlayerMovedTrigger = true;
}

void EnemyBehaviourTriggerable::EnableResetTrigger() {
    if (Guard()) _enableResetTrigger = true;
}

void EnemyBehaviourTriggerable::EnableChildEnemyKilled(Enemy*) {
    if (!Guard()) return;
    _enableChildKilledTrigger = true;
    ++_behaviourChildEnemyKilledTriggerRepeats;
}

void EnemyBehaviourTriggerable::EnemyStaggered(Enemy*, int) {
    if (Guard()) _enableStaggeredTrigger = true;
}

void EnemyBehaviourTriggerable::EnablePlayerDamagedTrigger(int, bool) {
    if (Guard()) _enablePlayerDamagedTrigger = true;
}

void EnemyBehaviourTriggerable::EnableEnemyStunnedTrigger(Enemy* enemy) {
    if (Guard() && IsOwnEnemy(enemy)) _enableEnemyStunnedTrigger = true;
}

void EnemyBehaviourTriggerable::EnableEnemyStunReleasedTrigger(Enemy* enemy) {
    if (Guard() && IsOwnEnemy(enemy)) _enableEnemyStunReleasedTrigger = true;
}

void EnemyBehaviourTriggerable::EnableEnemyGrabbedTrigger(Enemy* enemy) {
    if (Guard() && IsOwnEnemy(enemy)) _enableEnemyGrabbedTrigger = true;
}

void EnemyBehaviourTriggerable::EnableEnemyGrabReleasedTrigger(Enemy* enemy) {
    if (Guard() && IsOwnEnemy(enemy)) _enableEnemyGrabReleasedTrigger = true;
}

void EnemyBehaviourTriggerable::EnableSubEpisodeEndedTrigger(EpisodeStructure*) {
    if (Guard()) _enableSubEpisodeEndedTrigger = true;
}

void EnemyBehaviourTriggerable::HandleEventSlimeActivated(bool value) {
    // A pending flag of the opposite kind is not withdrawn: slime activated and then cleared
    // between two tests leaves both flags set.
    if (value)
        EnableSlimeActivatedTrigger();
    else
        EnableSlimeClearedTrigger();
}

void EnemyBehaviourTriggerable::EnableSlimeActivatedTrigger() {
    if (Guard()) _enableSlimeActivatedTrigger = true;
}

void EnemyBehaviourTriggerable::EnableSlimeClearedTrigger() {
    if (Guard()) _enableSlimeClearedTrigger = true;
}

void EnemyBehaviourTriggerable::EnableTouchedScorchEvent(Enemy* enemy) {
    if (Guard() && IsOwnEnemy(enemy)) _enableEnemyTouchedScorchTrigger = true;
}

void EnemyBehaviourTriggerable::EnemyIdleAnimation(GameObject* obj) {
    // obj may sit deeper in the enemy's hierarchy, so the root above it is compared with this
    // object rather than obj itself.
    if (Guard() && obj && &obj->GetTransform().GetRoot().GetGameObject() == &GetGameObject()) _enableIdleTrigger = true;
}

void EnemyBehaviourTriggerable::EnableHitByOwnBulletTrigger(Enemy*, int, int) {
    if (Guard()) _enableHitByOwnBulletTrigger = true;
}

void EnemyBehaviourTriggerable::EnableCustomTriggerFired(const std::string& triggerName) {
    if (!Guard()) return;
    // Firings are counted per name; the same name fired twice before a test gives 2, enough for
    // two hits of CustomTriggerTest.
    auto it = _triggersFiredDictionary.find(triggerName);
    if (it == _triggersFiredDictionary.end())
        _triggersFiredDictionary.emplace(triggerName, 1);
    else
        ++it->second;
    _enableCustomTriggerFired = true;
}

void EnemyBehaviourTriggerable::EnableRendererBecameVisibleTrigger(Enemy* enemy) {
    if (Guard() && IsOwnEnemy(enemy)) _enableRendererBecameVisibleTrigger = true;
}

void EnemyBehaviourTriggerable::EnableRendererBecameInvisibleTrigger(Enemy* enemy) {
    if (Guard() && IsOwnEnemy(enemy)) _enableRendererBecameInvisibleTrigger = true;
}

void EnemyBehaviourTriggerable::EnableOnEnableTrigger() {
    if (Guard()) _enableOnEnabledTrigger = true;
}

void EnemyBehaviourTriggerable::EnableOnDisableTrigger() {
    if (Guard()) _enableOnDisabledTrigger = true;
}
