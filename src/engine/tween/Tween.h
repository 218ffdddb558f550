#pragma once
// Tweens: timed interpolations of transforms and of values behind small accessor seams, stepped by the
// engine's tween manager after the animators. A Tween is a handle (an id); it reads as inactive once its tween
// has ended. Durations and delays are seconds of game time unless SetUnscaled is used; game-time tweens stand
// still while the time scale is 0.
//
// Seams: any value can be tweened through a getter and a setter plus the object it belongs to (the target),
// e.g. an image's colour: Tween::To<Color>(&image, [&image] { return image.color; },
// [&image](const Color& c) { image.color = c; }, Colors::clear, 0.5f). The manager never calls the seam once the
// target is destroyed, so lambdas may capture it by reference; the tween then ends silently.
#include <functional>
#include <string>
#include <string_view>

#include "engine/tween/TweenManager.h"

namespace engine {

class Transform;

class Tween {
public:
    Tween() = default;
    explicit Tween(int id) : _id(id) {}

    int Id() const { return _id; }
    // Running or waiting its delay.
    bool IsActive() const;

    // Seconds before the tween starts; "to" tweens read their start value when it does.
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    // Total plays; -1 repeats forever (the completion then never runs).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Counts unscaled time, so it runs while the game is paused.
    Tween& SetUnscaled(bool unscaled = true);
    // A name for Tween::KillNamed and the named form of Tween::Kill.
    Tween& SetName(std::string name);
    // Runs once when the tween reaches its end (or is killed with completion).
    Tween& OnComplete(std::function<void()> callback);
    // Calls a registered method by name on `target` at completion (a GameObject: on its components).
    Tween& OnComplete(Object& target, std::string method, Value argument = {});
    // Ends this tween; with `complete` it jumps to its end value and runs its completion.
    void Kill(bool complete = false);

    // Transform tweens (the target is the transform; kills by its GameObject match too). The from-to forms
    // place the transform at `from` at once.
    static Tween Move(Transform& t, const Vector3& to, float duration);
    static Tween Move(Transform& t, const Vector3& from, const Vector3& to, float duration);
    static Tween MoveLocal(Transform& t, const Vector3& to, float duration);
    static Tween MoveLocal(Transform& t, const Vector3& from, const Vector3& to, float duration);
    // World Euler angles; each axis turns the short way round.
    static Tween Rotate(Transform& t, const Vector3& eulerTo, float duration);
    // Local Euler angles; the to-only form turns each axis the short way, the from-to form interpolates the
    // angles as given (0 to 90 to 360 turns a full circle).
    static Tween RotateLocal(Transform& t, const Vector3& eulerTo, float duration);
    static Tween RotateLocal(Transform& t, const Vector3& eulerFrom, const Vector3& eulerTo, float duration);
    // Adds `euler` degrees about the transform's own axes over the duration, as per-frame deltas.
    static Tween RotateAdd(Transform& t, const Vector3& euler, float duration);
    static Tween Scale(Transform& t, const Vector3& to, float duration);
    // The local scale jolts by `punch` and settles back in `vibrato` swings; ease does not apply.
    static Tween PunchScale(Transform& t, const Vector3& punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
    // The local scale jitters by up to `strength` per axis, dying down to the start scale.
    static Tween ShakeScale(Transform& t, const Vector3& strength, float duration, int vibrato = 10);

    // Values behind a seam (float, Vector2, Vector3, Vector4/Color). `target` may be null for a free value.
    template <class V>
    static Tween To(Object* target, std::function<V()> get, std::function<void(const V&)> set, const V& to,
                    float duration);
    template <class V>
    static Tween FromTo(Object* target, std::function<void(const V&)> set, const V& from, const V& to, float duration);
    // A plain float from `from` to `to`, handed to `onUpdate` each step.
    static Tween Float(Object* target, float from, float to, float duration, std::function<void(float)> onUpdate);
    // Only the alpha of a colour seam; the colour's other channels are read each step and kept.
    static Tween Alpha(Object* target, std::function<Color()> get, std::function<void(const Color&)> set, float alpha,
                       float duration);

    // Ends every tween of `target` (an object, a component, or a GameObject with all its tweens).
    static int Kill(const Object& target, bool complete = false);
    // Only the tweens of `target` with this name.
    static int Kill(const Object& target, std::string_view name, bool complete = false);
    static int KillNamed(std::string_view name, bool complete = false);
    static bool KillId(int id, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const Object& target);

private:
    static Tween MakeSeam(TweenKind kind, Object* target, TweenGetter get, TweenSetter set, const Vector4* from,
                          const Vector4& to, float duration);
    template <class V>
    static Vector4 Pack(const V& v);
    template <class V>
    static V Unpack(const Vector4& v);

    int _id = 0;
};

template <class V>
Vector4 Tween::Pack(const V& v) {
    if constexpr (std::is_same_v<V, float>)
        return Vector4(v, 0.0f, 0.0f, 0.0f);
    else if constexpr (std::is_same_v<V, Vector2>)
        return Vector4(v, 0.0f, 0.0f);
    else if constexpr (std::is_same_v<V, Vector3>)
        return Vector4(v, 0.0f);
    else {
        static_assert(std::is_same_v<V, Vector4>, "Tweened values are float, Vector2, Vector3 or Vector4/Color.");
        return v;
    }
}

template <class V>
V Tween::Unpack(const Vector4& v) {
    if constexpr (std::is_same_v<V, float>)
        return v.x;
    else if constexpr (std::is_same_v<V, Vector2>)
        return Vector2(v);
    else if constexpr (std::is_same_v<V, Vector3>)
        return Vector3(v);
    else
        return v;
}

template <class V>
Tween Tween::To(Object* target, std::function<V()> get, std::function<void(const V&)> set, const V& to,
                float duration) {
    return MakeSeam(
        TweenKind::Value, target, [get = std::move(get)] { return Pack<V>(get()); },
        [set = std::move(set)](const Vector4& v) { set(Unpack<V>(v)); }, nullptr, Pack<V>(to), duration);
}

template <class V>
Tween Tween::FromTo(Object* target, std::function<void(const V&)> set, const V& from, const V& to, float duration) {
    const Vector4 packedFrom = Pack<V>(from);
    return MakeSeam(
        TweenKind::Value, target, nullptr, [set = std::move(set)](const Vector4& v) { set(Unpack<V>(v)); }, &packedFrom,
        Pack<V>(to), duration);
}

} // namespace engine
