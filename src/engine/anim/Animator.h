#pragma once
// Plays an AnimatorController on its object: parameters, layers of states, transitions, clip events, state
// behaviours and root motion. Stepped by the animator system in the animation phase of the frame, in game time
// (or unscaled time). Play and CrossFade take effect at the next step, as the state machine runs only there.
//
// Root motion: each step the animator works out the motion of its states (deltaPosition, deltaRotation) and
// calls OnAnimatorMove on the components of its object. With applyRootMotion it then moves its own transform,
// unless a component of the object takes the motion over by registering "OnAnimatorMove" as a method by name.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Component.h"

namespace engine {

enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 1 };

// A parameter with its current value, as the parameter list reports it.
struct AnimatorParameterValue {
    std::string name;
    AnimatorControllerParameterType type;
    float floatValue = 0.0f;
    int intValue = 0;
    bool boolValue = false;
};

class Animator : public Component {
    NAURO_TYPE(Animator, Component)
public:
    AnimatorController* controller = nullptr;
    float speed = 1.0f; // 0 holds every state where it is
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool applyRootMotion = false;
    // Without it, disabling the animator (or its object) sends it back to its default states and parameters.
    bool keepAnimatorStateOnDisable = false;
    static void Describe(TypeBuilder<Animator>& t);

    Animator();
    ~Animator() override;

    // Swaps the controller and starts it afresh.
    void SetController(AnimatorController* newController);
    bool HasController() const { return controller != nullptr; }

    // Parameters. An unknown name or a kind that does not fit is a logged warning and changes nothing.
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    int GetInteger(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    bool GetBool(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    // A trigger stays set until a transition that tests it fires (or ResetTrigger).
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;
    std::vector<AnimatorParameterValue> GetParameters() const;
    int GetParameterCount() const;

    // Layers: name, index by name (-1 unknown), weight in [0, 1].
    int GetLayerCount() const { return static_cast<int>(_layers.size()); }
    const std::string& GetLayerName(int layer) const;
    int GetLayerIndex(std::string_view name) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // Jumps to a state ("State" or "Layer.State") at a normalised time; layer -1 finds the layer that has it.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0.0f);
    // Blends to a state over `seconds` (0: at once), starting it at `normalizedTime`.
    void CrossFade(std::string_view state, float seconds, int layer = -1, float normalizedTime = 0.0f);
    // Back to the default states and parameter values at once, with every behaviour entry forgotten.
    void Rebind();

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer) const;

    // Root motion of the last step: world translation, rotation change, and the rotation the root reaches.
    Vector3 GetDeltaPosition() const { return _deltaPosition; }
    Quaternion GetDeltaRotation() const { return _deltaRotation; }
    Quaternion GetRootRotation() const { return _rootRotation; }
    Vector3 GetRootPosition() const { return _rootPosition; }

    // The behaviours of one state on this animator (instances of the content's prototypes).
    const std::vector<std::unique_ptr<StateMachineBehaviour>>& GetBehaviours(int layer, int state) const;
    template <class T>
    T* GetBehaviour() const;

    // One step of `deltaTime` seconds (the system passes game or unscaled time by the update mode).
    void Step(float deltaTime);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct StatePlay {
        int state = -1;
        float time = 0.0f;     // normalised
        float lastFrom = 0.0f; // normalised time before the last advance
        uint64_t enteredStep = 0;
        bool endedSent = false;
        bool fresh = true;         // no advance yet: events and exit times at the start time still count
        bool lastInclusive = true; // the last advance was the first
    };
    // Tells a step whether a callback destroyed or restarted the animator, so it stops at once.
    struct Guard {
        Ref<Animator> self;
        uint32_t restarts;
    };
    struct Layer {
        StatePlay current, next;
        int transition = -1; // authored transition index, kCodeFade for a cross-fade, -1 none
        float fadeElapsed = 0.0f, fadeDuration = 0.0f;
        float weight = 1.0f;
        bool started = false;
        int pendingState = -1;
        float pendingTime = 0.0f;
        float pendingFade = -1.0f; // below 0: a Play
    };
    struct ParamValue {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };

    void Build();
    void ResetState();
    int ParamIndex(std::string_view name, AnimatorControllerParameterType type, const char* what) const;
    bool FindState(std::string_view state, int& layer, int& stateIndex) const;
    bool Conditions(const AnimatorTransition& tr) const;
    void ConsumeTriggers(const AnimatorTransition& tr);
    float StateSpeed(const AnimatorState& s) const;
    AnimatorStateInfo Info(int layer, const StatePlay& p) const;
    bool ExitTimeReached(const AnimatorTransition& tr, const StatePlay& p, bool loop) const;
    // Each returns false when a callback destroyed the animator or restarted it: the step then stops.
    static bool Ok(const Guard& g);
    bool Enter(int layer, StatePlay& p, int state, float time, const Guard& g);
    bool Exit(int layer, const StatePlay& p, const Guard& g);
    bool Advance(int layer, StatePlay& p, float deltaTime, const Guard& g);
    bool Updates(int layer, StatePlay& p, const Guard& g);
    bool FireEvents(const AnimatorState& s, float from, float to, bool inclusive, const Guard& g);
    bool Dispatch(const AnimatorState& s, const AnimationEvent& e, const Guard& g);
    bool StepLayer(int layer, float deltaTime, const Guard& g);
    bool StartTransition(int layer, int transition, const Guard& g);
    bool ApplyPending(int layer, const Guard& g);
    void RootMotion(float deltaTime, const Guard& g);

    static constexpr int kCodeFade = -2;

    const AnimatorController* _built = nullptr;
    std::vector<Layer> _layers;
    std::vector<ParamValue> _params;
    // [layer][state] -> behaviours
    std::vector<std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>>> _behaviours;
    Vector3 _deltaPosition{0.0f};
    Quaternion _deltaRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 _rootPosition{0.0f};
    Quaternion _rootRotation{1.0f, 0.0f, 0.0f, 0.0f};
    uint64_t _stepCount = 0;
    uint32_t _restarts = 0; // bumped by Rebind and SetController so a running step notices
    bool _resetOnEnable = false;
    int _systemIndex = -1;
    friend class AnimatorSystem;
};

template <class T>
T* Animator::GetBehaviour() const {
    for (const auto& layer : _behaviours)
        for (const auto& state : layer)
            for (const auto& b : state)
                if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
}

} // namespace engine
