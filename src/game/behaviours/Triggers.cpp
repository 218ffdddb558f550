/*
 * Registers the fields of the three trigger entry kinds under the names content uses for them.
 * Each kind adds the shared trigger fields first, through the base class helper, and then its own.
 */
#include "game/behaviours/Triggers.h"

#include "game/behaviours/EnemyBehaviour.h"

void SubTriggerBehaviour::Describe(engine::TypeBuilder<SubTriggerBehaviour>& t) {
    DescribeTriggerFields(t);
    t.Field("numBehaviours", &SubTriggerBehaviour::numBehaviours)
        .Field("behaviour", &SubTriggerBehaviour::behaviour)
        .Field("enabled", &SubTriggerBehaviour::enabled)
        .Field("useCustomData", &SubTriggerBehaviour::useCustomData)
        .Field("customDataType", &SubTriggerBehaviour::customDataType)
        .Field("customDataVector3", &SubTriggerBehaviour::customDataVector3)
        .Field("customDataString", &SubTriggerBehaviour::customDataString);
}

// Repeats the single-node fields of SubTriggerBehaviour because the two classes are siblings, not
// parent and child; a field added to one is not picked up by the other. The nested list holds
// records described by SubTriggerBehaviour.
void TriggerBehaviour::Describe(engine::TypeBuilder<TriggerBehaviour>& t) {
    DescribeTriggerFields(t);
    t.Field("numBehaviours", &TriggerBehaviour::numBehaviours)
        .Field("behaviour", &TriggerBehaviour::behaviour)
        .Field("enabled", &TriggerBehaviour::enabled)
        .Field("useCustomData", &TriggerBehaviour::useCustomData)
        .Field("customDataType", &TriggerBehaviour::customDataType)
        .Field("customDataVector3", &TriggerBehaviour::customDataVector3)
        .Field("customDataString", &TriggerBehaviour::customDataString)
        .Field("behaviours", &TriggerBehaviour::behaviours);
}

void TriggerCustomAction::Describe(engine::TypeBuilder<TriggerCustomAction>& t) {
    // Called with this type's own builder, so the inherited fields and the callback list end up in
    // one description.
    DescribeTriggerFields(t);
    t.Field("customAction", &TriggerCustomAction::customAction);
}
