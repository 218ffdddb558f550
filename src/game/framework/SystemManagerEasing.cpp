// The easing curves of SystemManager: the classic Penner equations in single precision, kept exactly as the
// game's content was tuned against (constants included).
#include <cmath>

#include "game/framework/SystemManager.h"

namespace {
constexpr float kPi = Mathf::PI;
// Overshoot 1.70158, written as (overshoot + 1, overshoot); in-out uses 1.70158 x 1.525.
constexpr float kBackA = 2.70158f;
constexpr float kBackB = 1.70158f;
// 1.70158 x 1.525 is about 2.5949, and one more gives kBackInOutA. In both pairs A - B must stay
// 1, because that is what makes the back curves land on their end value.
constexpr float kBackInOutA = 3.5949094f;
constexpr float kBackInOutB = 2.5949094f;
constexpr float kElasticPeriod = 0.3f;
// A quarter of the period (0.3 / 4). It puts the sine at -1 when t = 0, which cancels the full
// range in EaseOutElastic and lets the curve begin at the start value.
constexpr float kElasticShift = 0.075f;

float Pow2(float exponent) { return std::pow(2.0f, exponent); }

// Bounce-out B(a, b, x).
float Bounce(float a, float b, float x) {
    // Four arcs of one parabola. 7.5625 is 2.75 squared, so the first arc reaches b exactly at x =
    // 1 / 2.75. The later arcs shift x to their own centre and add the height of their lowest
    // point, so that neighbouring arcs meet at b. For x = 0.5 the second arc applies: x becomes
    // -0.04545 and the factor is 0.015625 + 0.75 = 0.765625.
    const float d = b - a;
    if (x < 1.0f / 2.75f) return d * (7.5625f * x * x) + a;
    if (x < 2.0f / 2.75f) {
        x -= 1.5f / 2.75f;
        return d * (7.5625f * x * x + 0.75f) + a;
    }
    // This one threshold is compared in double precision, as the content was tuned with.
    if (static_cast<double>(x) < 2.5 / 2.75) {
        x -= 2.25f / 2.75f;
        return d * (7.5625f * x * x + 0.9375f) + a;
    }
    x -= 2.625f / 2.75f;
    return d * (7.5625f * x * x + 0.984375f) + a;
}
} // namespace

// In all these curves s is the start, e the end and t the progress. Most do not clamp t, so a
// value outside 0..1 extrapolates. From 0 to 10, t = 0.5 gives 2.5.
float SystemManager::EaseInQuad(float s, float e, float t) { return (e - s) * t * t + s; }

// The mirror of the ease-in: from 0 to 10, t = 0.5 gives -10 * 0.5 * -1.5 = 7.5.
float SystemManager::EaseOutQuad(float s, float e, float t) { return -(e - s) * t * (t - 2.0f) + s; }

float SystemManager::EaseInOutQuad(float s, float e, float t) {
    const float d = e - s;
    const float u = t * 2.0f;
    if (u < 1.0f) return d * 0.5f * u * u + s;
    // The second half shifts by 1 here, where the higher powers shift by 2. At w = 0 the formula
    // gives d / 2, joining the first half; from 0 to 10, t = 0.75 gives w = 0.5 and 8.75.
    const float w = u - 1.0f;
    return -d * 0.5f * (w * (w - 2.0f) - 1.0f) + s;
}

float SystemManager::EaseInCubic(float s, float e, float t) { return (e - s) * t * t * t + s; }

float SystemManager::EaseOutCubic(float s, float e, float t) {
    // w runs from -1 to 0, so its cube rises from -1 to 0 and the added 1 moves that to 0..1; t =
    // 0.5 gives 0.875 of the range.
    const float w = t - 1.0f;
    return (e - s) * (w * w * w + 1.0f) + s;
}

float SystemManager::EaseInOutCubic(float s, float e, float t) {
    const float d = e - s;
    const float u = t * 2.0f;
    if (u < 1.0f) return d * 0.5f * u * u * u + s;
    // w runs from -1 to 0 over the second half. At w = -1 the bracket is 1, which gives d / 2 and
    // meets the first half.
    const float w = u - 2.0f;
    return d * 0.5f * (w * w * w + 2.0f) + s;
}

float SystemManager::EaseInQuart(float s, float e, float t) { return (e - s) * t * t * t * t + s; }

float SystemManager::EaseOutQuart(float s, float e, float t) {
    const float w = t - 1.0f;
    // An even power loses the sign of w, so the bracket runs from 0 to -1 and the range is negated
    // to compensate. The cubic and quintic forms keep the sign and need no negation.
    return -(e - s) * (w * w * w * w - 1.0f) + s;
}

float SystemManager::EaseInOutQuart(float s, float e, float t) {
    const float d = e - s;
    const float u = t * 2.0f;
    if (u < 1.0f) return d * 0.5f * u * u * u * u + s;
    const float w = u - 2.0f;
    // Negated for the same even power: at w = -1 the bracket is 1 - 2 = -1, giving d / 2 at the
    // join.
    return -d * 0.5f * (w * w * w * w - 2.0f) + s;
}

float SystemManager::EaseInQuint(float s, float e, float t) { return (e - s) * t * t * t * t * t + s; }

float SystemManager::EaseOutQuint(float s, float e, float t) {
    const float w = t - 1.0f;
    // At t = 0.5 the fifth power is -1/32, so 0.96875 of the range is already covered.
    return (e - s) * (w * w * w * w * w + 1.0f) + s;
}

float SystemManager::EaseInOutQuint(float s, float e, float t) {
    const float d = e - s;
    const float u = t * 2.0f;
    if (u < 1.0f) return d * 0.5f * u * u * u * u * u + s;
    const float w = u - 2.0f;
    return d * 0.5f * (w * w * w * w * w + 2.0f) + s;
}

float SystemManager::EaseInSine(float s, float e, float t) {
    const float d = e - s;
    // The cosine falls from 1 to 0 over a quarter turn, so the subtracted part shrinks from the
    // whole range to nothing.
    return d - d * std::cos(t * (kPi * 0.5f)) + s;
}

float SystemManager::EaseOutSine(float s, float e, float t) { return (e - s) * std::sin(t * (kPi * 0.5f)) + s; }

float SystemManager::EaseInOutSine(float s, float e, float t) {
    // Half a turn takes the cosine from 1 to -1; the bracket goes from 0 to -2, and the factor
    // -0.5 turns that into 0..1.
    return -(e - s) * 0.5f * (std::cos(kPi * t) - 1.0f) + s;
}

// The power is 1/1024 at t = 0, not 0, so the curve starts that fraction of the range away from s;
// it ends on e.
float SystemManager::EaseInExpo(float s, float e, float t) { return (e - s) * Pow2(10.0f * (t - 1.0f)) + s; }

// The reverse case: it starts on s and stops 1/1024 of the range short of e, so from 0 to 1024 the
// last value is 1023.
float SystemManager::EaseOutExpo(float s, float e, float t) { return (e - s) * (1.0f - Pow2(-10.0f * t)) + s; }

float SystemManager::EaseInOutExpo(float s, float e, float t) {
    const float d = e - s;
    // u runs from -1 to 1 and is 0 at the join, where both branches give d / 2. At the two ends
    // the curve is d / 2048 off s and e.
    const float u = t * 2.0f - 1.0f;
    if (t * 2.0f < 1.0f) return d * 0.5f * Pow2(10.0f * u) + s;
    return d * 0.5f * (2.0f - Pow2(-10.0f * u)) + s;
}

// t must stay within -1..1, or the root is taken of a negative number and the result is NaN. At t
// = 0.6 the root is 0.8, so 0.2 of the range is covered.
float SystemManager::EaseInCirc(float s, float e, float t) { return -(e - s) * (std::sqrt(1.0f - t * t) - 1.0f) + s; }

float SystemManager::EaseOutCirc(float s, float e, float t) {
    const float w = t - 1.0f;
    return (e - s) * std::sqrt(1.0f - w * w) + s;
}

float SystemManager::EaseInOutCirc(float s, float e, float t) {
    const float d = e - s;
    const float u = t * 2.0f;
    if (u < 1.0f) return -d * 0.5f * (std::sqrt(1.0f - u * u) - 1.0f) + s;
    const float w = u - 2.0f;
    // At the join w is -1 and the root is 0, which leaves d / 2, the same value the first half
    // reaches at u = 1.
    return d * 0.5f * (std::sqrt(1.0f - w * w) + 1.0f) + s;
}

float SystemManager::EaseInBounce(float s, float e, float t) {
    const float d = e - s;
    // Bounce-out run backwards in time and flipped in value. It works on 0..d and adds s last, so
    // the flip is about the range and not about the absolute values.
    return d - Bounce(0.0f, d, 1.0f - t) + s;
}

float SystemManager::EaseOutBounce(float s, float e, float t) { return Bounce(s, e, t); }

float SystemManager::EaseInOutBounce(float s, float e, float t) {
    const float d = e - s;
    // The first half is a bounce-in at half size and the second a bounce-out at half size raised
    // by d / 2; both give d / 2 at t = 0.5.
    if (t < 0.5f) return (d - Bounce(0.0f, d, 1.0f - t * 2.0f)) * 0.5f + s;
    return Bounce(0.0f, d, t * 2.0f - 1.0f) * 0.5f + d * 0.5f + s;
}

// The bracket is negative until t is about 0.63, so the curve first backs away from the start:
// from 0 to 100, t = 0.5 gives about -8.8.
float SystemManager::EaseInBack(float s, float e, float t) { return (e - s) * t * t * (kBackA * t - kBackB) + s; }

float SystemManager::EaseOutBack(float s, float e, float t) {
    const float w = t - 1.0f;
    // Here the excess lies past the end: from 0 to 100, t = 0.5 gives about 108.8 before the curve
    // settles on 100.
    return (e - s) * (w * w * (kBackA * w + kBackB) + 1.0f) + s;
}

float SystemManager::EaseInOutBack(float s, float e, float t) {
    const float d = e - s;
    const float u = t * 2.0f;
    if (u < 1.0f) return d * 0.5f * (u * u * (kBackInOutA * u - kBackInOutB)) + s;
    const float w = u - 2.0f;
    return d * 0.5f * (w * w * (kBackInOutA * w + kBackInOutB) + 2.0f) + s;
}

float SystemManager::EaseInElastic(float s, float e, float t) {
    // The formula alone would give s - d / 2048 at t = 0, so the ends are returned directly.
    if (t == 0.0f) return s;
    if (t == 1.0f) return e;
    const float d = e - s;
    const float w = t - 1.0f;
    return s + d * Pow2(10.0f * w) * std::sin((w - kElasticShift) * (-2.0f * kPi) / kElasticPeriod);
}

float SystemManager::EaseOutElastic(float s, float e, float t) {
    if (t == 0.0f) return s;
    // Without this the curve would finish d / 2048 past e, since the decaying swing is not yet
    // zero at t = 1.
    if (t == 1.0f) return e;
    const float d = e - s;
    // The swing shrinks around e, not around s. It first crosses e at t = 0.075 and is about 35%
    // of the range beyond it at t = 0.15.
    return d + d * Pow2(-10.0f * t) * std::sin((t - kElasticShift) * (2.0f * kPi) / kElasticPeriod) + s;
}

float SystemManager::EaseInOutElastic(float s, float e, float t) {
    if (t == 0.0f) return s;
    if (t * 2.0f == 2.0f) return e;
    const float d = e - s;
    // At u = 0 the shifted sine gives d / 2 in both branches, so the growing and the decaying
    // swing join there.
    const float u = t * 2.0f - 1.0f;
    if (t * 2.0f < 1.0f)
        return s + 0.5f * d * Pow2(10.0f * u) * std::sin((u - kElasticShift) * (-2.0f * kPi) / kElasticPeriod);
    return d + 0.5f * d * Pow2(-10.0f * u) * std::sin((u - kElasticShift) * (2.0f * kPi) / kElasticPeriod) + s;
}

// Unlike the other curves this gives an offset around zero: s is not added, and both ends return
// 0. The swing decays from e - s; with a range of 1, t = 0.075 gives about 0.59.
float SystemManager::Punch(float s, float e, float t) {
    if (t == 0.0f || t == 1.0f) return 0.0f;
    return (e - s) * Pow2(-10.0f * t) * std::sin(t * (2.0f * kPi) / kElasticPeriod);
}

float SystemManager::Linear(float s, float e, float t) { return s + (e - s) * Mathf::Clamp01(t); }

float SystemManager::Spring(float s, float e, float t) {
    // The clamp is needed by the fractional power below: for t above 1 the base 1 - c would be
    // negative and std::pow would return NaN.
    const float c = Mathf::Clamp01(t);
    const float d = e - s;
    return d * (1.0f + 1.2f * (1.0f - c)) *
               (c + std::pow(1.0f - c, 2.2f) * std::sin(kPi * c * (0.2f + 2.5f * c * c * c))) +
           s;
}

float SystemManager::CircularLinear(float start, float end, float value) {
    // The result is not wrapped back into 0..360: 350 to 10 gives 350 + 20 * value and ends at
    // 370, and 10 to 350 ends at -10. A difference of exactly 180 takes the plain line at the
    // bottom.
    if (end - start < -180.0f) return start + (360.0f - start + end) * value;
    if (end - start > 180.0f) return start - (360.0f - end + start) * value;
    return start + (end - start) * value;
}

float SystemManager::EaseMethod(EEASE_TYPE type, float s, float e, float t) {
    using K = EEASE_TYPE;
    // A new kind needs its own case here. CircularLinear has no kind and is reached by direct
    // call.
    switch (type) {
        case K::EASE_IN_QUAD:
            return EaseInQuad(s, e, t);
        case K::EASE_OUT_QUAD:
            return EaseOutQuad(s, e, t);
        case K::EASE_INOUT_QUAD:
            return EaseInOutQuad(s, e, t);
        case K::EASE_IN_CUBIC:
            return EaseInCubic(s, e, t);
        case K::EASE_OUT_CUBIC:
            return EaseOutCubic(s, e, t);
        case K::EASE_INOUT_CUBIC:
            return EaseInOutCubic(s, e, t);
        case K::EASE_IN_QUART:
            return EaseInQuart(s, e, t);
        case K::EASE_OUT_QUART:
            return EaseOutQuart(s, e, t);
        case K::EASE_INOUT_QUART:
            return EaseInOutQuart(s, e, t);
        case K::EASE_IN_QUINT:
            return EaseInQuint(s, e, t);
        case K::EASE_OUT_QUINT:
            return EaseOutQuint(s, e, t);
        case K::EASE_INOUT_QUINT:
            return EaseInOutQuint(s, e, t);
        case K::EASE_IN_SINE:
            return EaseInSine(s, e, t);
        case K::EASE_OUT_SINE:
            return EaseOutSine(s, e, t);
        case K::EASE_INOUT_SINE:
            return EaseInOutSine(s, e, t);
        case K::EASE_IN_EXPO:
            return EaseInExpo(s, e, t);
        case K::EASE_OUT_EXPO:
            return EaseOutExpo(s, e, t);
        case K::EASE_INOUT_EXPO:
            return EaseInOutExpo(s, e, t);
        case K::EASE_IN_CIRC:
            return EaseInCirc(s, e, t);
        case K::EASE_OUT_CIRC:
            return EaseOutCirc(s, e, t);
        case K::EASE_INOUT_CIRC:
            return EaseInOutCirc(s, e, t);
        case K::EASE_IN_BOUNCE:
            return EaseInBounce(s, e, t);
        case K::EASE_OUT_BOUNCE:
            return EaseOutBounce(s, e, t);
        case K::EASE_INOUT_BOUNCE:
            return EaseInOutBounce(s, e, t);
        case K::EASE_IN_BACK:
            return EaseInBack(s, e, t);
        case K::EASE_OUT_BACK:
            return EaseOutBack(s, e, t);
        case K::EASE_INOUT_BACK:
            return EaseInOutBack(s, e, t);
        case K::EASE_IN_ELASTIC:
            return EaseInElastic(s, e, t);
        case K::EASE_OUT_ELASTIC:
            return EaseOutElastic(s, e, t);
        case K::EASE_INOUT_ELASTIC:
            return EaseInOutElastic(s, e, t);
        case K::PUNCH:
            return Punch(s, e, t);
        case K::LINEAR:
            return Linear(s, e, t);
        case K::SPRING:
            return Spring(s, e, t);
    }
    // The fallback is 0 and not s, so an unknown number makes the eased value drop to zero
    // whatever the range.
    return 0.0f;
}
