/*
 * Holds the settings of full-screen camera effects as plain component fields that other code reads
 * and writes directly. The values are neither checked nor clamped here, and Describe lists fields
 * by name for the type system.
 */
#pragma once
// Full-screen effects on a camera, as state the game sets and tests read (nothing is drawn).
#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {

// Enough for the pointer below; code that uses the texture needs its full type.
class Texture;

class BloomEffect : public Component {
    NAURO_TYPE(BloomEffect, Component)
public:
    float intensity = 1.0f;
    float threshold = 0.5f;
    int downsample = 1; // halvings of the resolution it works at
    // A plain pointer: the component neither owns the texture nor notices its destruction.
    Texture* maskTexture = nullptr;
    static void Describe(TypeBuilder<BloomEffect>& t);
};

class BlurEffect : public Component {
    NAURO_TYPE(BlurEffect, Component)
public:
    int iterations = 3;
    int downsample = 1;
    float blurSpread = 0.6f;
    static void Describe(TypeBuilder<BlurEffect>& t) {
        // The quoted names are separate from the members, so renaming a member in code leaves its
        // described name unchanged.
        t.Field("iterations", &BlurEffect::iterations)
            .Field("downsample", &BlurEffect::downsample)
            .Field("blurSpread", &BlurEffect::blurSpread);
    }
};

class DigitalGlitchEffect : public Component {
    NAURO_TYPE(DigitalGlitchEffect, Component)
public:
    // Starts at 0, unlike the other intensities here, which start at 1.
    float intensity = 0.0f; // 0..1
    static void Describe(TypeBuilder<DigitalGlitchEffect>& t) { t.Field("intensity", &DigitalGlitchEffect::intensity); }
};

class OutlineGlowEffect : public Component {
    NAURO_TYPE(OutlineGlowEffect, Component)
public:
    float strength = 1.0f;
    Color color{1.0f};
    static void Describe(TypeBuilder<OutlineGlowEffect>& t) {
        t.Field("strength", &OutlineGlowEffect::strength).Field("color", &OutlineGlowEffect::color);
    }
};

// Has no settings of its own, so the component's presence and enabled state are all it conveys.
class FxaaEffect : public Component {
    NAURO_TYPE(FxaaEffect, Component)
};

class ColorMaskEffect : public Component {
    NAURO_TYPE(ColorMaskEffect, Component)
public:
    Color color{1.0f};
    float intensity = 1.0f;
    static void Describe(TypeBuilder<ColorMaskEffect>& t) {
        t.Field("color", &ColorMaskEffect::color).Field("intensity", &ColorMaskEffect::intensity);
    }
};

} // namespace engine
