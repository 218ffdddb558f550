/*
 * Checks curve and gradient evaluation against values worked out by hand. Curve tests mostly go
 * through ExpectSamples, which compares lists of time and value pairs; gradient tests compare
 * whole colours with NearColor. Together they pin the results between keys, on a key, outside the
 * key range, and with missing, unordered or coinciding keys.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "MathTestUtil.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"

using namespace engine;
using mathtest::NearColor;

namespace {

const float kInf = std::numeric_limits<float>::infinity();

struct Sample {
    float time, value;
};

void ExpectSamples(const AnimationCurve& curve, std::initializer_list<Sample> samples, const char* name) {
    for (const auto& s : samples)
        EXPECT_NEAR(curve.Evaluate(s.time), s.value, 1e-5f) << name << " at " << s.time;
}

TEST(AnimationCurve, EmptyAndSingleKey) {
    ExpectSamples(AnimationCurve{}, {{-1, 0}, {0, 0}, {5, 0}}, "empty");
    // A key is written as time, value, arriving tangent, leaving tangent. With a single key the
    // tangents of 1 have no effect and the value 5 holds on both sides.
    ExpectSamples(AnimationCurve{{2, 5, 1, 1}}, {{-1, 5}, {2, 5}, {10, 5}}, "single");
}

TEST(AnimationCurve, FactoriesAndClampingOutsideTheKeys) {
    ExpectSamples(AnimationCurve::Linear(0, 0, 1, 10),
                  {{-1, 0}, {0, 0}, {0.25f, 2.5f}, {0.5f, 5}, {0.9f, 9}, {1, 10}, {2, 10}}, "Linear");
    ExpectSamples(AnimationCurve::Linear(1, 2, 3, -2), {{0, 2}, {1.5f, 1}, {2, 0}, {3, -2}, {4, -2}}, "Linear down");
    // Flat tangents at both ends give the smoothstep shape 3s^2 - 2s^3.
    ExpectSamples(AnimationCurve::EaseInOut(0, 0, 1, 1),
                  {{-0.5f, 0}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}, {1, 1}, {3, 1}}, "EaseInOut");
    // Time 2.5 is a quarter of the span, where the ease is 0.15625, so the value is 10 + 10 *
    // 0.15625 = 11.5625.
    ExpectSamples(AnimationCurve::EaseInOut(2, 10, 4, 20), {{3, 15}, {2.5f, 11.5625f}}, "EaseInOut scaled");
    ExpectSamples(AnimationCurve::Constant(0, 1, 3), {{-1, 3}, {0.5f, 3}, {2, 3}}, "Constant");
    // A zero-length ramp is a step at that time.
    ExpectSamples(AnimationCurve::Linear(1, 0, 1, 4), {{0.5f, 0}, {1, 4}, {2, 4}}, "Linear zero span");
}

TEST(AnimationCurve, AuthoredTangentsShapeTheSegments) {
    // Hermite: h00 v0 + h10 m0 + h01 v1 + h11 m1 with the tangents scaled by the segment's length.
    ExpectSamples(AnimationCurve{{0, 0, 0, 2}, {1, 1, 0, 0}}, {{0.5f, 0.75f}, {0, 0}, {1, 1}}, "steep start");
    // Tangents are slopes per unit of time: over a segment of length 2 the slope 2 counts as 4, so
    // the middle is 0.125 * 4 + 0.5 * 1 = 1. Unscaled it would be 0.75.
    ExpectSamples(AnimationCurve{{0, 0, 0, 2}, {2, 1, 0, 0}}, {{1, 1.0f}}, "tangent per unit time");
    // h11 is -0.125 at the middle, so an arriving slope of -3 adds 0.375 to the plain 0.5.
    ExpectSamples(AnimationCurve{{0, 0, 0, 0}, {1, 1, -3, 0}}, {{0.5f, 0.875f}}, "arriving downhill");
    ExpectSamples(AnimationCurve{{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 0, 0, 0}},
                  {{0.5f, 0.5f}, {1, 1}, {1.25f, 0.84375f}, {1.5f, 0.5f}, {2, 0}}, "hill");
}

TEST(AnimationCurve, InfiniteTangentsStep) {
    // An infinite tangent holds the left key's value until the next key's time. The step stays
    // within its segment: the following one still blends from 1 to 3, giving 2 at 1.5.
    ExpectSamples(AnimationCurve{{0, 0, 0, kInf}, {1, 1, 0, 0}, {2, 3, 0, 0}},
                  {{0.5f, 0}, {0.999f, 0}, {1, 1}, {1.5f, 2}}, "out tangent");
    // The arriving side can ask for the step as well, and a negative infinity counts too.
    ExpectSamples(AnimationCurve{{0, 0, 0, 0}, {1, 1, -kInf, 0}}, {{0.5f, 0}, {1, 1}}, "in tangent");
}

TEST(AnimationCurve, OddContentStaysFinite) {
    // Keys out of order or at the same time must not read outside the keys or divide by zero.
    const AnimationCurve unordered{{1, 1, 0, 0}, {0, 5, 0, 0}, {0.5f, 2, 0, 0}};
    for (float t = -1; t <= 2; t += 0.125f)
        EXPECT_TRUE(std::isfinite(unordered.Evaluate(t)));
    // Two keys share time 1. The segment before it ends at the first one's value, giving 0.5
    // halfway, while at time 1 itself the later key's 2 wins.
    const AnimationCurve same{{0, 0, 0, 0}, {1, 1, 0, 0}, {1, 2, 0, 0}, {2, 3, 0, 0}};
    EXPECT_NEAR(same.Evaluate(1.0f), 2.0f, 1e-6f);
    EXPECT_NEAR(same.Evaluate(0.5f), 0.5f, 1e-6f);
    // A NaN time falls back to the first key's value.
    EXPECT_EQ(AnimationCurve::Linear(0, 7, 1, 8).Evaluate(std::numeric_limits<float>::quiet_NaN()), 7.0f);
}

// Keys list the value first and the time second, so alpha falls from 1 at time 0 to 0 at time 1.
Gradient RedToBlueFading() {
    Gradient g;
    g.colorKeys = {{Colors::red, 0.0f}, {Colors::blue, 1.0f}};
    g.alphaKeys = {{1.0f, 0.0f}, {0.0f, 1.0f}};
    return g;
}

struct ColorSample {
    float time;
    Color expected;
};

TEST(Gradient, BlendsBetweenKeysAndClamps) {
    const Gradient g = RedToBlueFading();
    const ColorSample samples[] = {{0, {1, 0, 0, 1}},
                                   {0.5f, {0.5f, 0, 0.5f, 0.5f}},
                                   {0.25f, {0.75f, 0, 0.25f, 0.75f}},
                                   {1, {0, 0, 1, 0}},
                                   {-3, {1, 0, 0, 1}},
                                   {7, {0, 0, 1, 0}}};
    for (const auto& s : samples)
        EXPECT_TRUE(NearColor(g.Evaluate(s.time), s.expected)) << "at " << s.time;

    Gradient inner;
    // The red key's alpha of 0 must not show: opacity comes from the alpha keys, and without those
    // it is 1.
    inner.colorKeys = {{Colors::green, 0.25f}, {Color(1, 0, 0, 0), 0.75f}, {Colors::white, 1.0f}};
    const ColorSample innerSamples[] = {
        {0, {0, 1, 0, 1}}, {0.25f, {0, 1, 0, 1}}, {0.5f, {0.5f, 0.5f, 0, 1}}, {0.875f, {1, 0.5f, 0.5f, 1}}};
    for (const auto& s : innerSamples)
        EXPECT_TRUE(NearColor(inner.Evaluate(s.time), s.expected)) << "at " << s.time;
}

TEST(Gradient, DefaultsWithoutKeysAndOrderDoesNotMatter) {
    EXPECT_TRUE(NearColor(Gradient{}.Evaluate(0.3f), Colors::white));
    Gradient onlyAlpha;
    onlyAlpha.alphaKeys = {{0.0f, 0.0f}, {1.0f, 1.0f}};
    EXPECT_TRUE(NearColor(onlyAlpha.Evaluate(0.25f), {1, 1, 1, 0.25f}));

    Gradient reversed;
    reversed.colorKeys = {{Colors::blue, 1.0f}, {Colors::red, 0.0f}};
    reversed.alphaKeys = {{0.0f, 1.0f}, {1.0f, 0.0f}};
    const Gradient ordered = RedToBlueFading();
    for (float t = 0; t <= 1.0f; t += 0.125f)
        EXPECT_TRUE(NearColor(reversed.Evaluate(t), ordered.Evaluate(t)));
}

TEST(Gradient, FixedModeHoldsEachKeyOverTheStretchUpToIt) {
    Gradient g;
    g.mode = GradientMode::Fixed;
    g.colorKeys = {{Colors::red, 0.25f}, {Colors::green, 0.5f}, {Colors::blue, 1.0f}};
    g.alphaKeys = {{0.2f, 0.5f}, {1.0f, 1.0f}};
    // A key's own time already belongs to the next stretch: red ends just before 0.25, where green
    // begins. Alpha switches by its own keys, from 0.2 to 1 at 0.5. From the last key on, its
    // value stays.
    const ColorSample samples[] = {{0, {1, 0, 0, 0.2f}},    {0.2f, {1, 0, 0, 0.2f}}, {0.25f, {0, 1, 0, 0.2f}},
                                   {0.3f, {0, 1, 0, 0.2f}}, {0.5f, {0, 0, 1, 1}},    {0.9f, {0, 0, 1, 1}},
                                   {1, {0, 0, 1, 1}},       {5, {0, 0, 1, 1}}};
    for (const auto& s : samples)
        EXPECT_TRUE(NearColor(g.Evaluate(s.time), s.expected)) << "at " << s.time;
}

} // namespace
