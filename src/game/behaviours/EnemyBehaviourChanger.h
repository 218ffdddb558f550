#pragma once
// The two triggerable nodes. The changer switches other nodes on and off when its records fire; the custom-action
// node runs content-bound calls when its records fire, and its ON_DISABLE records when it is switched off.
#include <vector>

#include "game/behaviours/EnemyBehaviourTriggerable.h"

class EnemyBehaviourChanger : public EnemyBehaviourTriggerable {
    NAURO_TYPE(EnemyBehaviourChanger, EnemyBehaviourTriggerable)
public:
    // The first firing switches the changer off (the remaining records of that tick are still evaluated).
    bool disableAfterTriggering = false;
    std::vector<TriggerBehaviour> triggersList;

    static void Describe(TypeBuilder<EnemyBehaviourChanger>& t);

    void BehaviourUpdate() override { EvaluateTriggers(triggersList); }
    void TriggerEnemyAction(const Triggers& trigger) override;
    std::vector<ETRIGGER> GetTriggerKinds() const override;

protected:
    uint64_t RecordKinds() const override { return KindMaskOf(triggersList); }
};

class EnemyBehaviourCustomAction : public EnemyBehaviourTriggerable {
    NAURO_TYPE(EnemyBehaviourCustomAction, EnemyBehaviourTriggerable)
public:
    // A firing stops the node directly, without DisableBehaviour (so no ON_DISABLE actions then).
    bool disableAfterTriggering = false;
    std::vector<TriggerCustomAction> triggersList;

    static void Describe(TypeBuilder<EnemyBehaviourCustomAction>& t);

    void BehaviourUpdate() override { EvaluateTriggers(triggersList); }
    // Stops the node, then runs every ON_DISABLE record's actions at once, in list order.
    void DisableBehaviour() override;
    void TriggerEnemyAction(const Triggers& trigger) override;
    std::vector<ETRIGGER> GetTriggerKinds() const override;

protected:
    uint64_t RecordKinds() const override { return KindMaskOf(triggersList); }
};
