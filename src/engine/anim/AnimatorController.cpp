/*
 * Turns authored controller content into a form that can be run by index. Loading first fills the
 * fields, then Resolve replaces names by indices, repairs values it can repair and sorts usable
 * transitions into lists per source state; problems are reported through the load context and the
 * rest of the controller stays usable. State behaviours and clip events have their own
 * serializers: they check the JSON once and return an applier that writes the result. A behaviour
 * is kept as a prototype, from which Create makes a separate instance on each call.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Debug.h"

namespace engine {

void AnimatorControllerParameter::Describe(TypeBuilder<AnimatorControllerParameter>& t) {
    t.Field("name", &AnimatorControllerParameter::name)
        .Field("type", &AnimatorControllerParameter::type)
        .Field("defaultFloat", &AnimatorControllerParameter::defaultFloat)
        .Field("defaultInt", &AnimatorControllerParameter::defaultInt)
        .Field("defaultBool", &AnimatorControllerParameter::defaultBool);
}

void AnimatorCondition::Describe(TypeBuilder<AnimatorCondition>& t) {
    t.Field("parameter", &AnimatorCondition::parameter)
        .Field("mode", &AnimatorCondition::mode)
        .Field("threshold", &AnimatorCondition::threshold);
}

// fromIndex and toIndex are not registered here, nor are the other indices in this file: they are
// derived by Resolve from the names and must not come from content.
void AnimatorTransition::Describe(TypeBuilder<AnimatorTransition>& t) {
    t.Field("name", &AnimatorTransition::name)
        .Field("from", &AnimatorTransition::from)
        .Field("to", &AnimatorTransition::to)
        .Field("hasExitTime", &AnimatorTransition::hasExitTime)
        .Field("exitTime", &AnimatorTransition::exitTime)
        .Field("duration", &AnimatorTransition::duration)
        .Field("offset", &AnimatorTransition::offset)
        .Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf)
        .Field("conditions", &AnimatorTransition::conditions);
}

void AnimatorState::Describe(TypeBuilder<AnimatorState>& t) {
    t.Field("name", &AnimatorState::name)
        .Field("length", &AnimatorState::length)
        .Field("speed", &AnimatorState::speed)
        .Field("speedParameter", &AnimatorState::speedParameter)
        .Field("loop", &AnimatorState::loop)
        .Field("events", &AnimatorState::events)
        .Field("behaviours", &AnimatorState::behaviours)
        .Field("rootVelocity", &AnimatorState::rootVelocity)
        .Field("rootAngularVelocity", &AnimatorState::rootAngularVelocity);
}

void AnimatorControllerLayer::Describe(TypeBuilder<AnimatorControllerLayer>& t) {
    t.Field("name", &AnimatorControllerLayer::name)
        .Field("defaultWeight", &AnimatorControllerLayer::defaultWeight)
        .Field("defaultState", &AnimatorControllerLayer::defaultState)
        .Field("states", &AnimatorControllerLayer::states)
        .Field("transitions", &AnimatorControllerLayer::transitions);
}

void AnimatorController::Describe(TypeBuilder<AnimatorController>& t) {
    t.Field("parameters", &AnimatorController::parameters).Field("layers", &AnimatorController::layers);
}

// With duplicate names the first state wins, and later ones cannot be reached by name. The
// parameter and layer lookups below work the same way.
int AnimatorControllerLayer::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindLayer(std::string_view layerName) const {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == layerName) return static_cast<int>(i);
    return -1;
}

// Resolve reads the names and values of the fields, so it has to follow the base class's load.
void AnimatorController::LoadContent(const Json& content, LoadContext& ctx) {
    Asset::LoadContent(content, ctx);
    Resolve(ctx);
}

// Parameters are handled first because the speed parameter check below depends on their final
// kind. Indices and lists are reset before they are filled, so running it again does not pile up
// entries.
void AnimatorController::Resolve(const LoadContext& ctx) {
    for (auto& p : parameters) {
        using K = AnimatorControllerParameterType;
        // An enum read from a number can hold a value that matches no enumerator. Such a parameter
        // becomes a float and stays in the list, so the indices of the others do not shift.
        if (p.type != K::Float && p.type != K::Int && p.type != K::Bool && p.type != K::Trigger) {
            ctx.Error("parameters", "parameter '" + p.name + "' has the unknown kind " +
                                        std::to_string(static_cast<int>(p.type)) + " (1, 3, 4 or 9; float used)");
            p.type = K::Float;
        }
    }
    for (size_t li = 0; li < layers.size(); ++li) {
        AnimatorControllerLayer& layer = layers[li];
        const std::string where = "layers[" + std::to_string(li) + "]";
        // Gives unnamed layers a name usable in "Layer.State": the first is "Base Layer", the one
        // at index 2 is "Layer 2".
        if (layer.name.empty()) layer.name = li == 0 ? "Base Layer" : "Layer " + std::to_string(li);
        // Also 0 when the layer has no states at all, so users of the index must check for an
        // empty list first.
        layer.defaultStateIndex = 0;
        if (!layer.defaultState.empty()) {
            layer.defaultStateIndex = layer.FindState(layer.defaultState);
            if (layer.defaultStateIndex < 0) {
                ctx.Error(where + ".defaultState", "no state '" + layer.defaultState + "' (the first state is used)");
                layer.defaultStateIndex = 0;
            }
        }
        for (AnimatorState& s : layer.states) {
            // Puts events in time order, and being stable it keeps events with equal times in the
            // order they were authored.
            std::stable_sort(s.events.begin(), s.events.end(),
                             [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
            // Time within a state is normalised by its length, which has no meaning for a length
            // of 0 or less.
            if (s.length <= 0.0f) {
                ctx.Error(where, "state '" + s.name + "' has a length of 0 or less (1 second used)");
                s.length = 1.0f;
            }
            // -1 stands for no speed parameter. A name that is unknown or belongs to an int, bool
            // or trigger ends up the same, and the state itself is kept.
            s.speedParameterIndex = -1;
            if (!s.speedParameter.empty()) {
                s.speedParameterIndex = FindParameter(s.speedParameter);
                if (s.speedParameterIndex < 0 || parameters[static_cast<size_t>(s.speedParameterIndex)].type !=
                                                     AnimatorControllerParameterType::Float) {
                    ctx.Error(where, "state '" + s.name + "': speed parameter '" + s.speedParameter +
                                         "' is not a float parameter (ignored)");
                    s.speedParameterIndex = -1;
                }
            }
        }
        // Both kinds of list hold indices into `transitions`, in authored order. A rejected
        // transition stays in `transitions` and is merely left out of the lists, so the indices of
        // the others hold.
        layer.anyStateTransitions.clear();
        layer.stateTransitions.assign(layer.states.size(), {});
        for (size_t ti = 0; ti < layer.transitions.size(); ++ti) {
            AnimatorTransition& tr = layer.transitions[ti];
            const std::string field = where + ".transitions[" + std::to_string(ti) + "]";
            // "AnyState" is a reserved source name, tested before the states are searched. It
            // gives -1, as does an unknown name, so the check below has to look at the text again
            // to tell them apart.
            tr.fromIndex = tr.from == "AnyState" ? -1 : layer.FindState(tr.from);
            tr.toIndex = layer.FindState(tr.to);
            if ((tr.from != "AnyState" && tr.fromIndex < 0) || tr.toIndex < 0) {
                // If both ends are unknown, only the target is named in the message.
                ctx.Error(field, "no state '" + (tr.toIndex < 0 ? tr.to : tr.from) + "' (transition ignored)");
                continue;
            }
            // Collects failures in a flag and goes on, so several bad conditions on one transition
            // are all reported in a single load.
            bool ok = true;
            for (AnimatorCondition& c : tr.conditions) {
                c.parameterIndex = FindParameter(c.parameter);
                if (c.parameterIndex < 0) {
                    ctx.Error(field, "no parameter '" + c.parameter + "' (transition ignored)");
                    ok = false;
                }
            }
            // With neither a condition nor an exit time nothing would hold the transition back,
            // and it could leave its state at once.
            if (!tr.hasExitTime && tr.conditions.empty()) {
                ctx.Error(field, "a transition needs conditions or an exit time (transition ignored)");
                ok = false;
            }
            if (!ok) continue;
            // An unnamed transition from Idle to Run is called "Idle -> Run", which is also what
            // the animator's transition info reports.
            if (tr.name.empty()) tr.name = tr.from + " -> " + tr.to;
            // Unknown sources were skipped above, so a negative index here can only mean AnyState.
            if (tr.fromIndex < 0)
                layer.anyStateTransitions.push_back(static_cast<int>(ti));
            else
                layer.stateTransitions[static_cast<size_t>(tr.fromIndex)].push_back(static_cast<int>(ti));
        }
    }
}

// Returns null when the prototype has no creatable type, and Animator::Build then skips it.
// Otherwise the caller owns a new instance that shares nothing with other animators through this
// function except the read-only field list.
std::unique_ptr<StateMachineBehaviour> StateBehaviourPrototype::Create() const {
    if (!type || !type->create) return nullptr;
    std::unique_ptr<Object> made = type->create();
    // The downcast is unchecked. It relies on the serializer below having accepted only types
    // derived from StateMachineBehaviour.
    std::unique_ptr<StateMachineBehaviour> behaviour(static_cast<StateMachineBehaviour*>(made.release()));
    if (fields) {
        BindContext bind;
        for (const auto& apply : *fields)
            apply(static_cast<Object*>(behaviour.get()), bind);
        // Has to come after the loop, since the appliers are what hand deferred work to the bind
        // context.
        bind.RunDeferred();
    }
    return behaviour;
}

// Returns null after reporting an error, so no applier exists for a bad entry. Checking the base
// type and the create function here is what lets Create cast without a test.
Applier<StateBehaviourPrototype> Serializer<StateBehaviourPrototype>::Compile(const Json& j, LoadContext& ctx,
                                                                              std::string_view field) {
    if (!j.is_object() || !j.contains("$type") || !j["$type"].is_string()) {
        ctx.Error(field, "a state behaviour is an object with a \"$type\"");
        return nullptr;
    }
    const std::string typeName = j["$type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type || !type->IsA(StateMachineBehaviour::StaticType()) || !type->create) {
        ctx.Error(field, "'" + typeName + "' is not a state behaviour type (ignored)");
        return nullptr;
    }
    // A copy with a longer path, so errors inside the behaviour's fields name their full location
    // while the caller's context stays unchanged.
    LoadContext inner = ctx;
    inner.where = ctx.where.empty() ? std::string(field) : ctx.where + "." + std::string(field);
    // The fields are compiled once and shared as a constant list. Copies of the prototype point to
    // the same list, and creating an instance parses no JSON.
    auto fields = std::make_shared<const std::vector<FieldApplier>>(CompileFields(*type, j, inner));
    return [type, fields](StateBehaviourPrototype& dst, BindContext&) {
        dst.type = type;
        dst.fields = fields;
    };
}

// Only a missing or non-text method and a time that is not a number reject the event. Unknown
// fields and bad arguments are reported, and the event is kept without them.
Applier<AnimationEvent> Serializer<AnimationEvent>::Compile(const Json& j, LoadContext& ctx, std::string_view field) {
    if (!j.is_object() || !j.contains("method") || !j["method"].is_string()) {
        ctx.Error(field, "a clip event is {\"time\", \"method\", \"argument\"} with a method name");
        return nullptr;
    }
    AnimationEvent e;
    e.method = j["method"].get<std::string>();
    // The time may be left out, in which case the event keeps its default.
    if (j.contains("time")) {
        if (!j["time"].is_number()) {
            ctx.Error(std::string(field) + ".time", "expected a normalised time, found " + detail::JsonKind(j["time"]));
            return nullptr;
        }
        e.time = j["time"].get<float>();
    }
    // Catches misspelt optional fields: "tiem" is reported, where it would otherwise silently
    // leave the event at its default time.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "time" && it.key() != "method" && it.key() != "argument")
            ctx.Error(std::string(field) + "." + it.key(), "unknown field of a clip event (ignored)");
    if (j.contains("argument")) {
        const Json& a = j["argument"];
        // The range is tested before the conversion: 3000000000 does not fit a 32-bit int and
        // would come out as another number. The written form decides the type, so 5 is passed as
        // an int and 5.0 as a float.
        if (a.is_number_integer() && !detail::FitsInteger<int>(a))
            ctx.Error(std::string(field) + ".argument", "the number " + detail::Quote(a) + " is out of range");
        else if (a.is_number_integer())
            e.argument = a.get<int>();
        else if (a.is_number())
            e.argument = a.get<float>();
        else if (a.is_string() && !a.get<std::string>().empty() && a.get<std::string>()[0] == '@') {
            // The text after the "@" is the asset path: "@Clips/Step" loads "Clips/Step". A plain
            // text argument therefore cannot begin with "@", while an empty one is passed as text.
            Object* asset = detail::LoadAssetForField(a.get<std::string>().substr(1), Asset::StaticType(), ctx,
                                                      std::string(field) + ".argument");
            e.argument = asset;
        } else if (a.is_string())
            e.argument = a.get<std::string>();
        else if (!a.is_null())
            ctx.Error(std::string(field) + ".argument", "an argument is an int, a float, a text or \"@Path/Asset\"");
    }
    // Captures the event by value, because the local is gone by the time the applier runs, and it
    // may run for more than one target.
    return [e](AnimationEvent& dst, BindContext&) { dst = e; };
}

} // namespace engine
