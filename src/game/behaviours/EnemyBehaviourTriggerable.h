#pragma once
// The abstract node that listens to the game's events and answers, per trigger record, whether it fires now. It
// keeps one edge flag, counter or accumulator per trigger kind (shared by all its records of that kind); the
// changer and the custom-action node derive from it and say what a firing record does.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/behaviours/EnemyBehaviour.h"
#include "game/behaviours/Triggers.h"

class ARInteractable;
class EpisodeStructure;

class EnemyBehaviourTriggerable : public EnemyBehaviour {
    NAURO_TYPE(EnemyBehaviourTriggerable, EnemyBehaviour)
public:
    static void Describe(TypeBuilder<EnemyBehaviourTriggerable>& t);

    void Reset() override;
    void EnableBehaviour() override;
    void DisableBehaviour() override;
    void ForceDisableBehaviour() override;
    void SetCustomData(const Vector3& data) override;

    // Evaluates one record now; consumes the flag or count it tests.
    bool IsTriggered(const Triggers& trigger);
    // What the node does when one of its records fires.
    virtual void TriggerEnemyAction(const Triggers& trigger) = 0;

    // Event handlers: each changes state only under the common guard (running, object active, and the event's
    // enemy or object is this node's own where the trigger filters).
    void TriggerGazedActions(ARInteractable* gazedGo);
    void EnemyDead(Enemy* enemy, int value);
    void EnemyTakesDamage(Enemy* enemy, int group, int damage);
    void EnemyDodged(Enemy* enemy);
    void EnableReachedSpawnPosTrigger(GameObject* go);
    void EnableSpawnedEnemyTrigger(GameObject* go);
    void EnemyAttackedTrigger(GameObject* go);
    void EnemyPreparedAttackTrigger(GameObject* go);
    void EnablePlayerMovedTrigger(float distance);
    void EnableResetTrigger();
    void EnableChildEnemyKilled(Enemy* enemy);
    void EnemyStaggered(Enemy* enemy, int group);
    void EnablePlayerDamagedTrigger(int damage, bool isTouchDamage);
    void EnableEnemyStunnedTrigger(Enemy* enemy);
    void EnableEnemyStunReleasedTrigger(Enemy* enemy);
    void EnableEnemyGrabbedTrigger(Enemy* enemy);
    void EnableEnemyGrabReleasedTrigger(Enemy* enemy);
    void EnableSubEpisodeEndedTrigger(EpisodeStructure* episode);
    void HandleEventSlimeActivated(bool value);
    void EnableSlimeActivatedTrigger();
    void EnableSlimeClearedTrigger();
    void EnableTouchedScorchEvent(Enemy* enemy);
    // Nothing in the game calls it, so IDLE never fires.
    void EnemyIdleAnimation(GameObject* obj);
    void EnableHitByOwnBulletTrigger(Enemy* enemy, int group, int damage);
    void EnableCustomTriggerFired(const std::string& triggerName);
    void EnableRendererBecameVisibleTrigger(Enemy* enemy);
    void EnableRendererBecameInvisibleTrigger(Enemy* enemy);
    void EnableOnEnableTrigger();
    // Guarded like the others, so it never sets the flag from DisableBehaviour (the node has stopped by then).
    void EnableOnDisableTrigger();
    // Raises the dead flag; the shield enemy calls it on its own changer when the shield breaks.
    void EnableDeadTrigger();

    void SetCustomPos(const Vector3& targetPos);
    float GetTimePassed() const { return _timePassed; }
    float GetDistanceToCustomPos(const Triggers& trigger) const;
    // True when no record of the list has that trigger.
    template <class R>
    static bool IsTriggerAvailable(ETRIGGER trigger, const std::vector<R>& triggersList);
    // The lowest trigger value, 1 to 36, that no record of the list uses; -1 when all are used.
    template <class R>
    static int NextTriggerAvailable(const std::vector<R>& triggersList);

    // Read by tests and tools.
    int PendingCustomTriggers(const std::string& name) const;
    // The record evaluated last (valid while the list that holds it is unchanged), or null.
    const Triggers* LastTrigger() const { return _lastTrigger; }

protected:
    void Awake() override;
    // The activation hook: the object became active.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The evaluation loop: every record, in list order, on every tick (also after an action of this tick switched
    // the node off); the list length is read again at each step.
    template <class R>
    void EvaluateTriggers(const std::vector<R>& triggersList) {
        EnemyBehaviour::BehaviourUpdate();
        uint64_t kinds = 0;
        for (size_t i = 0; i < triggersList.size(); ++i) {
            kinds |= KindBit(triggersList[i].trigger);
            if (IsTriggered(triggersList[i])) TriggerEnemyAction(triggersList[i]);
        }
        if (kinds != _subscribedKinds) [[unlikely]]
            RefreshSubscriptions(kinds);
    }

    // The kinds of the node's records as a mask of KindBit (0: no records). The base reads GetTriggerKinds;
    // node kinds with a record list give it without allocating.
    virtual uint64_t RecordKinds() const;
    static constexpr uint64_t KindBit(ETRIGGER kind) {
        const auto v = static_cast<unsigned>(kind);
        return v >= 1 && v <= 36 ? uint64_t{1} << v : 0;
    }
    static uint64_t KindMask(const std::vector<ETRIGGER>& kinds);
    template <class R>
    static uint64_t KindMaskOf(const std::vector<R>& triggersList) {
        uint64_t mask = 0;
        for (const R& r : triggersList)
            mask |= KindBit(r.trigger);
        return mask;
    }
    // Subscribes again when the records' kinds have changed since the node subscribed.
    void RefreshSubscriptions(uint64_t kinds);

    // Running and active in the scene.
    bool Guard() const;
    bool IsOwnEnemy(const Enemy* enemy) const;
    bool IsOwnObject(const GameObject* go) const;

    Vector3 _customPosition{1000.0f, 1000.0f, 1000.0f};

private:
    // Subscribes to the events of `kinds` (every event for 0), replacing the node's earlier subscriptions.
    void Subscribe(uint64_t kinds);
    bool PlayerDistanceTest(const Triggers& trigger, bool near) const;
    bool CustomTriggerTest(const std::string& name);

    Ref<ARInteractable> _arInteractable;
    bool _enableGazeTrigger = false;
    bool _enableDeadTrigger = false;
    bool _enableReachedSpawnPosTrigger = false;
    bool _enableSpawnedEnemyTrigger = false;
    bool _enableAttackedTrigger = false;
    bool _enablePlayerMovedTrigger = false;
    bool _enablePreparedAttackTrigger = false;
    bool _enableStaggeredTrigger = false;
    bool _enableIdleTrigger = false;
    bool _enableResetTrigger = false;
    bool _enableOnEnabledTrigger = false;
    bool _enableOnDisabledTrigger = false;
    bool _enableChildKilledTrigger = false;
    bool _enablePlayerDamagedTrigger = false;
    bool _enableEnemyStunnedTrigger = false;
    bool _enableEnemyStunReleasedTrigger = false;
    bool _enableDodgedTrigger = false;
    bool _enableEnemyGrabbedTrigger = false;
    bool _enableEnemyGrabReleasedTrigger = false;
    bool _enableSubEpisodeEndedTrigger = false;
    bool _enableSlimeClearedTrigger = false;
    bool _enableEnemyTouchedScorchTrigger = false;
    bool _enableHealthRemainingTrigger = false; // never set or read
    bool _enableSlimeActivatedTrigger = false;
    bool _enableHitByOwnBulletTrigger = false;
    bool _enableCustomTriggerFired = false;
    bool _enableRendererBecameVisibleTrigger = false;
    bool _enableRendererBecameInvisibleTrigger = false;
    bool _didRunAwake = false;
    Ref<Enemy> _thisEnemy;
    int _damageTaken = 0;
    float _timePassed = 0.0f;
    int _framesPassed = 0;
    float _playerDistanceMoved = 0.0f;
    float _lastPlayerDistanceMoved = 0.0f;
    std::string _customTriggerName;
    Vector3 _customData{0.0f};
    bool _customPositionSet = false;
    const Triggers* _lastTrigger = nullptr;
    int _behaviourSpawnedEnemyTriggerRepeats = 0;
    int _behaviourChildEnemyKilledTriggerRepeats = 0;
    std::map<std::string, int, std::less<>> _triggersFiredDictionary;
    // Made at creation, cleared at destruction: the node hears events while inactive too (and ignores them).
    engine::Subscriptions _subs;
    bool _subscribed = false;
    uint64_t _subscribedKinds = 0;
};

template <class R>
bool EnemyBehaviourTriggerable::IsTriggerAvailable(ETRIGGER trigger, const std::vector<R>& triggersList) {
    for (const R& r : triggersList)
        if (r.trigger == trigger) return false;
    return true;
}

template <class R>
int EnemyBehaviourTriggerable::NextTriggerAvailable(const std::vector<R>& triggersList) {
    for (int v = 1; v <= 36; ++v)
        if (IsTriggerAvailable(static_cast<ETRIGGER>(v), triggersList)) return v;
    return -1;
}
