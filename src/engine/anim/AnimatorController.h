#pragma once
// The animator's content: parameters, layers of states (length, speed, loop, clip events, behaviours, root
// motion) and transitions on parameter conditions or exit time. Loaded once and shared by every Animator that
// names it; names are resolved to indices when it loads, and broken names are logged errors naming the file.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Value.h"

namespace engine {

// The numbers are the kind codes content uses.
enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
    static void Describe(TypeBuilder<AnimatorControllerParameter>& t);
};

enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
    int parameterIndex = -1; // resolved at load
    static void Describe(TypeBuilder<AnimatorCondition>& t);
};

// "from" names a state of the layer or "AnyState"; the transition's name defaults to "From -> To".
struct AnimatorTransition {
    std::string name;
    std::string from;
    std::string to;
    bool hasExitTime = false;
    float exitTime = 1.0f;            // normalised time of the source state
    float duration = 0.0f;            // seconds of blending into the destination
    float offset = 0.0f;              // normalised time the destination starts at
    bool canTransitionToSelf = false; // AnyState transitions only
    std::vector<AnimatorCondition> conditions;
    int fromIndex = -1; // resolved at load; -1 for AnyState
    int toIndex = -1;
    static void Describe(TypeBuilder<AnimatorTransition>& t);
};

// A clip event: calls `method` on the components of the animator's object when the state's normalised time
// passes `time` (each cycle of a looping state). Content: {"time": 0.5, "method": "Name", "argument": 3};
// the argument is an int, a float, a text, or "@Path/Asset" for an object.
struct AnimationEvent {
    float time = 0.0f;
    std::string method;
    Value argument;
};

template <>
struct Serializer<AnimationEvent> {
    static Applier<AnimationEvent> Compile(const Json& j, LoadContext& ctx, std::string_view field);
};

class StateMachineBehaviour;

// A behaviour placed on a state in content ({"$type": "...", fields}); each Animator makes its own copies.
struct StateBehaviourPrototype {
    const TypeInfo* type = nullptr;
    std::shared_ptr<const std::vector<FieldApplier>> fields;
    std::unique_ptr<StateMachineBehaviour> Create() const;
};

template <>
struct Serializer<StateBehaviourPrototype> {
    static Applier<StateBehaviourPrototype> Compile(const Json& j, LoadContext& ctx, std::string_view field);
};

struct AnimatorState {
    std::string name;
    float length = 1.0f; // seconds of one play at speed 1
    float speed = 1.0f;
    std::string speedParameter; // a float parameter multiplying the speed, when set
    bool loop = false;
    std::vector<AnimationEvent> events;
    std::vector<StateBehaviourPrototype> behaviours;
    // Root motion the state produces, in the animator object's local space: units and degrees per second.
    Vector3 rootVelocity{0.0f};
    Vector3 rootAngularVelocity{0.0f};
    int speedParameterIndex = -1; // resolved at load
    static void Describe(TypeBuilder<AnimatorState>& t);
};

struct AnimatorControllerLayer {
    std::string name;
    float defaultWeight = 1.0f;
    std::string defaultState; // the first state when empty
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    // Resolved at load.
    int defaultStateIndex = 0;
    std::vector<int> anyStateTransitions;
    std::vector<std::vector<int>> stateTransitions; // per state, in content order
    static void Describe(TypeBuilder<AnimatorControllerLayer>& t);

    int FindState(std::string_view stateName) const;
};

class AnimatorController : public Asset {
    NAURO_TYPE(AnimatorController, Asset)
public:
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;
    static void Describe(TypeBuilder<AnimatorController>& t);

    void LoadContent(const Json& content, LoadContext& ctx) override;
    // Checks names and builds the lookup tables; content loading calls it, code building a controller must too.
    void Resolve(const LoadContext& ctx);

    int FindParameter(std::string_view parameterName) const;
    int FindLayer(std::string_view layerName) const;
};

} // namespace engine
