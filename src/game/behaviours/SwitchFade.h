#pragma once
// The soft start and stop shared by the movement nodes: a speed (or scale) eases toward its target each tick,
// and a node clears its own running flag only once the value has faded out.
#include <cmath>

#include "engine/math/Mathf.h"

namespace SwitchFade {

enum class Compare { Signed, Magnitude };

// What one fade step ended in.
enum class Result { Fading, FadedIn, FadedOut };

// One step of the fade of `value` toward `target`. A faded-out value is set to 0, a faded-in one to the target;
// both end the fade. `testFadeIn` false leaves only the fade-out test (the impulse has no fade-in).
inline Result Step(float& value, float target, float switchFadeSpeed, float minFadeSpeed, float frameTime,
                   Compare compare, bool testFadeIn = true) {
    value = engine::Mathf::Lerp(value, target, switchFadeSpeed * frameTime);
    const float v = compare == Compare::Magnitude ? std::fabs(value) : value;
    const float g = compare == Compare::Magnitude ? std::fabs(target) : target;
    if (v >= g && v < minFadeSpeed) {
        value = 0.0f;
        return Result::FadedOut;
    }
    if (testFadeIn && v <= g && v >= g - minFadeSpeed) {
        value = target;
        return Result::FadedIn;
    }
    return Result::Fading;
}

} // namespace SwitchFade
