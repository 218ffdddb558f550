#pragma once
// Code placed on animator states in content. Each Animator owns its own instances (fields are per animator).
// Calls, per state entry: OnStateEnter in the step the state starts; OnStateUpdate in each later step while it
// plays (blending out included), followed once per entry by OnStateEnded when its normalised time first
// reaches 1; OnStateExit in the step it stops.
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

class Animator;
struct AnimatorState;

// What a state is doing on a layer. Valid until the animator's next step.
struct AnimatorStateInfo {
    const AnimatorState* state = nullptr;
    const std::string* layerName = nullptr;
    float normalizedTime = 0.0f; // whole part: completed loops
    float length = 0.0f;         // seconds
    float speed = 1.0f;
    bool loop = false;

    bool IsValid() const { return state != nullptr; }
    // The state's name, or "Layer.State".
    bool IsName(std::string_view name) const;
    const std::string& Name() const;
};

// The blend a layer is in. Authored transitions are named "From -> To" (or "AnyState -> To") unless content
// names them; a code cross-fade has an empty name.
struct AnimatorTransitionInfo {
    const std::string* transitionName = nullptr;
    float normalizedTime = 0.0f; // share of the blend done
    float duration = 0.0f;       // seconds
    bool anyState = false;

    bool IsValid() const { return transitionName != nullptr; }
    bool IsName(std::string_view name) const { return transitionName && *transitionName == name; }
    const std::string& Name() const;
};

class StateMachineBehaviour : public Object {
    NAURO_TYPE(StateMachineBehaviour, Object)
public:
    virtual void OnStateEnter(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
    virtual void OnStateUpdate(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
    virtual void OnStateEnded(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
    virtual void OnStateExit(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
};

} // namespace engine
