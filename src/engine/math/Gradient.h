#pragma once
// A colour ramp over [0, 1]: colour keys give the RGB, alpha keys the alpha, blended or in fixed steps.
// Plain public fields so content can fill it.
#include <vector>

#include "engine/math/Types.h"

namespace engine {

struct GradientColorKey {
    Color color = Colors::white; // only r, g, b are used
    float time = 0.0f;           // in [0, 1]
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f; // in [0, 1]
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
};

} // namespace engine
