/*
 * Carries out fired records for two kinds of node. Each receives the record by its base type,
 * recovers the list's own record type and acts on it: the changer switches the record's target
 * nodes and may hand them a position, the custom action invokes the bound calls. Switching the
 * custom action off sends its ON_DISABLE records through the same handler.
 */
#include "game/behaviours/EnemyBehaviourChanger.h"

#include <functional>

#include "game/framework/GameManager.h"

namespace {
// The entry kind of a record: a record of the node's own list without a type check (the hot path), any other
// record through one.
template <class R>
const R* OwnEntry(const Triggers& trigger, const std::vector<R>& list) {
    // The record may lie outside the list, and std::less orders unrelated pointers where a plain
    // comparison would be unspecified.
    const std::less<const void*> before;
    const void* p = &trigger;
    // An address from the first element up to the end belongs to this list, so its type is known
    // without a runtime check.
    if (!list.empty() && !before(p, list.data()) && before(p, list.data() + list.size()))
        return static_cast<const R*>(&trigger);
    // A record of another kind gives null, and the callers then do nothing.
    return dynamic_cast<const R*>(&trigger);
}

template <class R>
std::vector<ETRIGGER> KindsOf(const std::vector<R>& list) {
    std::vector<ETRIGGER> kinds;
    kinds.reserve(list.size());
    for (const R& r : list)
        kinds.push_back(r.trigger);
    return kinds;
}
} // namespace

void EnemyBehaviourChanger::Describe(TypeBuilder<EnemyBehaviourChanger>& t) {
    t.Field("disableAfterTriggering", &EnemyBehaviourChanger::disableAfterTriggering)
        .Field("triggersList", &EnemyBehaviourChanger::triggersList);
}

void EnemyBehaviourChanger::TriggerEnemyAction(const Triggers& trigger) {
    const auto* entry = OwnEntry(trigger, triggersList);
    if (!entry) return;
    for (size_t i = 0; i < entry->behaviours.size(); ++i) {
        const SubTriggerBehaviour& sub = entry->behaviours[i];
        EnemyBehaviour* node = sub.behaviour.Get();
        if (!node) continue;
        if (sub.enabled)
            node->EnableBehaviour();
        else
            node->DisableBehaviour();
        // Sent after the switch, so the node's own enable code runs before the position arrives; a
        // node being switched off receives it too.
        if (sub.useCustomData) {
            if (sub.customDataType == SubTriggerBehaviour::CustomDataType::VECTOR3) {
                node->SetCustomData(sub.customDataVector3);
            } else if (sub.customDataType == SubTriggerBehaviour::CustomDataType::NEAREST_PLAYER_POSITION) {
                GameManager* gm = GameManager::Instance();
                const Player* player = gm ? gm->player.Get() : nullptr;
                // Without a manager or a player the node is given the origin.
                node->SetCustomData(player ? player->GetTransform().GetPosition() : Vector3(0.0f));
            }
        }
        if (disableAfterTriggering) DisableBehaviour();
    }
}

std::vector<ETRIGGER> EnemyBehaviourChanger::GetTriggerKinds() const { return KindsOf(triggersList); }

void EnemyBehaviourCustomAction::Describe(TypeBuilder<EnemyBehaviourCustomAction>& t) {
    t.Field("disableAfterTriggering", &EnemyBehaviourCustomAction::disableAfterTriggering)
        .Field("triggersList", &EnemyBehaviourCustomAction::triggersList);
}

void EnemyBehaviourCustomAction::TriggerEnemyAction(const Triggers& trigger) {
    const auto* entry = OwnEntry(trigger, triggersList);
    if (!entry) return;
    entry->customAction.Invoke();
    // Calling DisableBehaviour here would never end for an ON_DISABLE record, as that method fires
    // the same record again.
    if (disableAfterTriggering) IsRunning = false;
}

void EnemyBehaviourCustomAction::DisableBehaviour() {
    EnemyBehaviourTriggerable::DisableBehaviour();
    // Nothing here asks whether the node was running, so each further switch-off runs these
    // actions again.
    for (size_t i = 0; i < triggersList.size(); ++i)
        if (triggersList[i].trigger == ETRIGGER::ON_DISABLE) TriggerEnemyAction(triggersList[i]);
}

std::vector<ETRIGGER> EnemyBehaviourCustomAction::GetTriggerKinds() const { return KindsOf(triggersList); }
