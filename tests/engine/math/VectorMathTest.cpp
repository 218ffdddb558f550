/*
 * Checks the engine's free functions for 3D and 2D vectors, quaternions and colours against known
 * values. The tests share no state beyond one constant, so they can run in any order. Tables of
 * cases cover ordinary, clamped and degenerate inputs, while the stepping functions run in loops
 * that feed each result into the next call. Near, NearColor and SameRotation compare the computed
 * results, and EXPECT_EQ appears where a result has to match exactly.
 */
#include "engine/math/VectorMath.h"

#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "engine/math/ColorMath.h"
#include "engine/math/Mathf.h"

using namespace engine;
using mathtest::Near;
using mathtest::NearColor;
using mathtest::SameRotation;

namespace {

// Length of (1, 0, 1); dividing by it gives the unit diagonal, about (0.7071, 0, 0.7071).
const float kRoot2 = 1.41421356f;

TEST(VectorMath, MoveTowardsLerpDistance) {
    struct C {
        Vector3 from, to;
        float delta;
        Vector3 expected;
    };
    // The delta is a distance, not a fraction: (0, 3, 4) is 5 long, so a step of 2.5 covers half
    // of it. A step longer than the gap stops at the target, and a negative one moves away from
    // it.
    const C cases[] = {
        {Vec3::zero, {10, 0, 0}, 3, {3, 0, 0}},   {Vec3::zero, {10, 0, 0}, 20, {10, 0, 0}},
        {{1, 1, 1}, {1, 1, 1}, 5, {1, 1, 1}},     {Vec3::zero, {0, 3, 4}, 2.5f, {0, 1.5f, 2}},
        {Vec3::zero, {10, 0, 0}, -1, {-1, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Near(MoveTowards(c.from, c.to, c.delta), c.expected));
    // Arrival is exact, so equality checks on the caller's side terminate.
    const Vector3 target(0.1f, 0.2f, 0.3f);
    Vector3 p = Vec3::zero;
    // The target is about 0.374 away, so steps of 0.05 arrive on the eighth; the limit of 100
    // keeps a failure from looping forever.
    for (int i = 0; i < 100 && p != target; ++i)
        p = MoveTowards(p, target, 0.05f);
    EXPECT_EQ(p, target);

    EXPECT_TRUE(Near(Lerp(Vec3::zero, Vector3(10, 20, 30), 0.5f), {5, 10, 15}));
    // Lerp clamps t to 0..1, so 2 gives the end point and -1 the start; LerpUnclamped carries on
    // past the end to (20, 40, 60).
    EXPECT_TRUE(Near(Lerp(Vec3::zero, Vector3(10, 20, 30), 2.0f), {10, 20, 30}));
    EXPECT_TRUE(Near(Lerp(Vec3::zero, Vector3(10, 20, 30), -1.0f), Vec3::zero));
    EXPECT_TRUE(Near(LerpUnclamped(Vec3::zero, Vector3(10, 20, 30), 2.0f), {20, 40, 60}));
    EXPECT_FLOAT_EQ(Distance(Vector3(1, 2, 3), Vector3(4, 6, 3)), 5.0f);
}

TEST(VectorMath, SlerpTurnsDirectionAndBlendsLength) {
    struct C {
        Vector3 a, b;
        float t;
        Vector3 expected;
    };
    // Direction and length blend separately: lengths 2 and 4 meet at 3 halfway, along the unit
    // diagonal. A zero vector has no direction, so only the length of the other one is scaled. Up
    // to down cannot turn about up, which is parallel to both, and is expected to pass through
    // forward.
    const C cases[] = {
        {Vec3::right, Vec3::forward, 0.5f, Vector3(1, 0, 1) / kRoot2},
        {Vector3(2, 0, 0), Vector3(0, 0, 4), 0.5f, Vector3(3, 0, 3) / kRoot2},
        {Vec3::right, Vec3::forward, 2.0f, Vec3::forward},
        {Vec3::right, Vec3::forward, -1.0f, Vec3::right},
        {Vec3::right, Vector3(3, 0, 0), 0.5f, {2, 0, 0}},
        {Vec3::zero, Vector3(0, 2, 0), 0.5f, {0, 1, 0}},
        // Opposite directions turn about up.
        {Vec3::forward, Vec3::back, 0.5f, Vec3::right},
        {Vec3::up, Vec3::down, 0.5f, Vec3::forward},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Near(Slerp(c.a, c.b, c.t), c.expected))
            << mathtest::Str(c.a) << " to " << mathtest::Str(c.b) << " at " << c.t;
    }
}

TEST(VectorMath, Angles) {
    struct C {
        Vector3 from, to;
        float angle;
    };
    // Angles are in degrees, and a zero vector counts as angle 0. The last pair is almost parallel
    // (about 0.001 degrees apart), where rounding can push a cosine above 1 and make an arc cosine
    // return NaN.
    const C cases[] = {{Vec3::right, Vec3::up, 90},    {Vec3::right, Vector3(5, 0, 0), 0},
                       {Vec3::right, Vec3::left, 180}, {Vec3::right, Vector3(1, 1, 0), 45},
                       {Vec3::zero, Vec3::up, 0},      {Vector3(1, 2, 3), Vector3(1, 2, 3.0001f), 0}};
    for (const auto& c : cases)
        EXPECT_NEAR(Angle(c.from, c.to), c.angle, 1e-2f);

    // Forward to right is positive about up; swapping the two vectors or reversing the axis flips
    // the sign.
    EXPECT_NEAR(SignedAngle(Vec3::forward, Vec3::right, Vec3::up), 90.0f, 1e-3f);
    EXPECT_NEAR(SignedAngle(Vec3::right, Vec3::forward, Vec3::up), -90.0f, 1e-3f);
    EXPECT_NEAR(SignedAngle(Vec3::forward, Vec3::right, Vec3::down), -90.0f, 1e-3f);
    // The sign agrees with AngleAxis: turning `from` by the signed angle about the axis gives `to`.
    const Vector3 from(1, 0, 2), to(-3, 0, 1);
    const float signedAngle = SignedAngle(from, to, Vec3::up);
    // A rotation keeps length, and these vectors are root 5 and root 10 long, so both are
    // normalised first. Both lie in the plane across up, without which no turn about up could map
    // one onto the other.
    EXPECT_TRUE(Near(AngleAxis(signedAngle, Vec3::up) * glm::normalize(from), glm::normalize(to)));

    EXPECT_NEAR(Angle(Vector2(1, 0), Vector2(0, 3)), 90.0f, 1e-3f);
    EXPECT_NEAR(SignedAngle(Vector2(1, 0), Vector2(0, 1)), 90.0f, 1e-3f);
    EXPECT_NEAR(SignedAngle(Vector2(0, 1), Vector2(1, 0)), -90.0f, 1e-3f);
    // The result takes the shorter way round: -135 rather than 225.
    EXPECT_NEAR(SignedAngle(Vector2(1, 0), Vector2(-1, -1)), -135.0f, 1e-3f);
    EXPECT_EQ(Angle(Vector2(0, 0), Vector2(1, 0)), 0.0f);
}

TEST(VectorMath, ProjectionsAndShaping) {
    // (3, 4, 0) is 5 long, so a limit of 2 scales it by 0.4; the next vector, 0.5 long, is within
    // the limit and stays as it is.
    EXPECT_TRUE(Near(ClampMagnitude(Vector3(3, 4, 0), 2), {1.2f, 1.6f, 0}));
    EXPECT_TRUE(Near(ClampMagnitude(Vector3(0.3f, 0.4f, 0), 2), {0.3f, 0.4f, 0}));
    EXPECT_TRUE(Near(ProjectOnPlane(Vector3(1, 2, 3), Vec3::up), {1, 0, 3}));
    // The normal need not have unit length: (0, 5, 0) gives the same result as up. A zero normal
    // removes nothing.
    EXPECT_TRUE(Near(ProjectOnPlane(Vector3(1, 2, 3), Vector3(0, 5, 0)), {1, 0, 3}));
    EXPECT_TRUE(Near(ProjectOnPlane(Vector3(1, 2, 3), Vec3::zero), {1, 2, 3}));
    EXPECT_TRUE(Near(Project(Vector3(1, 2, 3), Vector3(0, 4, 0)), {0, 2, 0}));
    // The dot product is 1 and the squared length of (1, 0, 1) is 2, so the projection is half of
    // that vector.
    EXPECT_TRUE(Near(Project(Vector3(1, 1, 0), Vector3(1, 0, 1)), {0.5f, 0, 0.5f}));
    EXPECT_TRUE(Near(Project(Vector3(1, 2, 3), Vec3::zero), Vec3::zero));
    EXPECT_TRUE(Near(Reflect(Vector3(1, -1, 0), Vec3::up), {1, 1, 0}));
    EXPECT_TRUE(Near(Reflect(Vector3(2, 0, 1), Vec3::left), {-2, 0, 1}));
    EXPECT_TRUE(Near(Scale(Vector3(1, 2, 3), Vector3(2, 3, 4)), {2, 6, 12}));
    EXPECT_TRUE(Near(Normalized(Vector3(3, 0, 4)), {0.6f, 0, 0.8f}));
    EXPECT_EQ(Normalized(Vec3::zero), Vec3::zero);
    // A length of 1e-7 counts as zero, and the result is exactly zero rather than a unit vector.
    EXPECT_EQ(Normalized(Vector3(1e-7f, 0, 0)), Vec3::zero);

    EXPECT_EQ(MoveTowards(Vector2(0, 0), Vector2(3, 4), 10), Vector2(3, 4));
    EXPECT_FLOAT_EQ(MoveTowards(Vector2(0, 0), Vector2(3, 4), 1).y, 0.8f);
    EXPECT_FLOAT_EQ(Lerp(Vector2(0, 0), Vector2(4, 8), 0.25f).y, 2.0f);
    EXPECT_FLOAT_EQ(LerpUnclamped(Vector2(0, 0), Vector2(4, 8), -1).x, -4.0f);
    EXPECT_FLOAT_EQ(Distance(Vector2(1, 1), Vector2(4, 5)), 5.0f);
    EXPECT_FLOAT_EQ(ClampMagnitude(Vector2(3, 4), 1).x, 0.6f);
    EXPECT_EQ(Reflect(Vector2(1, -2), Vector2(0, 1)), Vector2(1, 2));
    EXPECT_EQ(Scale(Vector2(2, 3), Vector2(4, 5)), Vector2(8, 15));
    EXPECT_EQ(Normalized(Vector2(0, 0)), Vector2(0, 0));
    EXPECT_FLOAT_EQ(Normalized(Vector2(0, -2)).y, -1.0f);
}

TEST(VectorMath, SmoothDampArrivesAndCapsTheWholeVector) {
    Vector3 p = Vec3::zero, velocity = Vec3::zero;
    const Vector3 target(3, -4, 12);
    // 600 frames of 1/60 s make 10 s, long against a smoothing time of 0.25 s. The velocity is
    // passed by reference and must be kept between calls, as each one continues from it.
    for (int frame = 0; frame < 600; ++frame) {
        p = SmoothDamp(p, target, velocity, 0.25f, Mathf::Infinity, 1.0f / 60.0f);
        // The path starts at the origin, so the remaining offset points along the target until it
        // is passed; then the dot product turns negative.
        ASSERT_GE(glm::dot(target - p, target), -1e-4f) << "passed the target on frame " << frame;
    }
    EXPECT_TRUE(Near(p, target, 1e-3f));

    // Diagonal travel is capped by the vector's length, not per axis.
    Vector3 q = Vec3::zero, v = Vec3::zero;
    // One second at a maximum speed of 1 allows at most 1 unit of travel; a cap on each axis would
    // allow up to about 1.41.
    for (int frame = 0; frame < 60; ++frame)
        q = SmoothDamp(q, Vector3(100, 100, 0), v, 0.1f, 1.0f, 1.0f / 60.0f);
    EXPECT_LT(glm::length(q), 1.0f + 1e-3f);

    Vector2 r(0, 0), rv(0, 0);
    for (int frame = 0; frame < 600; ++frame)
        r = SmoothDamp(r, Vector2(-2, 5), rv, 0.2f, Mathf::Infinity, 0.02f);
    EXPECT_NEAR(r.x, -2.0f, 1e-3f);
    EXPECT_NEAR(r.y, 5.0f, 1e-3f);
    // A paused frame changes nothing.
    Vector3 still(1, 2, 3), stillVelocity(0, 0, 0);
    // The exact comparisons also fail on NaN, so a division by the zero time step would show up
    // here.
    EXPECT_EQ(SmoothDamp(still, still, stillVelocity, 0.2f, Mathf::Infinity, 0.0f), still);
    EXPECT_EQ(stillVelocity, Vec3::zero);
}

TEST(QuaternionMath, InterpolationTakesTheShortWay) {
    const Quaternion yaw90 = Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Slerp(QuaternionIdentity, yaw90, 0.5f), Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Slerp(QuaternionIdentity, yaw90, 0.25f), Euler(0, 22.5f, 0)));
    EXPECT_TRUE(SameRotation(Slerp(QuaternionIdentity, yaw90, 2.0f), yaw90));
    EXPECT_TRUE(SameRotation(Slerp(QuaternionIdentity, yaw90, -1.0f), QuaternionIdentity));
    // A quaternion and its negation are the same rotation. Blending towards the negated one
    // without flipping its sign would go the long way, to a yaw of -135 instead of 45.
    EXPECT_TRUE(SameRotation(Slerp(QuaternionIdentity, -yaw90, 0.5f), Euler(0, 45, 0)));
    // 10 and 350 degrees are 20 apart across zero, so the middle is 0, not 180.
    EXPECT_TRUE(SameRotation(Slerp(Euler(0, 10, 0), Euler(0, 350, 0), 0.5f), QuaternionIdentity));
    // Equal inputs have no angle between them, and the usual slerp formula divides by the sine of
    // that angle.
    EXPECT_TRUE(SameRotation(Slerp(yaw90, yaw90, 0.3f), yaw90));

    EXPECT_TRUE(SameRotation(Lerp(QuaternionIdentity, yaw90, 0.5f), Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Lerp(QuaternionIdentity, -yaw90, 0.5f), Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Lerp(QuaternionIdentity, yaw90, 5.0f), yaw90));
    // A component-wise blend of two unit quaternions is shorter than 1, so the result has to be
    // normalised.
    EXPECT_NEAR(glm::length(Lerp(Euler(10, 20, 30), Euler(-40, 100, 5), 0.37f)), 1.0f, 1e-5f);
}

TEST(QuaternionMath, RotateTowardsAndInverse) {
    const Quaternion yaw90 = Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(RotateTowards(QuaternionIdentity, yaw90, 30), Euler(0, 30, 0)));
    EXPECT_TRUE(SameRotation(RotateTowards(QuaternionIdentity, yaw90, 200), yaw90));
    EXPECT_TRUE(SameRotation(RotateTowards(QuaternionIdentity, yaw90, -30), Euler(0, -30, 0)));
    EXPECT_TRUE(SameRotation(RotateTowards(yaw90, yaw90, 5), yaw90));
    // Stepping reaches the target exactly in the expected number of steps.
    Quaternion q = QuaternionIdentity;
    int steps = 0;
    // The test against exactly zero needs the last step to land on the target, not just near it.
    // 90 degrees in steps of 10 takes 9 rounds, and the limit of 100 ends a loop that never
    // arrives.
    while (QuaternionAngle(q, yaw90) > 0.0f && steps < 100) {
        q = RotateTowards(q, yaw90, 10);
        ++steps;
    }
    EXPECT_EQ(steps, 9);

    const Quaternion r = Euler(12, 34, 56);
    EXPECT_TRUE(SameRotation(r * Inverse(r), QuaternionIdentity));
    EXPECT_TRUE(Near(Inverse(yaw90) * Vec3::right, Vec3::forward));
}

TEST(ColorMath, HsvConversions) {
    // One row type serves both directions: h, s and v are the input in the first table and the
    // expected output in the second.
    struct C {
        float h, s, v;
        Color rgb;
    };
    // Hue is a fraction of a full turn and wraps, so 1 is red again and -1/3 is blue like 2/3. For
    // hue 0.25, six sectors put it at 1.5, midway from yellow to green: at value 0.5 green is 0.5
    // and red 0.25.
    const C toRgb[] = {
        {0, 1, 1, {1, 0, 0, 1}},         {1.0f / 3, 1, 1, {0, 1, 0, 1}},        {2.0f / 3, 1, 1, {0, 0, 1, 1}},
        {1, 1, 1, {1, 0, 0, 1}},         {1.0f / 6, 1, 1, {1, 1, 0, 1}},        {0.5f, 1, 1, {0, 1, 1, 1}},
        {5.0f / 6, 1, 1, {1, 0, 1, 1}},  {0, 0, 0.5f, {0.5f, 0.5f, 0.5f, 1}},   {0.5f, 0.5f, 1, {0.5f, 1, 1, 1}},
        {-1.0f / 3, 1, 1, {0, 0, 1, 1}}, {0.25f, 1, 0.5f, {0.25f, 0.5f, 0, 1}},
    };
    for (const auto& c : toRgb)
        EXPECT_TRUE(NearColor(HSVToRGB(c.h, c.s, c.v), c.rgb)) << c.h << " " << c.s << " " << c.v;

    // Greys have no hue and black no saturation either; both report 0. In the last row the largest
    // channel is 0.8 and the smallest 0.2, so the saturation is 0.6 / 0.8 = 0.75.
    const C toHsv[] = {{0, 1, 1, {1, 0, 0, 1}},
                       {5.0f / 6, 1, 1, {1, 0, 1, 0.3f}},
                       {0, 0, 0.5f, {0.5f, 0.5f, 0.5f, 1}},
                       {0, 0, 0, {0, 0, 0, 1}},
                       {0.25f, 1, 0.5f, {0.25f, 0.5f, 0, 1}},
                       {7.0f / 12, 0.75f, 0.8f, {0.2f, 0.5f, 0.8f, 1}}};
    for (const auto& c : toHsv) {
        // Starting from -1, which no row expects, makes an output that was never written fail.
        float h = -1, s = -1, v = -1;
        RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f);
        EXPECT_NEAR(s, c.s, 1e-5f);
        EXPECT_NEAR(v, c.v, 1e-5f);
    }
    // Round trip over a spread of colours.
    for (float r = 0; r <= 1.0f; r += 0.25f)
        for (float g = 0; g <= 1.0f; g += 0.25f)
            for (float b = 0; b <= 1.0f; b += 0.25f) {
                // Quarter steps are exact in binary, so each loop does reach 1 and 125 colours are
                // tried. A hue of 1 is excluded because it would be a second name for red.
                float h, s, v;
                RGBToHSV(Color(r, g, b, 1), h, s, v);
                EXPECT_GE(h, 0.0f);
                EXPECT_LT(h, 1.0f);
                EXPECT_TRUE(NearColor(HSVToRGB(h, s, v), Color(r, g, b, 1)));
            }
}

TEST(ColorMath, BytesAndLerp) {
    EXPECT_TRUE(NearColor(ColorFromBytes(255, 128, 0), {1, 128.0f / 255, 0, 1}));
    EXPECT_TRUE(NearColor(ColorFromBytes(0, 51, 102, 153), {0, 0.2f, 0.4f, 0.6f}));
    // Bytes outside 0..255 are clamped before scaling: 300 becomes 1 and -5 becomes 0.
    EXPECT_TRUE(NearColor(ColorFromBytes(300, -5, 255, 999), {1, 0, 1, 1}));
    EXPECT_TRUE(NearColor(Lerp(Colors::red, Colors::blue, 0.5f), {0.5f, 0, 0.5f, 1}));
    EXPECT_TRUE(NearColor(Lerp(Colors::red, Colors::clear, 2.0f), Colors::clear));
    // Alpha is extrapolated too, but stays at 1 because both ends have 1.
    EXPECT_TRUE(NearColor(LerpUnclamped(Colors::black, Color(0.5f, 0.5f, 0.5f, 1), 2.0f), Colors::white));
}

} // namespace
