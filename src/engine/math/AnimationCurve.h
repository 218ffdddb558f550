#pragma once
// A curve of authored keys evaluated by cubic Hermite segments, as content describes tween shapes, falloffs and
// fades. Plain public fields so content can fill it.
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/core/TypeBuilder.h"

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    // Slope arriving at the key, in value per unit of time; infinite makes the segment before it a step.
    float inTangent = 0.0f;
    // Slope leaving the key; infinite holds this key's value until the next key.
    float outTangent = 0.0f;

    static void Describe(TypeBuilder<Keyframe>& t) {
        t.Field("time", &Keyframe::time)
            .Field("value", &Keyframe::value)
            .Field("inTangent", &Keyframe::inTangent)
            .Field("outTangent", &Keyframe::outTangent);
    }
};

struct AnimationCurve {
    // In ascending time, as content stores them.
    std::vector<Keyframe> keys;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {}
    AnimationCurve(std::initializer_list<Keyframe> k) : keys(k) {}

    // Value at `time`: the first or last key's value outside the keys' span, 0 with no keys.
    float Evaluate(float time) const;

    // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // An S-shaped ease between the two points: flat at both ends.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // `value` everywhere, keyed at timeStart and timeEnd.
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // In content: {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 1}, ...]}.
    static void Describe(TypeBuilder<AnimationCurve>& t) { t.Field("keys", &AnimationCurve::keys); }
};

} // namespace engine
