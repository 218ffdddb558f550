#pragma once
// The tween library's named eases: standard in/out/in-out curves mapping progress 0..1 to eased progress.
// Content stores an ease as its number, so the values below are fixed.
#include <cstdint>

namespace engine {

enum class Ease : uint8_t {
    Linear = 0,
    InSine = 1,
    OutSine = 2,
    InOutSine = 3,
    InQuad = 4,
    OutQuad = 5,
    InOutQuad = 6,
    InCubic = 7,
    OutCubic = 8,
    InOutCubic = 9,
    InQuart = 10,
    OutQuart = 11,
    InOutQuart = 12,
    InQuint = 13,
    OutQuint = 14,
    InOutQuint = 15,
    InExpo = 16,
    OutExpo = 17,
    InOutExpo = 18,
    InCirc = 19,
    OutCirc = 20,
    InOutCirc = 21,
    InBack = 22,
    OutBack = 23,
    InOutBack = 24,
    InElastic = 25,
    OutElastic = 26,
    InOutElastic = 27,
    InBounce = 28,
    OutBounce = 29,
    InOutBounce = 30,
};

// The tween manager's ease when a tween sets none.
inline constexpr Ease kDefaultEase = Ease::OutExpo;

// Eased progress for `t` in [0, 1] (clamped): 0 at 0 and 1 at 1 for every ease; back and elastic overshoot between.
float EaseValue(Ease ease, float t);

// A damped oscillation for punches: 0 at both ends, first swing towards +1, `vibrato` swings over the span;
// `elasticity` (0..1) scales the swings back past the rest value.
float PunchValue(float t, int vibrato, float elasticity);

} // namespace engine
