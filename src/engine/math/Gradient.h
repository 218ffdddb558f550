#pragma once
// A colour ramp over [0, 1]: colour keys give the RGB, alpha keys the alpha, blended or in fixed steps.
// Plain public fields so content can fill it.
#include <vector>

#include "engine/core/TypeBuilder.h"
#include "engine/math/Types.h"

namespace engine {

struct GradientColorKey {
    Color color = Colors::white; // only r, g, b are used
    float time = 0.0f;           // in [0, 1]
    static void Describe(TypeBuilder<GradientColorKey>& t) {
        t.Field("color", &GradientColorKey::color).Field("time", &GradientColorKey::time);
    }
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f; // in [0, 1]
    static void Describe(TypeBuilder<GradientAlphaKey>& t) {
        t.Field("alpha", &GradientAlphaKey::alpha).Field("time", &GradientAlphaKey::time);
    }
};

enum class GradientMode {
    Blend = 0, // linear between neighbouring keys
    Fixed = 1, // each key's value holds over the stretch up to it
};

struct Gradient {
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
    GradientMode mode = GradientMode::Blend;

    // Colour at `time`, clamped to [0, 1]. Without colour keys the RGB is white, without alpha keys alpha is 1;
    // keys need not be in order.
    Color Evaluate(float time) const;

    // In content: {"colorKeys": [{"color": [1, 0, 0, 1], "time": 0}], "alphaKeys": [...], "mode": 0}.
    static void Describe(TypeBuilder<Gradient>& t) {
        t.Field("colorKeys", &Gradient::colorKeys)
            .Field("alphaKeys", &Gradient::alphaKeys)
            .Field("mode", &Gradient::mode);
    }
};

} // namespace engine
