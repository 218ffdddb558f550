// The animator's state machine step: pending plays, time and clip events, behaviour calls, transitions and
// root motion.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"

namespace engine {

namespace {
// More cycles than this in one step (a tiny state at a huge speed) count only this often.
constexpr int kMaxEventCycles = 16;

// Whether a type takes root motion over by registering "OnAnimatorMove". Asked for every component every frame,
// so each type is looked up by name once, in a table found by the type's address (types live for the whole
// run); method tables are complete before the first frame.
bool TakesAnimatorMove(const TypeInfo& type) {
    // Linear probing by address: the shift drops low bits that aligned addresses tend to share, so
    // a type at 0x1230 gives 0x123 = 291 and starts at slot 35. Slots are never emptied, so the
    // first empty one proves the type has not been asked about yet.
    struct Known {
        const TypeInfo* type = nullptr;
        bool takes = false;
    };
    constexpr size_t kSlots = 256;
    static std::array<Known, kSlots> known;
    size_t at = (reinterpret_cast<uintptr_t>(&type) >> 4) % kSlots;
    for (size_t probe = 0; probe < kSlots; ++probe, at = (at + 1) % kSlots) {
        Known& slot = known[at];
        if (slot.type == &type) return slot.takes;
        if (!slot.type) {
            slot = {&type, type.FindMethod("OnAnimatorMove") != nullptr};
            return slot.takes;
        }
    }
    return type.FindMethod("OnAnimatorMove") != nullptr; // more types than slots: asked by name
}
} // namespace

// False once the animator is gone or _restarts has moved since the step began. It reads through
// g.self because the object may have vanished inside a callback; a caller that gets false must
// return without touching layers or behaviour lists again.
bool Animator::Ok(const Guard& g) { return g.self && g.self->_restarts == g.restarts; }

// The parameter scales the authored speed: speed 2 with the parameter at 0.5 plays at 1. A
// negative result runs time backwards, and then neither clip events nor exit times are passed.
float Animator::StateSpeed(const AnimatorState& s) const {
    float v = s.speed;
    if (s.speedParameterIndex >= 0) v *= _params[static_cast<size_t>(s.speedParameterIndex)].f;
    return v;
}

void Animator::Step(float deltaTime) {
    if (_built != controller) Build();
    if (!controller) return;
    // Counted before any layer runs, since Enter stamps states with this number and Updates
    // compares against it.
    ++_stepCount;
    const Guard g{Ref<Animator>(this), _restarts};
    const float scaled = deltaTime * speed;
    // A false from a layer abandons the whole step, root motion included, because the layers it
    // was working on may no longer exist.
    for (int li = 0; li < GetLayerCount(); ++li)
        if (!StepLayer(li, scaled, g)) return;
    RootMotion(scaled, g);
}

// Order within a layer: first entry, pending play, time and events, updates, then either the
// running blend or the search for a transition. Returns true to go on with the next layer, also
// when this one has nothing to do.
bool Animator::StepLayer(int li, float dt, const Guard& g) {
    const AnimatorControllerLayer& def = controller->layers[static_cast<size_t>(li)];
    if (def.states.empty()) return true;
    Layer& L = _layers[static_cast<size_t>(li)];
    if (!L.started) {
        L.started = true;
        if (!Enter(li, L.current, def.defaultStateIndex, 0.0f, g)) return false;
    }
    if (L.pendingState >= 0 && !ApplyPending(li, g)) return false;

    if (!Advance(li, L.current, dt, g)) return false;
    if (!Advance(li, L.next, dt, g)) return false;
    if (!Updates(li, L.current, g)) return false;
    if (L.next.state >= 0 && !Updates(li, L.next, g)) return false;

    // While a blend runs no transition is tested, not even in the step that ends it; a pending
    // play is what can cut it short. With a duration of 0.25 and steps of 0.1 the blend ends on
    // the third step, at 0.3.
    if (L.transition != -1) {
        L.fadeElapsed += dt;
        if (L.fadeElapsed < L.fadeDuration) return true;
        // Copied because the slot is overwritten before Exit needs it; the behaviours being left
        // then already see the destination as current.
        const StatePlay old = L.current;
        L.current = L.next;
        L.next = StatePlay{};
        L.transition = -1;
        return Exit(li, old, g);
    }
    const int from = L.current.state;
    const bool loop = def.states[static_cast<size_t>(from)].loop;
    // AnyState transitions go before the state's own, and the first that passes wins, so content
    // order is priority.
    for (const int ti : def.anyStateTransitions) {
        const AnimatorTransition& tr = def.transitions[static_cast<size_t>(ti)];
        if (tr.toIndex == from && !tr.canTransitionToSelf) continue;
        if (Conditions(tr) && (!tr.hasExitTime || ExitTimeReached(tr, L.current, loop)))
            return StartTransition(li, ti, g);
    }
    for (const int ti : def.stateTransitions[static_cast<size_t>(from)]) {
        const AnimatorTransition& tr = def.transitions[static_cast<size_t>(ti)];
        if (Conditions(tr) && (!tr.hasExitTime || ExitTimeReached(tr, L.current, loop)))
            return StartTransition(li, ti, g);
    }
    return true;
}

bool Animator::ApplyPending(int li, const Guard& g) {
    Layer& L = _layers[static_cast<size_t>(li)];
    const int state = L.pendingState;
    const float time = L.pendingTime;
    const float fade = L.pendingFade;
    // Cleared before any behaviour is called, so a play requested from one of the calls below is
    // kept for the next step instead of being wiped.
    L.pendingState = -1;
    // A blend in progress ends where it was heading.
    if (L.next.state >= 0) {
        const StatePlay old = L.current;
        L.current = L.next;
        L.next = StatePlay{};
        L.transition = -1;
        if (!Exit(li, old, g)) return false;
    }
    // Without a fade the old state exits before the new one enters. The current slot is empty
    // during the exit calls, so code reached from them must cope with a state of -1.
    if (fade <= 0.0f) {
        const StatePlay old = L.current;
        L.current = StatePlay{};
        if (!Exit(li, old, g)) return false;
        return Enter(li, L.current, state, time, g);
    }
    // The old state stays in current and keeps playing while the new one starts in next. StepLayer
    // goes on to add this step's time to the fade at once.
    L.transition = kCodeFade;
    L.fadeElapsed = 0.0f;
    L.fadeDuration = fade;
    return Enter(li, L.next, state, time, g);
}

bool Animator::StartTransition(int li, int ti, const Guard& g) {
    const AnimatorTransition& tr = controller->layers[static_cast<size_t>(li)].transitions[static_cast<size_t>(ti)];
    // Triggers are spent before the exit and enter calls, so one set again by a behaviour survives
    // for a later transition.
    ConsumeTriggers(tr);
    Layer& L = _layers[static_cast<size_t>(li)];
    if (tr.duration <= 0.0f) {
        const StatePlay old = L.current;
        L.current = StatePlay{};
        if (!Exit(li, old, g)) return false;
        return Enter(li, L.current, tr.toIndex, tr.offset, g);
    }
    // This runs after Advance, so the destination stays at its offset and the fade at 0 until the
    // next step.
    L.transition = ti;
    L.fadeElapsed = 0.0f;
    L.fadeDuration = tr.duration;
    return Enter(li, L.next, tr.toIndex, tr.offset, g);
}

// All conditions must hold, and an empty list passes. Parameter indices are used unchecked, so
// they must have been resolved first.
bool Animator::Conditions(const AnimatorTransition& tr) const {
    for (const AnimatorCondition& c : tr.conditions) {
        const ParamValue& v = _params[static_cast<size_t>(c.parameterIndex)];
        const auto type = controller->parameters[static_cast<size_t>(c.parameterIndex)].type;
        // Greater and Less compare as float, so an Int parameter is converted; the negated tests
        // below make a NaN fail both.
        const float number = type == AnimatorControllerParameterType::Int ? static_cast<float>(v.i) : v.f;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                if (!v.b) return false;
                break;
            case AnimatorConditionMode::IfNot:
                if (v.b) return false;
                break;
            case AnimatorConditionMode::Greater:
                if (!(number > c.threshold)) return false;
                break;
            case AnimatorConditionMode::Less:
                if (!(number < c.threshold)) return false;
                break;
            case AnimatorConditionMode::Equals:
                // The threshold is rounded to the nearest whole number before comparing: 2.6
                // matches an int value of 3.
                if (v.i != static_cast<int>(std::lround(c.threshold))) return false;
                break;
            case AnimatorConditionMode::NotEqual:
                if (v.i == static_cast<int>(std::lround(c.threshold))) return false;
                break;
            default:
                return false;
        }
    }
    return true;
}

void Animator::ConsumeTriggers(const AnimatorTransition& tr) {
    for (const AnimatorCondition& c : tr.conditions)
        if (controller->parameters[static_cast<size_t>(c.parameterIndex)].type ==
            AnimatorControllerParameterType::Trigger)
            _params[static_cast<size_t>(c.parameterIndex)].b = false;
}

// True only in the step whose time span crosses the exit time. If the conditions become true later
// on a state that does not loop, the moment has passed and the transition is not taken.
bool Animator::ExitTimeReached(const AnimatorTransition& tr, const StatePlay& p, bool loop) const {
    const float from = p.lastFrom, to = p.time;
    if (to <= from) return false;
    auto passes = [&](float x) { return (p.lastInclusive ? from <= x : from < x) && x <= to; };
    // Below 1 on a looping state the exit time comes round every cycle.
    if (!loop || tr.exitTime >= 1.0f) return passes(tr.exitTime);
    // Tests the exit time in each cycle the step touched: going from 1.6 to 1.8 with exit time
    // 0.75 tries n = 1 and finds 1.75.
    const int first = static_cast<int>(std::floor(from));
    const int last = std::min(static_cast<int>(std::floor(to)), first + kMaxEventCycles);
    for (int n = first; n <= last; ++n)
        if (passes(static_cast<float>(n) + tr.exitTime)) return true;
    return false;
}

bool Animator::Enter(int li, StatePlay& p, int state, float time, const Guard& g) {
    // The slot is filled completely before the first callback, so behaviours that query the
    // animator see the new state. The step stamp keeps OnStateUpdate from following in the same
    // step.
    p = StatePlay{};
    p.state = state;
    p.time = time;
    p.lastFrom = time;
    p.enteredStep = _stepCount;
    const AnimatorStateInfo info = Info(li, p);
    const auto& list = _behaviours[static_cast<size_t>(li)][static_cast<size_t>(state)];
    for (size_t i = 0; i < list.size(); ++i) {
        list[i]->OnStateEnter(*this, info, li);
        // Checked before the list is touched again, since a callback that restarts the animator
        // can invalidate it.
        if (!Ok(g)) return false;
    }
    return true;
}

// Callers pass a copy of the play, because the layer's slot has already been cleared or reused by
// now. An empty play has nobody to tell.
bool Animator::Exit(int li, const StatePlay& p, const Guard& g) {
    if (p.state < 0) return true;
    const AnimatorStateInfo info = Info(li, p);
    const auto& list = _behaviours[static_cast<size_t>(li)][static_cast<size_t>(p.state)];
    for (size_t i = 0; i < list.size(); ++i) {
        list[i]->OnStateExit(*this, info, li);
        if (!Ok(g)) return false;
    }
    return true;
}

bool Animator::Updates(int li, StatePlay& p, const Guard& g) {
    if (p.state < 0 || p.enteredStep == _stepCount) return true;
    const int state = p.state;
    const auto& list = _behaviours[static_cast<size_t>(li)][static_cast<size_t>(state)];
    AnimatorStateInfo info = Info(li, p);
    for (size_t i = 0; i < list.size(); ++i) {
        list[i]->OnStateUpdate(*this, info, li);
        if (!Ok(g)) return false;
    }
    // The flag is set before the calls and lives in the play, so a looping state reports its end
    // once per entry, not once per cycle.
    if (!p.endedSent && p.time >= 1.0f) {
        p.endedSent = true;
        for (size_t i = 0; i < list.size(); ++i) {
            list[i]->OnStateEnded(*this, info, li);
            if (!Ok(g)) return false;
        }
    }
    return true;
}

bool Animator::Advance(int li, StatePlay& p, float dt, const Guard& g) {
    if (p.state < 0) return true;
    const AnimatorState& s = controller->layers[static_cast<size_t>(li)].states[static_cast<size_t>(p.state)];
    const float from = p.time;
    // Time is normalised: 0.1 s at speed 2 on a state of length 4 adds 0.05. It is not wrapped on
    // loops, so the whole part counts cycles.
    p.time += dt * StateSpeed(s) / s.length;
    p.lastFrom = from;
    // The start of the span counts as passed only while the play is fresh, which lets an event at
    // the exact start time fire. A step that does not move time leaves fresh alone, so a pause
    // does not use this up.
    p.lastInclusive = p.fresh;
    if (p.time != from) p.fresh = false;
    return FireEvents(s, from, p.time, p.lastInclusive, g);
}

bool Animator::FireEvents(const AnimatorState& s, float from, float to, bool inclusive, const Guard& g) {
    if (to <= from || s.events.empty()) return true;
    // Open at the start and closed at the end, so an event lying exactly on a step boundary fires
    // in one step and not again in the next.
    auto passes = [&](float x) { return (inclusive ? from <= x : from < x) && x <= to; };
    if (!s.loop) {
        for (const AnimationEvent& e : s.events)
            if (passes(e.time) && !Dispatch(s, e, g)) return false;
        return true;
    }
    // Going from 0.9 to 1.3 covers cycles 0 and 1: an event at 0.25 misses as 0.25 and fires as
    // 1.25. Within a cycle events fire in list order.
    const int first = static_cast<int>(std::floor(from));
    const int last = std::min(static_cast<int>(std::floor(to)), first + kMaxEventCycles);
    for (int n = first; n <= last; ++n)
        for (const AnimationEvent& e : s.events)
            if (passes(static_cast<float>(n) + e.time) && !Dispatch(s, e, g)) return false;
    return true;
}

// Every component whose type registers the method is called, not just the first. A missing
// receiver or an unfit argument is logged and the step goes on; false means only that the guard
// failed.
bool Animator::Dispatch(const AnimatorState& s, const AnimationEvent& e, const Guard& g) {
    GameObject& go = GetGameObject();
    const bool hasArg = !std::holds_alternative<std::monostate>(e.argument);
    bool received = false;
    // Index loop: a receiver may add components.
    for (size_t i = 0; i < go.Components().size(); ++i) {
        Component* c = go.Components()[i].get();
        const MethodInfo* m = c->GetType().FindMethod(e.method);
        if (!m) continue;
        // Set before the call, so an argument that does not fit logs its own error without the "no
        // receiver" one as well.
        received = true;
        if (!m->invoke(*c, hasArg ? std::span<const Value>(&e.argument, 1) : std::span<const Value>()))
            Debug::LogError("ERROR: animation event '" + e.method + "' of state '" + s.name + "' on '" + go.name +
                            "': its argument does not fit " + c->GetType().name + "." + e.method + ".");
        if (!Ok(g)) return false;
    }
    if (!received)
        Debug::LogError("ERROR: animation event '" + e.method + "' of state '" + s.name + "' on '" + go.name +
                        "' has no receiver: no component of the object registers a method of that name.");
    return true;
}

void Animator::RootMotion(float dt, const Guard& g) {
    Vector3 move(0.0f), turn(0.0f);
    for (int li = 0; li < GetLayerCount(); ++li) {
        const Layer& L = _layers[static_cast<size_t>(li)];
        const auto& states = controller->layers[static_cast<size_t>(li)].states;
        if (L.current.state < 0) continue;
        // The base layer counts in full whatever its weight; the other layers add their motion on
        // top, scaled by theirs.
        const float w = li == 0 ? 1.0f : L.weight;
        // At 0.1 s into a 0.4 s fade the blend is 0.25, so the current state gives 0.75 of its
        // motion and the next 0.25.
        const float blend =
            L.transition != -1 && L.fadeDuration > 0.0f ? std::min(1.0f, L.fadeElapsed / L.fadeDuration) : 0.0f;
        const AnimatorState& cur = states[static_cast<size_t>(L.current.state)];
        const float curDt = dt * StateSpeed(cur) * (1.0f - blend) * w;
        move += cur.rootVelocity * curDt;
        turn += cur.rootAngularVelocity * curDt;
        if (L.next.state >= 0) {
            const AnimatorState& nxt = states[static_cast<size_t>(L.next.state)];
            const float nextDt = dt * StateSpeed(nxt) * blend * w;
            move += nxt.rootVelocity * nextDt;
            turn += nxt.rootAngularVelocity * nextDt;
        }
    }
    Transform& t = GetTransform();
    const Quaternion rotation = t.GetRotation();
    // The sum is in the object's local space, so it is rotated into world space. These four
    // results are stored before the components are called, so OnAnimatorMove can read them.
    _deltaPosition = rotation * move;
    // (Most states only move or stand: no turn, no trigonometry.)
    _deltaRotation = turn == Vector3(0.0f) ? QuaternionIdentity : Euler(turn);
    _rootPosition = t.GetPosition() + _deltaPosition;
    // Multiplied on the right, so the turn is about the object's own axes.
    _rootRotation = rotation * _deltaRotation;

    GameObject& go = GetGameObject();
    bool handled = false;
    for (size_t i = 0; i < go.Components().size(); ++i) {
        Component* c = go.Components()[i].get();
        if (c == this || !c->IsActiveAndEnabled()) continue;
        handled |= TakesAnimatorMove(c->GetType());
        c->OnAnimatorMove();
        if (!Ok(g)) return;
    }
    // Any active component that registers OnAnimatorMove takes over the whole motion; otherwise it
    // is applied here, after all components were called.
    if (applyRootMotion && !handled) {
        t.SetPosition(_rootPosition);
        t.SetRotation(_rootRotation);
    }
}

} // namespace engine
