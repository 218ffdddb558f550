/*
 * Runs tweens from parallel tables, one row per tween: the states the frame step reads and the
 * extras it seldom needs. Add appends a row, Step advances the rows, SlowStep handles delays,
 * first steps and ends of plays, and Finish marks a row dead and may run its completion. Dead rows
 * stay in place until Compact drops them, so indexes hold during a pass. Rows added while Step
 * runs wait in _incoming and are appended after the pass, because Step and SlowStep hold pointers
 * and references into _live.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"

namespace engine {

namespace {
// Stateless jitter per (seed, swing): the shake needs no per-frame state and replays exactly.
float Jitter(uint32_t seed, uint32_t swing, uint32_t axis) {
    // The products wrap modulo 2^32, as unsigned arithmetic does, and the last line maps the hash
    // to about [-1, 1]: 0 gives -1 and the largest value gives 1.
    uint32_t h = seed ^ (swing * 0x9E3779B1u) ^ (axis * 0x85EBCA77u);
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return static_cast<float>(h) * (2.0f / 4294967295.0f) - 1.0f;
}

// Rewrites the target angles so that plain interpolation turns the shorter way on each axis. From
// 350 to 10 the difference is 20, so the result is 370 and the turn covers 20 degrees instead of
// 340.
Vector3 ShortWay(const Vector3& from, const Vector3& to) {
    return from +
           Vector3(Mathf::DeltaAngle(from.x, to.x), Mathf::DeltaAngle(from.y, to.y), Mathf::DeltaAngle(from.z, to.z));
}

constexpr float kTimeSlack = 1e-5f;

// Begin casts the target of these kinds to Transform without a check, so Add must be given a
// Transform for them.
bool IsTransformKind(TweenKind k) { return k != TweenKind::Value && k != TweenKind::Alpha; }
// A tween without a target counts as alive.
bool TargetAlive(const TweenManager::State& s) { return !s.target || detail::SlotAlive(s.slot, s.generation); }
} // namespace

TweenManager::TweenManager() { Reserve(64); }
TweenManager::~TweenManager() = default;

void TweenManager::Reserve(size_t count) {
    _live.states.reserve(count);
    _live.extras.reserve(count);
    _incoming.states.reserve(count / 4);
    _incoming.extras.reserve(count / 4);
}

// The start value is not read here but in Begin, after any delay, so changes made to the target in
// between count. Ids rise from 1, and Find and FindExtra search from the back to meet recent
// tweens first.
int TweenManager::Add(TweenKind kind, Object* target, float duration) {
    State s;
    Extra x;
    s.kind = kind;
    x.id = _nextId++;
    x.duration = std::max(0.0f, duration);
    // A zero duration avoids the division; endTime then lies just below 0, so the first SlowStep
    // past the delay ends the play, even with a step of 0.
    s.invDuration = x.duration > 0.0f ? 1.0f / x.duration : 0.0f;
    // A whole number of frames that should add up to the duration may fall a rounding error short of it.
    s.endTime = x.duration - kTimeSlack;
    if (target) {
        s.target = target;
        s.slot = target->ObjectSlotIndex();
        s.generation = target->ObjectGeneration();
    }
    if (kind == TweenKind::ShakeScale) x.seed = Random::Shared().NextUInt();
    // A null target fails both casts and leaves the owner empty. A component records its
    // GameObject, so a kill by either one matches.
    if (auto* go = dynamic_cast<GameObject*>(target))
        x.owner = go;
    else if (auto* c = dynamic_cast<Component*>(target))
        x.owner = &c->GetGameObject();
    // Growing _live during a pass could reallocate it under the pointer Step holds.
    Table& table = _stepping ? _incoming : _live;
    table.states.push_back(s);
    table.extras.push_back(std::move(x));
    return x.id;
}

// Gives null for a row that has ended but is not yet compacted. The result points into a vector,
// so a later Add or Compact can invalidate it.
TweenManager::State* TweenManager::Find(int id) {
    for (Table* table : {&_incoming, &_live})
        for (size_t i = table->states.size(); i-- > 0;)
            if (table->extras[i].id == id) return table->states[i].alive ? &table->states[i] : nullptr;
    return nullptr;
}

TweenManager::Extra* TweenManager::FindExtra(int id) {
    for (Table* table : {&_incoming, &_live})
        for (size_t i = table->states.size(); i-- > 0;)
            if (table->extras[i].id == id) return table->states[i].alive ? &table->extras[i] : nullptr;
    return nullptr;
}

// Liveness comes first, because a new object may occupy the address of a destroyed target.
bool TweenManager::Matches(const Table& table, size_t i, const Object& target) {
    const State& s = table.states[i];
    if (!s.alive || !TargetAlive(s)) return false;
    return s.target == &target || table.extras[i].owner.Get() == &target;
}

// During a pass Compact returns at once, so rows are only marked here and Step removes them when
// it is done.
template <class Pred>
int TweenManager::KillWhere(Pred pred, bool complete) {
    int n = 0;
    for (Table* table : {&_live, &_incoming}) {
        // Index loop and a fixed count: a completion may start tweens (they are not killed by this call).
        const size_t count = table->states.size();
        for (size_t i = 0; i < count; ++i)
            if (table->states[i].alive && pred(*table, i)) {
                Finish(*table, i, complete);
                ++n;
            }
    }
    Compact();
    return n;
}

bool TweenManager::Kill(int id, bool complete) {
    return KillWhere([id](const Table& t, size_t i) { return t.extras[i].id == id; }, complete) > 0;
}

// An empty name leaves the name out of the test.
int TweenManager::KillTarget(const Object& target, std::string_view name, bool complete) {
    return KillWhere(
        [&](const Table& t, size_t i) { return Matches(t, i, target) && (name.empty() || t.extras[i].name == name); },
        complete);
}

int TweenManager::KillNamed(std::string_view name, bool complete) {
    return KillWhere([&](const Table& t, size_t i) { return t.extras[i].name == name; }, complete);
}

int TweenManager::KillAll(bool complete) {
    return KillWhere([](const Table&, size_t) { return true; }, complete);
}

// A tween still waiting out its delay counts too.
bool TweenManager::IsTweening(const Object& target) const {
    for (const Table* table : {&_live, &_incoming})
        for (size_t i = 0; i < table->states.size(); ++i)
            if (Matches(*table, i, target)) return true;
    return false;
}

// A row whose target is gone stays marked alive until a Step reaches it, so the target is tested
// here as well.
int TweenManager::RunningCount() const {
    int n = 0;
    for (const Table* table : {&_live, &_incoming})
        for (const State& s : table->states)
            n += s.alive && TargetAlive(s) ? 1 : 0;
    return n;
}

void TweenManager::OnTweens() { Step(Time::deltaTime, Time::unscaledDeltaTime); }

// Called by SlowStep or Finish while started is still false; later loops reuse the same start
// value instead of reading it again.
void TweenManager::Begin(State& s, Extra& x) {
    s.started = true;
    // These two settle back to the scale found here, so a given start value is ignored.
    if (s.kind == TweenKind::PunchScale || s.kind == TweenKind::ShakeScale) {
        s.from = Vector4(static_cast<Transform*>(s.target)->GetLocalScale(), 0.0f);
        return;
    }
    // This also skips ShortWay, so with a given start the rotations run between the exact angles
    // given.
    if (x.fromGiven) return;
    auto* t = IsTransformKind(s.kind) ? static_cast<Transform*>(s.target) : nullptr;
    switch (s.kind) {
        case TweenKind::Move:
            s.from = Vector4(t->GetPosition(), 0.0f);
            break;
        case TweenKind::MoveLocal:
            s.from = Vector4(t->GetLocalPosition(), 0.0f);
            break;
        case TweenKind::Rotate: {
            const Vector3 from = t->GetEulerAngles();
            s.from = Vector4(from, 0.0f);
            s.to = Vector4(ShortWay(from, Vector3(s.to)), 0.0f);
            break;
        }
        case TweenKind::RotateLocal: {
            const Vector3 from = t->GetLocalEulerAngles();
            s.from = Vector4(from, 0.0f);
            s.to = Vector4(ShortWay(from, Vector3(s.to)), 0.0f);
            break;
        }
        case TweenKind::Scale:
            s.from = Vector4(t->GetLocalScale(), 0.0f);
            break;
        case TweenKind::Value:
            if (x.get) s.from = x.get();
            break;
        case TweenKind::Alpha:
            if (x.get) s.from.x = x.get().a;
            break;
        default:
            break;
    }
}

void TweenManager::Apply(State& s, Extra& x, float eased, float linear) {
    // Goes past the end value when an ease overshoots: from 2 to 10, eased 0.25 gives 4 and 1.1
    // gives 10.8.
    const Vector4 v = s.from + (s.to - s.from) * eased;
    switch (s.kind) {
        case TweenKind::Move:
            static_cast<Transform*>(s.target)->SetPosition(Vector3(v));
            break;
        case TweenKind::MoveLocal:
            static_cast<Transform*>(s.target)->SetLocalPosition(Vector3(v));
            break;
        case TweenKind::Rotate:
            static_cast<Transform*>(s.target)->SetEulerAngles(Vector3(v));
            break;
        case TweenKind::RotateLocal:
            static_cast<Transform*>(s.target)->SetLocalEulerAngles(Vector3(v));
            break;
        case TweenKind::RotateAdd:
            // Turns only by the progress made since the last call, so rotation from elsewhere is
            // kept. For 90 degrees, going from eased 0.2 to 0.5 adds 27.
            static_cast<Transform*>(s.target)->Rotate(Vector3(s.to) * (eased - x.lastEased), Space::Self);
            x.lastEased = eased;
            break;
        case TweenKind::Scale:
            static_cast<Transform*>(s.target)->SetLocalScale(Vector3(v));
            break;
        case TweenKind::PunchScale:
            static_cast<Transform*>(s.target)->SetLocalScale(
                Vector3(s.from + s.to * PunchValue(linear, x.vibrato, x.elasticity)));
            break;
        case TweenKind::ShakeScale: {
            Vector3 scale(s.from);
            // Both ends give exactly the start scale. With vibrato 10 and linear 0.37, swing is 3
            // and the jitter is scaled by 0.63. The lower bound of 1 keeps a negative vibrato out
            // of the unsigned cast.
            if (linear > 0.0f && linear < 1.0f) {
                const auto swing = static_cast<uint32_t>(linear * static_cast<float>(std::max(1, x.vibrato)));
                const Vector3 jitter(Jitter(x.seed, swing, 0), Jitter(x.seed, swing, 1), Jitter(x.seed, swing, 2));
                scale += Vector3(s.to) * jitter * (1.0f - linear);
            }
            static_cast<Transform*>(s.target)->SetLocalScale(scale);
            break;
        }
        case TweenKind::Value:
            if (x.set) x.set(v);
            break;
        case TweenKind::Alpha:
            if (x.get && x.set) {
                // Read afresh on each call, so changes made to the other channels during the tween
                // survive.
                Vector4 c = x.get();
                c.a = v.x;
                x.set(c);
            }
            break;
    }
}

void TweenManager::Step(float deltaTime, float unscaledDeltaTime) {
    // A seam or completion that calls Step during a pass gets no nested pass.
    if (_stepping) return;
    _stepping = true;
    // Stays valid through the loop because Add writes to _incoming and Compact returns early while
    // _stepping is set.
    State* const states = _live.states.data();
    const size_t count = _live.states.size();
    // The liveness table only changes when game code runs (a seam or a completion): read it again after those.
    const detail::ObjectSlot* slots = detail::g_objectSlots.data();
    size_t slotCount = detail::g_objectSlots.size();
    auto reload = [&] {
        slots = detail::g_objectSlots.data();
        slotCount = detail::g_objectSlots.size();
    };
    for (size_t i = 0; i < count; ++i) {
        State& s = states[i];
        const bool targetGone = s.target && (s.slot >= slotCount || slots[s.slot].generation != s.generation);
        const float step = s.unscaled ? unscaledDeltaTime : deltaTime;
        const float elapsed = s.elapsed + step;
        // The common case inline: running (so alive), and not reaching the end of a play this step.
        if (s.started && !targetGone && elapsed < s.endTime) {
            s.elapsed = elapsed;
            const float t = elapsed * s.invDuration;
            const float linear = s.reversed ? 1.0f - t : t;
            const float eased = EaseValue(s.ease, linear);
            // Only the transform kinds hold a Transform target; cast inside them.
            switch (s.kind) {
                // This case and the next two repeat Apply's formula and must change with it.
                case TweenKind::MoveLocal:
                    static_cast<Transform*>(s.target)->SetLocalPosition(Vector3(s.from) +
                                                                        (Vector3(s.to) - Vector3(s.from)) * eased);
                    continue;
                case TweenKind::Move:
                    static_cast<Transform*>(s.target)->SetPosition(Vector3(s.from) +
                                                                   (Vector3(s.to) - Vector3(s.from)) * eased);
                    continue;
                case TweenKind::Scale:
                    static_cast<Transform*>(s.target)->SetLocalScale(Vector3(s.from) +
                                                                     (Vector3(s.to) - Vector3(s.from)) * eased);
                    continue;
                default:
                    Apply(s, _live.extras[i], eased, linear);
                    reload();
                    continue;
            }
        }
        // Finish clears started, so rows ended earlier miss the fast test above and stop here.
        if (!s.alive) continue;
        if (targetGone) {
            s.alive = false; // the target is gone: end silently
            s.started = false;
            _dirty = true;
            continue;
        }
        SlowStep(i, step);
        reload();
    }
    // Cleared before Compact, which does nothing while it is set. Compact also drops dead rows
    // from _incoming, so tweens killed before they joined are not appended below.
    _stepping = false;
    Compact();
    if (!_incoming.states.empty()) {
        for (size_t i = 0; i < _incoming.states.size(); ++i) {
            _live.states.push_back(_incoming.states[i]);
            _live.extras.push_back(std::move(_incoming.extras[i]));
        }
        _incoming.states.clear();
        _incoming.extras.clear();
    }
}

// Delays, the first step after one, and the end of a play.
void TweenManager::SlowStep(size_t i, float step) {
    State& s = _live.states[i];
    Extra& x = _live.extras[i];
    // Time left over from the delay is spent on the play: with 0.02 left and a step of 0.05, the
    // tween starts 0.03 in.
    if (x.delay > 0.0f) {
        x.delay -= step;
        if (x.delay > 0.0f) return;
        step = -x.delay;
        x.delay = 0.0f;
    }
    if (!s.started) Begin(s, x);
    s.elapsed += step;
    if (s.elapsed < s.endTime) {
        const float t = s.elapsed * s.invDuration;
        const float linear = s.reversed ? 1.0f - t : t;
        Apply(s, x, EaseValue(s.ease, linear), linear);
        return;
    }
    // A count of 0 or below never equals 1 and is not counted down, so such a tween repeats until
    // it is killed or its target goes.
    if (x.loops == 1) {
        Finish(_live, i, true);
        return;
    }
    // The end of one play of several: land on its end and go round again.
    const float end = s.reversed ? 0.0f : 1.0f;
    Apply(s, x, end, end);
    if (x.loops > 0) --x.loops;
    // Carries the overshoot into the next play: duration 1 and elapsed 1.25 continue at 0.25. The
    // clamp covers a play that ended within the slack, where the difference is slightly negative.
    s.elapsed = x.duration > 0.0f ? std::max(0.0f, std::fmod(s.elapsed - x.duration, x.duration)) : 0.0f;
    // PingPong keeps lastEased, so the way back takes a RotateAdd turn off again; Restart clears
    // it, so the next play adds the full turn once more.
    if (s.loopType == LoopType::PingPong)
        s.reversed = !s.reversed;
    else
        x.lastEased = 0.0f;
}

void TweenManager::Finish(Table& table, size_t index, bool runCompletion) {
    State& s = table.states[index];
    if (!s.alive) return;
    // Marked dead before anything else runs, so a kill from inside its own callback finds nothing
    // to end.
    s.alive = false;
    _dirty = true;
    const bool started = s.started;
    s.started = false; // keeps the frame step's fast test to one flag
    if (!runCompletion || !TargetAlive(s)) return;
    Extra& x = table.extras[index];
    // A tween completed before its first step still needs its start value, which PunchScale and
    // ShakeScale settle back to. Begin sets started, hence the second clearing.
    if (!started) Begin(s, x);
    s.started = false;
    const float end = s.reversed ? 0.0f : 1.0f;
    Apply(s, x, end, end);
    // Taken out first: the callbacks may start or kill tweens.
    const auto callback = std::move(x.onComplete);
    // Resolved only after the callback has run, since that may destroy the receiver.
    const Ref<Object> target = x.completeTarget;
    const std::string method = std::move(x.completeMethod);
    const engine::Value argument = x.completeArgument;
    x.onComplete = nullptr;
    x.completeMethod.clear();
    if (callback) callback();
    if (method.empty()) return;
    Object* receiver = target.Get();
    if (!receiver) {
        Debug::LogError("ERROR: a tween's completion call to '" + method +
                        "' has no target (it was destroyed or never set).");
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(receiver)) {
        go->SendMessage(method, argument);
        return;
    }
    // An unset argument becomes an empty span, so the method is called with no arguments.
    const bool hasArg = !std::holds_alternative<std::monostate>(argument);
    CallMethod(*receiver, method,
               hasArg ? std::span<const engine::Value>(&argument, 1) : std::span<const engine::Value>());
}

void TweenManager::Compact() {
    // During a pass the dirty flag stays set, and the call at the end of Step does the work.
    if (_stepping || !_dirty) return;
    _dirty = false;
    for (Table* table : {&_live, &_incoming}) {
        // Keeps row order: for A, dead, C, row C moves to index 1 and both tables shrink to 2.
        // States and extras must move together, as the index is their only link. Skipping w == r
        // avoids moving an extra onto itself, which could lose its strings and functions.
        size_t w = 0;
        for (size_t r = 0; r < table->states.size(); ++r) {
            if (!table->states[r].alive) continue;
            if (w != r) {
                table->states[w] = table->states[r];
                table->extras[w] = std::move(table->extras[r]);
            }
            ++w;
        }
        table->states.resize(w);
        table->extras.resize(w);
    }
}

} // namespace engine
