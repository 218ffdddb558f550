/*
 * Converts between RGB and hue, saturation and value by cutting the hue circle into six sectors,
 * and builds colours from byte channels.
 */
#include "engine/math/ColorMath.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

Color HSVToRGB(float h, float s, float v) {
    const float sector = Mathf::Repeat(h, 1.0f) * 6.0f;
    // Repeat can return exactly 1, making sector 6; capped at 5, f becomes 1 and q equals p, the
    // same red as hue 0.
    const int i = std::min(static_cast<int>(sector), 5);
    const float f = sector - static_cast<float>(i);
    // Hue 0.25 at full s and v gives i = 1, f = 0.5, q = 0.5, p = 0: (0.5, 1, 0).
    const float p = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - s * (1.0f - f));
    switch (i) {
        case 0:
            return {v, t, p, 1.0f};
        case 1:
            return {q, v, p, 1.0f};
        case 2:
            return {p, v, t, 1.0f};
        case 3:
            return {p, q, v, 1.0f};
        case 4:
            return {t, p, v, 1.0f};
        default:
            return {v, p, q, 1.0f};
    }
}

void RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
    const float r = rgb.x, g = rgb.y, b = rgb.z;
    const float max = std::max({r, g, b}), min = std::min({r, g, b});
    const float delta = max - min;
    v = max;
    s = max > 0.0f ? delta / max : 0.0f;
    // A grey has no hue, and returning here avoids dividing by a zero delta below.
    if (delta <= 0.0f) {
        h = 0.0f;
        return;
    }
    float sixths;
    if (max == r)
        sixths = (g - b) / delta;
    else if (max == g)
        sixths = (b - r) / delta + 2.0f;
    else
        sixths = (r - g) / delta + 4.0f;
    // Red's branch goes negative when blue exceeds green: (1, 0, 0.5) gives -0.5 sixths, wrapped
    // to about 0.917.
    h = Mathf::Repeat(sixths / 6.0f, 1.0f);
    if (h >= 1.0f) h = 0.0f;
}

Color ColorFromBytes(int r, int g, int b, int a) {
    const auto channel = [](int c) { return static_cast<float>(std::clamp(c, 0, 255)) / 255.0f; };
    return {channel(r), channel(g), channel(b), channel(a)};
}

} // namespace engine
