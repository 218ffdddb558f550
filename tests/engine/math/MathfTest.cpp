/*
 * Checks scalar helpers with tables of inputs and expected results, and SmoothDamp and PerlinNoise
 * also with runs over many frames and a sweep over the plane. Case3 rows serve functions of two or
 * three arguments alike. SmoothDamp keeps its velocity in a variable owned by the caller, which
 * has to be handed back from frame to frame for the motion to continue.
 */
#include "engine/math/Mathf.h"

#include <algorithm>
#include <gtest/gtest.h>

using engine::Mathf;

namespace {

// For two-argument functions t is unused and the tables put 0 there; elsewhere it is the factor or
// the largest step.
struct Case3 {
    float a, b, t, expected;
};

TEST(Mathf, Interpolation) {
    const Case3 lerp[] = {{0, 10, 0.25f, 2.5f}, {0, 10, -1, 0}, {0, 10, 2, 10}, {10, 0, 0.5f, 5}, {-2, 2, 1, 2}};
    for (const auto& c : lerp)
        EXPECT_FLOAT_EQ(Mathf::Lerp(c.a, c.b, c.t), c.expected) << c.a << " " << c.b << " " << c.t;
    const Case3 unclamped[] = {{0, 10, 2, 20}, {0, 10, -0.5f, -5}, {4, 8, 0.5f, 6}};
    for (const auto& c : unclamped)
        EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(c.a, c.b, c.t), c.expected);
    // The direction counts: from 10 to 0, the value 7.5 is (7.5 - 10) / (0 - 10) = 0.25. Equal
    // ends give 0 instead of dividing 0 by 0.
    const Case3 inverse[] = {{0, 10, 2.5f, 0.25f}, {0, 10, -5, 0}, {0, 10, 15, 1}, {10, 0, 7.5f, 0.25f}, {3, 3, 3, 0}};
    for (const auto& c : inverse)
        EXPECT_FLOAT_EQ(Mathf::InverseLerp(c.a, c.b, c.t), c.expected);
    const Case3 smooth[] = {{0, 1, 0, 0},   {0, 1, 1, 1}, {0, 1, 0.5f, 0.5f}, {0, 1, 0.25f, 0.15625f},
                            {0, 10, 2, 10}, {2, 4, -1, 2}};
    for (const auto& c : smooth)
        EXPECT_FLOAT_EQ(Mathf::SmoothStep(c.a, c.b, c.t), c.expected);
    EXPECT_FLOAT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::Clamp(-5.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp(7, 1, 4), 4);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
}

TEST(Mathf, Approximately) {
    // The tolerance grows with the operands: a gap of 0.0005 passes near 1000, while 0.00001 fails
    // at 1 and 0.000001 fails at 0.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(Mathf::Approximately(1000.0f, 1000.0005f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-6f));
    EXPECT_FALSE(Mathf::Approximately(1000.0f, 1000.01f));
}

TEST(Mathf, Angles) {
    // Differences fold into (-180, 180]: 10 to 350 is 340, folded to -20. A half turn comes out as
    // +180 in either direction.
    const Case3 delta[] = {{10, 30, 0, 20},  {10, 350, 0, -20}, {350, 10, 0, 20}, {0, 1080, 0, 0},
                           {0, 180, 0, 180}, {0, -180, 0, 180}, {-720, 90, 0, 90}};
    for (const auto& c : delta)
        EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.a, c.b), c.expected) << c.a << " to " << c.b;
    // The short difference is added to the start and the sum isn't wrapped: 350 + 0.5 * 20 = 360,
    // and halfway from 0 to 270 is -45, not 315.
    const Case3 lerpAngle[] = {
        {350, 10, 0.5f, 360}, {10, 350, 0.5f, 0}, {0, 90, 0.5f, 45}, {0, 270, 0.5f, -45}, {0, 90, 2, 90}};
    for (const auto& c : lerpAngle)
        EXPECT_FLOAT_EQ(Mathf::LerpAngle(c.a, c.b, c.t), c.expected);
    // MoveTowardsAngle goes the short way and lands exactly on the target.
    const Case3 towards[] = {
        {350, 10, 5, 355}, {350, 10, 30, 10}, {0, 90, 10, 10}, {0, 270, 10, -10}, {10, 370, 1, 370}};
    // Once within reach the target is returned as written, so 350 towards 10 by 30 gives 10 rather
    // than 370.
    for (const auto& c : towards)
        EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(c.a, c.b, c.t), c.expected);
}

TEST(Mathf, MoveTowardsRepeatPingPongSign) {
    const Case3 towards[] = {{0, 10, 3, 3}, {0, 10, 20, 10}, {10, 0, 3, 7}, {5, 5, 1, 5}, {0, 10, -1, -1}};
    for (const auto& c : towards)
        EXPECT_FLOAT_EQ(Mathf::MoveTowards(c.a, c.b, c.t), c.expected);
    // Results lie in [0, length), for negative input too: with length 3, -1 wraps to 2 and 3
    // itself to 0.
    const Case3 repeat[] = {{7.5f, 3, 0, 1.5f}, {-1, 3, 0, 2}, {3, 3, 0, 0}, {0, 3, 0, 0}, {-3.5f, 1, 0, 0.5f}};
    for (const auto& c : repeat)
        EXPECT_FLOAT_EQ(Mathf::Repeat(c.a, c.b), c.expected) << c.a;
    // The value repeats over twice the length and its second half is folded back: with length 2, 3
    // becomes 4 - 3 = 1, and -1 first wraps to 3.
    const Case3 pingPong[] = {{0, 2, 0, 0}, {1, 2, 0, 1}, {3, 2, 0, 1}, {4, 2, 0, 0}, {5, 2, 0, 1}, {-1, 2, 0, 1}};
    for (const auto& c : pingPong)
        EXPECT_FLOAT_EQ(Mathf::PingPong(c.a, c.b), c.expected) << c.a;
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
}

TEST(Mathf, Rounding) {
    struct R {
        float in;
        int round, floor, ceil;
    };
    // Halves go to the even neighbour: 0.5 to 0, 1.5 and 2.5 to 2. The last row is the float just
    // below 0.5; adding 0.5 to it in float gives 1, so rounding by floor(x + 0.5) would fail here.
    const R cases[] = {{0.5f, 0, 0, 1},     {1.5f, 2, 1, 2},     {2.5f, 2, 2, 3},     {-0.5f, 0, -1, 0},
                       {-1.5f, -2, -2, -1}, {-2.5f, -2, -3, -2}, {2.4f, 2, 2, 3},     {2.6f, 3, 2, 3},
                       {-2.6f, -3, -3, -2}, {3.0f, 3, 3, 3},     {-3.0f, -3, -3, -3}, {0.49999997f, 0, 0, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.round) << c.in;
        EXPECT_EQ(Mathf::FloorToInt(c.in), c.floor) << c.in;
        EXPECT_EQ(Mathf::CeilToInt(c.in), c.ceil) << c.in;
    }
}

TEST(Mathf, SmoothDampFirstStepMatchesTheSpring) {
    float velocity = 0.0f;
    const float out = Mathf::SmoothDamp(0.0f, 10.0f, velocity, 1.0f, Mathf::Infinity, 0.1f);
    // omega = 2, x = 0.2, decay = 1 / (1 + x + 0.48x^2 + 0.235x^3).
    const float decay = 1.0f / 1.22108f;
    // The offset from the target is -10 and the step term is (0 + 2 * -10) * 0.1 = -2, so the
    // value is 10 - 12 * decay, about 0.173. The velocity becomes (0 - 2 * -2) * decay, about
    // 3.28.
    EXPECT_NEAR(out, 10.0f - 12.0f * decay, 1e-4f);
    EXPECT_NEAR(velocity, 4.0f * decay, 1e-4f);
}

TEST(Mathf, SmoothDampArrivesWithoutOvershoot) {
    for (const float target : {10.0f, -10.0f}) {
        float value = 0.0f, velocity = 0.0f;
        for (int frame = 0; frame < 600; ++frame) {
            value = Mathf::SmoothDamp(value, target, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
            // Starting from 0, the magnitude bounds the approach to 10 and to -10 alike, with no
            // allowance for rounding.
            ASSERT_LE(std::fabs(value), 10.0f) << "overshot on frame " << frame;
        }
        EXPECT_NEAR(value, target, 1e-3f);
        EXPECT_NEAR(velocity, 0.0f, 1e-2f);
    }
}

TEST(Mathf, SmoothDampRespectsMaxSpeedAndPause) {
    float value = 0.0f, velocity = 0.0f;
    float previous = value;
    for (int frame = 0; frame < 60; ++frame) {
        value = Mathf::SmoothDamp(value, 100.0f, velocity, 0.1f, 5.0f, 1.0f / 60.0f);
        // The cap is a speed, so one frame may cover 5 / 60 = 0.083; the sixty frames make one
        // second, which keeps the total near or under 5.
        EXPECT_LE(value - previous, 5.0f / 60.0f + 1e-4f);
        previous = value;
    }
    EXPECT_LT(value, 5.0f + 1e-3f);

    // A paused frame (deltaTime 0) on the target leaves everything as it was and never yields NaN.
    float still = 0.0f;
    EXPECT_EQ(Mathf::SmoothDamp(3.0f, 3.0f, still, 0.2f, Mathf::Infinity, 0.0f), 3.0f);
    EXPECT_EQ(still, 0.0f);
    float moving = 2.0f;
    EXPECT_EQ(Mathf::SmoothDamp(1.0f, 3.0f, moving, 0.2f, Mathf::Infinity, 0.0f), 1.0f);
    EXPECT_FALSE(std::isnan(moving));
}

TEST(Mathf, PerlinNoiseMatchesTheReferenceNoise) {
    // Values of the published three-dimensional improved noise at z = 0, remapped to [0, 1].
    struct P {
        float x, y, expected;
    };
    // Gradient noise is 0 at whole coordinates, which the remap turns into 0.5, as in the last two
    // rows.
    const P cases[] = {{0.5f, 0.5f, 0.375f},          {1.3f, 2.7f, 0.5777683f}, {-3.2f, 4.9f, 0.4362665f},
                       {100.25f, -7.75f, 0.6080422f}, {0.1f, 0.9f, 0.496148f},  {12.5f, 3.25f, 0.4310303f},
                       {-0.5f, -0.5f, 0.1875f},       {0.0f, 0.0f, 0.5f},       {7.0f, -3.0f, 0.5f}};
    for (const auto& c : cases)
        EXPECT_NEAR(Mathf::PerlinNoise(c.x, c.y), c.expected, 2e-5f) << c.x << ", " << c.y;
}

TEST(Mathf, PerlinNoiseIsBoundedSmoothAndPeriodic) {
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 200; ++i) {
        for (int j = 0; j < 200; ++j) {
            const float x = i * 0.173f - 17.0f, y = j * 0.219f - 20.0f;
            const float n = Mathf::PerlinNoise(x, y);
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            lo = std::min(lo, n);
            hi = std::max(hi, n);
            ASSERT_NEAR(Mathf::PerlinNoise(x + 0.001f, y), n, 0.01f);
            // The pattern repeats every 256 units; the tolerance allows for the precision a float
            // loses when 256 is added.
            ASSERT_NEAR(Mathf::PerlinNoise(x + 256.0f, y), n, 1e-4f);
        }
    }
    // A constant would pass the bounds above, so the sweep must also reach low and high values.
    EXPECT_LT(lo, 0.2f);
    EXPECT_GT(hi, 0.8f);
    // Floats this large are whole numbers, hence 0.5; converting them directly to int would be
    // undefined.
    EXPECT_FLOAT_EQ(Mathf::PerlinNoise(1e12f, -1e12f), 0.5f); // lattice points far beyond the int range
}

} // namespace
