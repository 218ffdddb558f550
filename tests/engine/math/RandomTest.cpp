/*
 * Pins the generator's exact output for given seeds and checks its ranges and distributions over
 * many draws. The tests seed their own generator or reseed the shared Random stream, so the
 * statistical limits see the same numbers on every run. Draws advance the state, so adding or
 * reordering them changes the values that follow.
 */
#include "engine/math/Random.h"

#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

TEST(Random, TheStreamIsFixedForASeed) {
    // Recorded runs replay only if a seed always yields these numbers (xoshiro128** seeded by SplitMix64).
    RandomGenerator zero(0), answer(42);
    // Seed 0 matters because xoshiro started from an all-zero state would yield zeros forever;
    // SplitMix64 expands the seed into a usable one.
    const std::uint32_t expectedZero[] = {3737715805u, 2584255861u, 2876756834u, 3286328325u, 1553311962u};
    const std::uint32_t expectedAnswer[] = {1776835114u, 4165204688u, 17111135u, 2317295270u, 2792088233u};
    for (const auto e : expectedZero)
        EXPECT_EQ(zero.NextUInt(), e);
    for (const auto e : expectedAnswer)
        EXPECT_EQ(answer.NextUInt(), e);
}

TEST(Random, SharedStreamReseedsAndMatchesAnInstance) {
    Random::InitState(1234);
    std::vector<float> first;
    for (int i = 0; i < 20; ++i)
        first.push_back(Random::Range(-5.0f, 5.0f));
    Random::InitState(1234);
    RandomGenerator own(1234);
    for (int i = 0; i < 20; ++i) {
        // The shared stream and the instance draw once per pass and stay in step, so the floats
        // are compared exactly.
        EXPECT_EQ(Random::Range(-5.0f, 5.0f), first[i]);
        EXPECT_EQ(own.Range(-5.0f, 5.0f), first[i]);
    }
    Random::InitState(1235);
    int same = 0;
    for (int i = 0; i < 20; ++i)
        same += Random::Range(-5.0f, 5.0f) == first[i];
    EXPECT_LT(same, 3);
}

TEST(Random, FloatRangesIncludeBothEnds) {
    RandomGenerator g(7);
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 100000; ++i) {
        const float v = g.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        const float r = g.Range(2.0f, 3.0f);
        ASSERT_GE(r, 2.0f);
        ASSERT_LE(r, 3.0f);
        // Float bounds may come in either order.
        const float reversed = g.Range(3.0f, -1.0f);
        ASSERT_GE(reversed, -1.0f);
        ASSERT_LE(reversed, 3.0f);
    }
    EXPECT_LT(lo, 1e-3f);
    EXPECT_GT(hi, 1.0f - 1e-3f);
    EXPECT_EQ(g.Range(4.5f, 4.5f), 4.5f);
    EXPECT_EQ(g.Range(-1e30f, -1e30f), -1e30f);
}

TEST(Random, IntRangesExcludeTheTop) {
    RandomGenerator g(99);
    int counts[6] = {};
    for (int i = 0; i < 60000; ++i) {
        const int face = g.Range(1, 7);
        ASSERT_GE(face, 1);
        ASSERT_LT(face, 7);
        ++counts[face - 1];
    }
    // 60000 rolls over 6 faces expect 10000 each with a standard deviation near 91, so 500 is a
    // wide margin that still exposes a clear bias.
    for (const int c : counts)
        EXPECT_NEAR(c, 10000, 500);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(g.Range(3, 4), 3);
        const int n = g.Range(-10, -5);
        EXPECT_GE(n, -10);
        EXPECT_LT(n, -5);
        // This span is 2^32 - 1, which doesn't fit an int, so its width needs unsigned or wider
        // arithmetic.
        EXPECT_LT(g.Range(INT_MIN, INT_MAX), INT_MAX);
    }
    // With no integer in the range the first argument comes back; unlike the float overload, the
    // bounds aren't swapped.
    EXPECT_EQ(g.Range(5, 5), 5);
    EXPECT_EQ(g.Range(5, 2), 5);
}

TEST(Random, ShapesAreUniformWhereTheySayTheyAre) {
    RandomGenerator g(2024);
    const int n = 20000;
    Vector3 sphereMean(0), surfaceMean(0), forwardMean(0);
    float sphereRadius = 0, circleRadius = 0;
    for (int i = 0; i < n; ++i) {
        const Vector3 inside = g.insideUnitSphere();
        ASSERT_LE(glm::length(inside), 1.0f + 1e-6f);
        sphereMean += inside;
        sphereRadius += glm::length(inside);

        const Vector2 disc = g.insideUnitCircle();
        ASSERT_LE(glm::length(disc), 1.0f + 1e-6f);
        circleRadius += glm::length(disc);

        const Vector3 surface = g.onUnitSphere();
        ASSERT_NEAR(glm::length(surface), 1.0f, 1e-5f);
        surfaceMean += surface;

        const Quaternion q = g.rotation();
        ASSERT_NEAR(glm::length(q), 1.0f, 1e-5f);
        forwardMean += q * Vector3(0, 0, 1);
    }
    // Uniform in a ball the mean radius is 3/4, in a disc 2/3; every shape is centred.
    EXPECT_NEAR(sphereRadius / n, 0.75f, 0.01f);
    // A radius drawn uniformly would average 0.5, so these means expose points crowding the
    // centre.
    EXPECT_NEAR(circleRadius / n, 2.0f / 3.0f, 0.01f);
    EXPECT_LT(glm::length(sphereMean / float(n)), 0.02f);
    // The mean of 20000 random unit vectors is about 1 / sqrt(20000) = 0.007 long, well inside
    // 0.03.
    EXPECT_LT(glm::length(surfaceMean / float(n)), 0.03f);
    EXPECT_LT(glm::length(forwardMean / float(n)), 0.03f);
}

} // namespace
