#include "engine/math/Gradient.h"

#include <cmath>
#include <cstddef>

namespace engine {
namespace {

// Value of one set of keys at t. `Get` reads a key's value; the keys may be in any order.
template <typename Key, typename Value, typename Get>
Value Sample(const std::vector<Key>& keys, float t, GradientMode mode, Value fallback, Get get) {
    if (keys.empty()) return fallback;
    // The nearest key at or before t (the later one among equal times, so equal times make a hard edge)
    // and the nearest key after t.
    const Key* before = nullptr;
    const Key* after = nullptr;
    const Key* lastKey = &keys.front();
    for (const Key& key : keys) {
        if (key.time <= t) {
            if (!before || key.time >= before->time) before = &key;
        } else if (!after || key.time < after->time) {
            after = &key;
        }
        if (key.time >= lastKey->time) lastKey = &key;
    }
    if (mode == GradientMode::Fixed) return get(after ? *after : *lastKey);
    if (!before) return get(*after);
    if (!after) return get(*before);
    const float s = (t - before->time) / (after->time - before->time);
    return get(*before) + (get(*after) - get(*before)) * s;
}

} // namespace

Color Gradient::Evaluate(float time) const {
    float t = time < 0.0f ? 0.0f : (time > 1.0f ? 1.0f : time);
    if (std::isnan(t)) t = 0.0f;
    const Vector3 rgb = Sample(colorKeys, t, mode, Vector3(1.0f),
                               [](const GradientColorKey& k) { return Vector3(k.color.x, k.color.y, k.color.z); });
    const float alpha = Sample(alphaKeys, t, mode, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
    return {rgb.x, rgb.y, rgb.z, alpha};
}

} // namespace engine
