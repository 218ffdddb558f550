#pragma once
// Colour helpers: channels are floats in [0, 1] (r, g, b, a in x, y, z, w); Lerp comes from VectorMath.h.
#include "engine/math/Types.h"
#include "engine/math/VectorMath.h"

namespace engine {

// Opaque colour from hue, saturation and value, each in [0, 1]; the hue wraps, so 0 and 1 are both red.
Color HSVToRGB(float h, float s, float v);
// Hue, saturation and value (each in [0, 1]) of rgb; the alpha is ignored, and a grey has hue and saturation 0.
void RGBToHSV(const Color& rgb, float& h, float& s, float& v);
// Colour from 0-255 channel values, each clamped into that range.
Color ColorFromBytes(int r, int g, int b, int a = 255);

} // namespace engine
