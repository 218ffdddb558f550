#pragma once
// The trigger records of a behaviour graph's content: what a triggerable node tests (`Triggers`) and, in the
// entry kinds of the changer and the custom-action node, what it does when a record fires.
#include <string>
#include <vector>

#include "game/Prelude.h"
#include "game/behaviours/ETRIGGER.h"

class EnemyBehaviour;

// Marks fields meant only for the graph editor; nothing reads it at run time.
struct HideInNodeEditor {};

class Triggers {
public:
    ETRIGGER trigger{};
    // A threshold, count, distance or time, by kind.
    float fValue = 0.0f;
    // A position or an angle range, by kind.
    Vector3 v3Value{0.0f};
    // A custom trigger name.
    std::string sValue;

    Triggers() = default;
    Triggers(ETRIGGER trigger, float fValue, Vector3 v3Value, std::string sValue)
        : trigger(trigger), fValue(fValue), v3Value(v3Value), sValue(std::move(sValue)) {}
    // Polymorphic so a node can tell its own entry kind from a plain record.
    virtual ~Triggers() = default;
    Triggers(const Triggers&) = default;
    Triggers& operator=(const Triggers&) = default;

    static void Describe(engine::TypeBuilder<Triggers>& t) { DescribeTriggerFields(t); }

protected:
    template <class R>
    static void DescribeTriggerFields(engine::TypeBuilder<R>& t) {
        t.Field("trigger", &Triggers::trigger)
            .Field("fValue", &Triggers::fValue)
            .Field("v3Value", &Triggers::v3Value)
            .Field("sValue", &Triggers::sValue);
    }
};

// One switch of a changer entry: the node to switch on or off, and optional data given to it afterwards. Its own
// trigger fields are not read.
class SubTriggerBehaviour : public Triggers {
public:
    enum class CustomDataType { NEAREST_PLAYER_POSITION = 0, VECTOR3 = 1 };

    int numBehaviours = 0;
    Ref<EnemyBehaviour> behaviour;
    // True: enable the node; false: disable it.
    bool enabled = false;
    bool useCustomData = false;
    CustomDataType customDataType = CustomDataType::NEAREST_PLAYER_POSITION;
    Vector3 customDataVector3{0.0f};
    std::string customDataString;

    static void Describe(engine::TypeBuilder<SubTriggerBehaviour>& t);
};

// A changer entry: a trigger record and the switches it makes. Only `behaviours` is acted on; the single-node
// fields before it are carried as data.
class TriggerBehaviour : public Triggers {
public:
    enum class CustomDataType { NEAREST_PLAYER_POSITION = 0, VECTOR3 = 1 };

    int numBehaviours = 0;
    Ref<EnemyBehaviour> behaviour;
    bool enabled = false;
    bool useCustomData = false;
    CustomDataType customDataType = CustomDataType::NEAREST_PLAYER_POSITION;
    Vector3 customDataVector3{0.0f};
    std::string customDataString;
    std::vector<SubTriggerBehaviour> behaviours;

    static void Describe(engine::TypeBuilder<TriggerBehaviour>& t);
};

// A custom-action entry: a trigger record and the content-bound calls it makes. The calls reach only methods the
// game registers for their target's type, never an arbitrary name.
class TriggerCustomAction : public Triggers {
public:
    using CustomEvent = engine::CallbackList;

    CustomEvent customAction;

    static void Describe(engine::TypeBuilder<TriggerCustomAction>& t);
};
