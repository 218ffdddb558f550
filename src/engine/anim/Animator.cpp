/*
 * Holds the runtime side of an animator outside the step itself: building state from the
 * controller, resetting it, parameter access, play requests and queries. The layer, parameter and
 * behaviour arrays run parallel to the controller's own lists, and _built records which controller
 * they were sized from. Parameter setters and CrossFade therefore build first when the two differ,
 * while parameter getters fall back to zero or false. Play requests are only written into a
 * layer's pending slot, and the info queries read whatever the last step or reset left there.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"

namespace engine {

namespace {
// Lives as long as the program, so functions returning a string by reference or pointer have
// something valid to hand out when there is no name.
const std::string kEmpty;
} // namespace

// Accepts the bare state name or "Layer.State", compared piecewise so no joined string is
// allocated.
bool AnimatorStateInfo::IsName(std::string_view name) const {
    if (!state) return false;
    if (state->name == name) return true;
    // The exact length is tested first, which keeps the index of the dot in range below. For layer
    // "Upper" and state "Wave" the text must have 5 + 1 + 4 = 10 characters, with the dot at index
    // 5.
    if (!layerName || name.size() != layerName->size() + 1 + state->name.size()) return false;
    return name.substr(0, layerName->size()) == *layerName && name[layerName->size()] == '.' &&
           name.substr(layerName->size() + 1) == state->name;
}

// The info points into the controller's data and copies nothing, so the returned reference lasts
// only as long as that state does.
const std::string& AnimatorStateInfo::Name() const { return state ? state->name : kEmpty; }
const std::string& AnimatorTransitionInfo::Name() const { return transitionName ? *transitionName : kEmpty; }

void Animator::Describe(TypeBuilder<Animator>& t) {
    t.Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .Field("updateMode", &Animator::updateMode)
        .Field("applyRootMotion", &Animator::applyRootMotion)
        .Field("keepAnimatorStateOnDisable", &Animator::keepAnimatorStateOnDisable);
    t.Method("Rebind", &Animator::Rebind);
}

Animator::Animator() = default;
Animator::~Animator() = default;

// A setter called before waking may have built already. Building again here would throw away the
// values it set.
void Animator::Awake() {
    if (_built != controller) Build();
}

// Build ends in a reset of its own, so the pending reset matters only when the controller is
// unchanged. On a first enable after Awake neither branch runs, and values set in between survive.
void Animator::OnEnable() {
    if (_built != controller)
        Build();
    else if (_resetOnEnable)
        ResetState();
    _resetOnEnable = false;
    AnimatorSystem::Current().Register(*this);
}

// The reset is put off until the next enable, so parameters and states can still be read while
// disabled. Values set during that time are lost on enabling, because the reset restores the
// defaults.
void Animator::OnDisable() {
    AnimatorSystem::Current().Unregister(*this);
    if (!keepAnimatorStateOnDisable) _resetOnEnable = true;
}

// Builds even when given the controller already in use, which makes this a full restart with new
// behaviour instances. Null leaves no layers and no parameters.
void Animator::SetController(AnimatorController* newController) {
    controller = newController;
    Build();
}

// Recreates everything derived from the controller. _built is set even for null, so an animator
// without a controller counts as built and is not rebuilt by every setter.
void Animator::Build() {
    _built = controller;
    // A step that is running compares this count with the one in its Guard, and must stop because
    // its layer and state indices may no longer fit the new arrays.
    ++_restarts;
    _behaviours.clear();
    if (controller) {
        _behaviours.resize(controller->layers.size());
        for (size_t li = 0; li < controller->layers.size(); ++li) {
            const auto& states = controller->layers[li].states;
            // Every state gets a list, empty if it has no behaviours, so [layer][state] can be
            // indexed with the controller's indices. Prototypes that yield no instance are
            // dropped, so a position in the inner list need not match the prototype's position.
            _behaviours[li].resize(states.size());
            for (size_t si = 0; si < states.size(); ++si)
                for (const StateBehaviourPrototype& proto : states[si].behaviours)
                    if (auto b = proto.Create()) _behaviours[li][si].push_back(std::move(b));
        }
    }
    ResetState();
}

// Expects the behaviours to match the controller already, since it leaves them alone: the
// instances, and whatever they store, outlive a reset. Fresh layers have started false and no
// pending request, so an unplayed Play or CrossFade is forgotten too.
void Animator::ResetState() {
    _layers.assign(controller ? controller->layers.size() : 0, Layer{});
    // The first layer starts at full weight whatever its defaultWeight says. Others are clamped,
    // so 1.5 becomes 1.
    for (size_t li = 0; li < _layers.size(); ++li)
        _layers[li].weight = li == 0 ? 1.0f : std::clamp(controller->layers[li].defaultWeight, 0.0f, 1.0f);
    _params.assign(controller ? controller->parameters.size() : 0, ParamValue{});
    for (size_t i = 0; i < _params.size(); ++i) {
        const AnimatorControllerParameter& p = controller->parameters[i];
        _params[i].f = p.defaultFloat;
        _params[i].i = p.defaultInt;
        // A trigger starts unset even if the content gives it a true default, or it could fire a
        // transition nobody asked for.
        _params[i].b = p.type == AnimatorControllerParameterType::Trigger ? false : p.defaultBool;
    }
    _deltaPosition = Vector3(0.0f);
    _deltaRotation = Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
}

// With a changed controller a reset alone would size the layers from the new one and leave the
// behaviours of the old, so it takes the full build, which also bumps the restart count.
void Animator::Rebind() {
    if (_built != controller) {
        Build();
        return;
    }
    ++_restarts;
    ResetState();
}

// --- parameters -----------------------------------------------------------------------------------------------

int Animator::ParamIndex(std::string_view name, AnimatorControllerParameterType type, const char* what) const {
    // Not built yet (its object has not woken): getters answer zero or false, setters build first.
    if (!controller || _built != controller) return -1;
    const int index = controller->FindParameter(name);
    if (index < 0) {
        Debug::LogWarning("Animator on '" + GetName() + "': parameter '" + std::string(name) + "' does not exist.");
        return -1;
    }
    using K = AnimatorControllerParameterType;
    const K actual = controller->parameters[static_cast<size_t>(index)].type;
    // Bool and Trigger share the same stored flag, so the accessors of either work on both. Float
    // and Int are not converted: GetFloat on an int parameter warns and answers 0.
    const bool boolish = (type == K::Bool || type == K::Trigger) && (actual == K::Bool || actual == K::Trigger);
    if (actual != type && !boolish) {
        Debug::LogWarning("Animator on '" + GetName() + "': parameter '" + std::string(name) + "' is not " + what +
                          ".");
        return -1;
    }
    return index;
}

// The 0 for an unknown name, a wrong kind or an unbuilt animator looks the same as a stored 0;
// only the first two log a warning.
float Animator::GetFloat(std::string_view name) const {
    const int i = ParamIndex(name, AnimatorControllerParameterType::Float, "a float");
    return i < 0 ? 0.0f : _params[static_cast<size_t>(i)].f;
}
// Building before the lookup lets a value be set before the object wakes. Awake then finds the
// controller built and keeps it.
void Animator::SetFloat(std::string_view name, float value) {
    if (_built != controller) Build();
    if (const int i = ParamIndex(name, AnimatorControllerParameterType::Float, "a float"); i >= 0)
        _params[static_cast<size_t>(i)].f = value;
}
int Animator::GetInteger(std::string_view name) const {
    const int i = ParamIndex(name, AnimatorControllerParameterType::Int, "an int");
    return i < 0 ? 0 : _params[static_cast<size_t>(i)].i;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (_built != controller) Build();
    if (const int i = ParamIndex(name, AnimatorControllerParameterType::Int, "an int"); i >= 0)
        _params[static_cast<size_t>(i)].i = value;
}
bool Animator::GetBool(std::string_view name) const {
    const int i = ParamIndex(name, AnimatorControllerParameterType::Bool, "a bool");
    return i >= 0 && _params[static_cast<size_t>(i)].b;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (_built != controller) Build();
    if (const int i = ParamIndex(name, AnimatorControllerParameterType::Bool, "a bool"); i >= 0)
        _params[static_cast<size_t>(i)].b = value;
}
// A flag and not a counter: setting it twice before a transition uses it counts once.
void Animator::SetTrigger(std::string_view name) {
    if (_built != controller) Build();
    if (const int i = ParamIndex(name, AnimatorControllerParameterType::Trigger, "a trigger"); i >= 0)
        _params[static_cast<size_t>(i)].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (_built != controller) Build();
    if (const int i = ParamIndex(name, AnimatorControllerParameterType::Trigger, "a trigger"); i >= 0)
        _params[static_cast<size_t>(i)].b = false;
}
// Asks the controller directly, so unlike the getters and GetParameterCount it gives a real answer
// before the first build.
bool Animator::HasParameter(std::string_view name) const { return controller && controller->FindParameter(name) >= 0; }
int Animator::GetParameterCount() const { return static_cast<int>(_params.size()); }

// Each entry carries all three values, and its type tells which one is meaningful. Before the
// first build the list is empty even with a controller assigned.
std::vector<AnimatorParameterValue> Animator::GetParameters() const {
    std::vector<AnimatorParameterValue> out;
    if (!controller) return out;
    for (size_t i = 0; i < _params.size(); ++i) {
        const AnimatorControllerParameter& p = controller->parameters[i];
        out.push_back({p.name, p.type, _params[i].f, _params[i].i, _params[i].b});
    }
    return out;
}

// --- layers and states ----------------------------------------------------------------------------------------

const std::string& Animator::GetLayerName(int layer) const {
    if (!controller || layer < 0 || layer >= GetLayerCount()) return kEmpty;
    return controller->layers[static_cast<size_t>(layer)].name;
}
// Can return a valid index before the first build, when GetLayerWeight still answers 0 for it
// because no runtime layers exist.
int Animator::GetLayerIndex(std::string_view name) const { return controller ? controller->FindLayer(name) : -1; }
float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < GetLayerCount() ? _layers[static_cast<size_t>(layer)].weight : 0.0f;
}
// Does not build, unlike the parameter setters: before the first build there are no layers and any
// index is refused with the warning. A reset discards the weight set here.
void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= GetLayerCount()) {
        Debug::LogWarning("Animator on '" + GetName() + "': no layer " + std::to_string(layer) + ".");
        return;
    }
    _layers[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

// `layer` is both input and output: a negative value searches the layers in order and the lowest
// match wins. On failure both outputs keep their values.
bool Animator::FindState(std::string_view state, int& layer, int& stateIndex) const {
    if (!controller) return false;
    std::string_view name = state;
    int onlyLayer = layer;
    // Only the first dot splits the text, and only if the part before it names a layer, which then
    // overrides the layer passed in. With no layer called "Run", "Run.Fast" is looked up whole, so
    // state names may contain dots.
    if (const auto dot = state.find('.'); dot != std::string_view::npos) {
        const int named = controller->FindLayer(state.substr(0, dot));
        if (named >= 0) {
            onlyLayer = named;
            name = state.substr(dot + 1);
        }
    }
    for (int li = 0; li < GetLayerCount(); ++li) {
        if (onlyLayer >= 0 && li != onlyLayer) continue;
        const int s = controller->layers[static_cast<size_t>(li)].FindState(name);
        if (s >= 0) {
            layer = li;
            stateIndex = s;
            return true;
        }
    }
    return false;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    CrossFade(state, 0.0f, layer, normalizedTime);
}

void Animator::CrossFade(std::string_view state, float seconds, int layer, float normalizedTime) {
    if (_built != controller) Build();
    // Works on a copy, so the warning can still tell whether the caller asked for a particular
    // layer.
    int li = layer, si = -1;
    if (!FindState(state, li, si)) {
        Debug::LogWarning("Animator on '" + GetName() + "': no state '" + std::string(state) + "' to play" +
                          (layer >= 0 ? " on layer " + std::to_string(layer) : std::string()) + ".");
        return;
    }
    // Each layer has one pending slot: a second request before the next step replaces the first,
    // while requests on different layers stand side by side.
    Layer& L = _layers[static_cast<size_t>(li)];
    L.pendingState = si;
    L.pendingTime = normalizedTime;
    // Zero or negative seconds become -1, the mark of a Play; 0.25 is kept as a fade length.
    L.pendingFade = seconds > 0.0f ? seconds : -1.0f;
}

// A state index below 0 yields an empty info whose Name() is the empty string. The speed reported
// is the authored one, without the speed parameter or the animator's own speed.
AnimatorStateInfo Animator::Info(int layer, const StatePlay& p) const {
    AnimatorStateInfo info;
    if (!controller || p.state < 0) return info;
    const AnimatorControllerLayer& def = controller->layers[static_cast<size_t>(layer)];
    const AnimatorState& s = def.states[static_cast<size_t>(p.state)];
    info.state = &s;
    info.layerName = &def.name;
    info.normalizedTime = p.time;
    info.length = s.length;
    info.speed = s.speed;
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= GetLayerCount()) return {};
    const Layer& L = _layers[static_cast<size_t>(layer)];
    if (!L.started) {
        // Not stepped yet: the default state, at its start.
        const auto& def = controller->layers[static_cast<size_t>(layer)];
        // The default state index is 0 even in a layer without states, so this test must come
        // before Info indexes the list.
        if (def.states.empty()) return {};
        StatePlay p;
        p.state = def.defaultStateIndex;
        return Info(layer, p);
    }
    return Info(layer, L.current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= GetLayerCount()) return {};
    return Info(layer, _layers[static_cast<size_t>(layer)].next);
}

// Compares with -1 and not with >= 0, because a cross-fade from code is stored as kCodeFade (-2)
// and counts as a transition too.
bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < GetLayerCount() && _layers[static_cast<size_t>(layer)].transition != -1;
}

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layer) const {
    AnimatorTransitionInfo info;
    // Also covers a layer out of range, so the indexing below needs no check of its own.
    if (!IsInTransition(layer)) return info;
    const Layer& L = _layers[static_cast<size_t>(layer)];
    if (L.transition == kCodeFade) {
        info.transitionName = &kEmpty;
    } else {
        const AnimatorTransition& tr =
            controller->layers[static_cast<size_t>(layer)].transitions[static_cast<size_t>(L.transition)];
        info.transitionName = &tr.name;
        info.anyState = tr.fromIndex < 0;
    }
    info.duration = L.fadeDuration;
    // 0.1 s into a 0.25 s fade reads 0.4. An overshoot is capped at 1, and a fade without length
    // reads as complete, avoiding a division by zero.
    info.normalizedTime = L.fadeDuration > 0.0f ? std::min(1.0f, L.fadeElapsed / L.fadeDuration) : 1.0f;
    return info;
}

// Bounds are checked against the behaviour table itself, which is empty until built. The reference
// is good until the next Build, which clears the table.
const std::vector<std::unique_ptr<StateMachineBehaviour>>& Animator::GetBehaviours(int layer, int state) const {
    static const std::vector<std::unique_ptr<StateMachineBehaviour>> none;
    if (layer < 0 || static_cast<size_t>(layer) >= _behaviours.size()) return none;
    const auto& states = _behaviours[static_cast<size_t>(layer)];
    if (state < 0 || static_cast<size_t>(state) >= states.size()) return none;
    return states[static_cast<size_t>(state)];
}

} // namespace engine
