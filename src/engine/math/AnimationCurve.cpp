#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    const Keyframe& first = keys.front();
    const Keyframe& last = keys.back();
    // At a time shared by several keys the last of them holds; a NaN time lands on the first key.
    if (time >= last.time) return last.value;
    if (!(time > first.time)) return first.value;

    // The segment [k0, k1) holding `time`; the clamp only matters for keys stored out of order.
    const auto after =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& key) { return t < key.time; });
    const auto index =
        std::clamp<std::ptrdiff_t>(after - keys.begin(), 1, static_cast<std::ptrdiff_t>(keys.size()) - 1);
    const Keyframe& k0 = keys[static_cast<std::size_t>(index - 1)];
    const Keyframe& k1 = keys[static_cast<std::size_t>(index)];
    const float span = k1.time - k0.time;
    if (!(span > 0.0f)) return k1.value;

    // Tangents are slopes per unit of time; the Hermite basis wants them per unit of the segment.
    const float m0 = k0.outTangent * span;
    const float m1 = k1.inTangent * span;
    if (std::isinf(m0) || std::isinf(m1)) return k0.value;

    const float s = (time - k0.time) / span;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * m0 + h01 * k1.value + h11 * m1;
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    const float span = timeEnd - timeStart;
    const float slope = span != 0.0f ? (valueEnd - valueStart) / span : 0.0f;
    return AnimationCurve{{timeStart, valueStart, 0.0f, slope}, {timeEnd, valueEnd, slope, 0.0f}};
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return AnimationCurve{{timeStart, valueStart, 0.0f, 0.0f}, {timeEnd, valueEnd, 0.0f, 0.0f}};
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve{{timeStart, value, 0.0f, 0.0f}, {timeEnd, value, 0.0f, 0.0f}};
}

} // namespace engine
