/*
 * Turns the tween calls into records held by the current TweenManager and edits those records
 * through handles. A factory adds a record, fills in its values and returns a Tween holding just
 * the id; each chained setter looks that id up again and does nothing if no record is found.
 * Settings are split between State and Extra, both reached by the same id. The stepping itself is
 * left to the manager.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Transform.h"

namespace engine {

namespace {
TweenManager& Manager() { return TweenManager::Current(); }

// Leaves the start value unset and fromGiven untouched. The meaning of `to` depends on the kind:
// an end value for moves and scales, but an amount to add for RotateAdd and a strength for punches
// and shakes.
Tween Start(TweenKind kind, Transform& t, const Vector3& to, float duration) {
    TweenManager& m = Manager();
    const int id = m.Add(kind, &t, duration);
    m.Find(id)->to = Vector4(to, 0.0f);
    return Tween(id);
}

// From-to forms place the transform at their start at once, as a "from" tween shows its start immediately.
Tween StartFrom(TweenKind kind, Transform& t, const Vector3& from, const Vector3& to, float duration) {
    TweenManager& m = Manager();
    const int id = m.Add(kind, &t, duration);
    TweenManager::State& s = *m.Find(id);
    s.from = Vector4(from, 0.0f);
    s.to = Vector4(to, 0.0f);
    // Marks the start as supplied by the caller, as opposed to one read from the transform.
    m.FindExtra(id)->fromGiven = true;
    // Covers the three kinds the from-to factories pass in. Another kind would still be recorded
    // but would not be placed at its start until it gets a case here.
    switch (kind) {
        case TweenKind::Move:
            t.SetPosition(from);
            break;
        case TweenKind::MoveLocal:
            t.SetLocalPosition(from);
            break;
        case TweenKind::RotateLocal:
            t.SetLocalEulerAngles(from);
            break;
        default:
            break;
    }
    return Tween(id);
}
} // namespace

bool Tween::IsActive() const {
    const TweenManager::State* s = Manager().Find(_id);
    // A record can outlast its target, so finding it is not enough. A null target means a free
    // value, which counts as active for as long as the record exists.
    return s && (!s->target || IsAlive(s->target));
}

Tween& Tween::SetDelay(float seconds) {
    TweenManager& m = Manager();
    // Ignored once the tween has started, since its wait is already over; negative delays become
    // 0.
    if (auto* s = m.Find(_id); s && !s->started) m.FindExtra(_id)->delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* s = Manager().Find(_id)) s->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    TweenManager& m = Manager();
    if (auto* s = m.Find(_id)) {
        // Any negative count means endless and 0 means one play: -3 is stored as -1, 0 as 1, and 4
        // stays 4.
        m.FindExtra(_id)->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        s->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (auto* s = Manager().Find(_id)) s->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetName(std::string name) {
    if (auto* x = Manager().FindExtra(_id)) x->name = std::move(name);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    // Replaces an earlier callback. The method form below uses separate fields, so setting one
    // form does not overwrite the other.
    if (auto* x = Manager().FindExtra(_id)) x->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(Object& target, std::string method, Value argument) {
    if (auto* x = Manager().FindExtra(_id)) {
        // Keeps a link to the target and not a copy of it, while the method name and argument are
        // moved into the record.
        x->completeTarget = &target;
        x->completeMethod = std::move(method);
        x->completeArgument = std::move(argument);
    }
    return *this;
}

void Tween::Kill(bool complete) { Manager().Kill(_id, complete); }

Tween Tween::Move(Transform& t, const Vector3& to, float duration) { return Start(TweenKind::Move, t, to, duration); }
Tween Tween::Move(Transform& t, const Vector3& from, const Vector3& to, float duration) {
    return StartFrom(TweenKind::Move, t, from, to, duration);
}
Tween Tween::MoveLocal(Transform& t, const Vector3& to, float duration) {
    return Start(TweenKind::MoveLocal, t, to, duration);
}
Tween Tween::MoveLocal(Transform& t, const Vector3& from, const Vector3& to, float duration) {
    return StartFrom(TweenKind::MoveLocal, t, from, to, duration);
}
Tween Tween::Rotate(Transform& t, const Vector3& eulerTo, float duration) {
    return Start(TweenKind::Rotate, t, eulerTo, duration);
}
Tween Tween::RotateLocal(Transform& t, const Vector3& eulerTo, float duration) {
    return Start(TweenKind::RotateLocal, t, eulerTo, duration);
}
Tween Tween::RotateLocal(Transform& t, const Vector3& eulerFrom, const Vector3& eulerTo, float duration) {
    return StartFrom(TweenKind::RotateLocal, t, eulerFrom, eulerTo, duration);
}
Tween Tween::RotateAdd(Transform& t, const Vector3& euler, float duration) {
    return Start(TweenKind::RotateAdd, t, euler, duration);
}
Tween Tween::Scale(Transform& t, const Vector3& to, float duration) { return Start(TweenKind::Scale, t, to, duration); }

Tween Tween::PunchScale(Transform& t, const Vector3& punch, float duration, int vibrato, float elasticity) {
    // The punch travels in the `to` slot as an offset, so it is not the scale the tween ends at.
    Tween tween = Start(TweenKind::PunchScale, t, punch, duration);
    TweenManager::Extra& x = *Manager().FindExtra(tween.Id());
    x.vibrato = vibrato;
    // Held to 0..1, so the swing back is never larger than given by the plain sine.
    x.elasticity = elasticity < 0.0f ? 0.0f : (elasticity > 1.0f ? 1.0f : elasticity);
    return tween;
}

Tween Tween::ShakeScale(Transform& t, const Vector3& strength, float duration, int vibrato) {
    Tween tween = Start(TweenKind::ShakeScale, t, strength, duration);
    Manager().FindExtra(tween.Id())->vibrato = vibrato;
    return tween;
}

// Common end of the templated To and FromTo and of Alpha, with values already packed into a
// Vector4. A null `from` comes with a getter to supply the start; FromTo does the reverse and
// passes a start with a null getter. The setter is not called here, so unlike the transform
// from-to forms a given start is not applied at once.
Tween Tween::MakeSeam(TweenKind kind, Object* target, TweenGetter get, TweenSetter set, const Vector4* from,
                      const Vector4& to, float duration) {
    TweenManager& m = Manager();
    const int id = m.Add(kind, target, duration);
    TweenManager::State& s = *m.Find(id);
    s.to = to;
    TweenManager::Extra& x = *m.FindExtra(id);
    if (from) {
        // Copied by value, because FromTo passes the address of a local that is gone after the
        // call.
        s.from = *from;
        x.fromGiven = true;
    }
    x.get = std::move(get);
    x.set = std::move(set);
    return Tween(id);
}

Tween Tween::Float(Object* target, float from, float to, float duration, std::function<void(float)> onUpdate) {
    // Adapts the by-value callback to the const-reference setter FromTo expects; the callback is
    // moved into the lambda, so it lives as long as the tween's setter.
    return FromTo<float>(
        target, [f = std::move(onUpdate)](const float& v) { f(v); }, from, to, duration);
}

Tween Tween::Alpha(Object* target, std::function<Color()> get, std::function<void(const Color&)> set, float alpha,
                   float duration) {
    // The target alpha sits in x, not in w where a colour keeps it, so this kind cannot be treated
    // as a plain colour value.
    return MakeSeam(TweenKind::Alpha, target, std::move(get), std::move(set), nullptr, Vector4(alpha, 0, 0, 0),
                    duration);
}

// Both target forms end in KillTarget; this one passes an empty name.
int Tween::Kill(const Object& target, bool complete) { return Manager().KillTarget(target, {}, complete); }
int Tween::Kill(const Object& target, std::string_view name, bool complete) {
    return Manager().KillTarget(target, name, complete);
}
int Tween::KillNamed(std::string_view name, bool complete) { return Manager().KillNamed(name, complete); }
// Does the same as Kill on a handle, but reports the manager's result, for callers that kept only
// the id.
bool Tween::KillId(int id, bool complete) { return Manager().Kill(id, complete); }
int Tween::KillAll(bool complete) { return Manager().KillAll(complete); }
bool Tween::IsTweening(const Object& target) { return Manager().IsTweening(target); }

} // namespace engine
