#include "engine/math/Rotation.h"

#include <gtest/gtest.h>

#include "MathTestUtil.h"

using namespace engine;
using mathtest::AngleGap;
using mathtest::Near;
using mathtest::SameRotation;

namespace {

struct EulerMapCase {
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
};

TEST(Rotation, EulerMovesAxesAsAuthored) {
    const float s30 = 0.5f, c30 = 0.8660254f;
    const EulerMapCase cases[] = {
        {{0, 90, 0}, Vec3::forward, Vec3::right},
        {{0, -90, 0}, Vec3::forward, Vec3::left},
        {{0, 180, 0}, Vec3::forward, Vec3::back},
        {{90, 0, 0}, Vec3::forward, Vec3::down},
        {{-90, 0, 0}, Vec3::forward, Vec3::up},
        {{30, 0, 0}, Vec3::forward, {0, -s30, c30}},
        {{0, 0, 90}, Vec3::right, Vec3::up},
        // Z is applied before Y: right rolls to up, and yaw leaves up alone.
        {{0, 90, 90}, Vec3::right, Vec3::up},
        // X is applied before Y: forward pitches down, yaw leaves down alone; up pitches to forward, then yaws right.
        {{90, 90, 0}, Vec3::forward, Vec3::down},
        {{90, 90, 0}, Vec3::up, Vec3::right},
        // Z before X: right rolls to up, which pitches to forward.
        {{90, 0, 90}, Vec3::right, Vec3::forward},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Near(Euler(c.euler) * c.input, c.expected)) << "Euler" << mathtest::Str(c.euler);
    }
    EXPECT_TRUE(SameRotation(Euler(10, 20, 30), Euler(Vector3(10, 20, 30))));
}

struct EulerReadCase {
    Vector3 authored;
    Vector3 readBack;
};

TEST(Rotation, ToEulerAnglesReadsBackInZeroTo360) {
    const EulerReadCase cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-30, 0, 0}, {330, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{0, 450, 0}, {0, 90, 0}},
        {{0, 0, -1}, {0, 0, 359}},
        {{45, 200, -10}, {45, 200, 350}},
        // Past straight down the same rotation reads as a smaller pitch with yaw and roll turned half round.
        {{100, 0, 0}, {80, 180, 180}},
        // Close to the poles the three angles still come back as authored.
        {{89.5f, 30, 20}, {89.5f, 30, 20}},
        {{-89.5f, 30, 20}, {270.5f, 30, 20}},
        {{89.9f, 30, 20}, {89.9f, 30, 20}},
        // On a pole yaw and roll turn about the same axis: the roll is folded into the yaw.
        {{90, 30, 20}, {90, 10, 0}},
        {{-90, 30, 20}, {270, 50, 0}},
        {{90, 0, 0}, {90, 0, 0}},
    };
    for (const auto& c : cases) {
        const Vector3 e = ToEulerAngles(Euler(c.authored));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
            EXPECT_LT(AngleGap(e[i], c.readBack[i]), 0.02f)
                << "Euler" << mathtest::Str(c.authored) << " read back " << mathtest::Str(e);
        }
    }
}

TEST(Rotation, EulerRoundTripKeepsTheRotationEverywhere) {
    for (float x = -180.0f; x <= 180.0f; x += 7.5f) {
        for (float y = -180.0f; y <= 180.0f; y += 22.5f) {
            for (float z = -180.0f; z <= 180.0f; z += 30.0f) {
                const Quaternion q = Euler(x, y, z);
                const Vector3 e = ToEulerAngles(q);
                ASSERT_TRUE(SameRotation(Euler(e), q, 2e-4f)) << "Euler(" << x << ", " << y << ", " << z << ")";
            }
        }
    }
    // Pitches approaching the poles, where the read-back is least well conditioned.
    for (const float x : {88.0f, 89.0f, 89.5f, 89.9f, 89.99f, 90.0f, -88.0f, -89.5f, -89.99f, -90.0f}) {
        const Quaternion q = Euler(x, 40.0f, 25.0f);
        EXPECT_TRUE(SameRotation(Euler(ToEulerAngles(q)), q, 2e-4f)) << "pitch " << x;
    }
}

struct LookCase {
    Vector3 forward;
    Vector3 up;
    Vector3 expectedEuler;
};

TEST(Rotation, LookRotationOfTheAxes) {
    const LookCase cases[] = {
        {Vec3::forward, Vec3::up, {0, 0, 0}},
        {Vec3::right, Vec3::up, {0, 90, 0}},
        {Vec3::left, Vec3::up, {0, 270, 0}},
        {Vec3::back, Vec3::up, {0, 180, 0}},
        {{0, 0, 5}, Vec3::up, {0, 0, 0}},
        // Up need not be perpendicular to forward.
        {Vec3::forward, {0, 1, 1}, {0, 0, 0}},
        // Up is honoured: +Y turned onto +X is a roll of -90.
        {Vec3::forward, Vec3::right, {0, 0, 270}},
        // Straight up or down with the default up: the pitch the nearby directions tend to, no roll.
        {Vec3::up, Vec3::up, {270, 0, 0}},
        {Vec3::down, Vec3::up, {90, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(SameRotation(LookRotation(c.forward, c.up), Euler(c.expectedEuler)))
            << "forward " << mathtest::Str(c.forward) << " up " << mathtest::Str(c.up);
    }
    EXPECT_TRUE(SameRotation(LookRotation(Vec3::zero), QuaternionIdentity));
}

TEST(Rotation, LookRotationIsContinuousThroughThePoles) {
    // Tilting the view just off vertical must not roll the result a quarter turn.
    for (const float sign : {1.0f, -1.0f}) {
        const Quaternion exact = LookRotation(Vector3(0, sign, 0));
        const Quaternion near = LookRotation(Vector3(0, sign, 1e-4f));
        EXPECT_LT(glm::length(exact * Vec3::up - near * Vec3::up), 1e-3f);
    }
}

TEST(Rotation, LookRotationFacesAnyDirectionUpright) {
    const Vector3 dirs[] = {{1, 2, 3}, {-4, 0.5f, -1}, {0.3f, -0.9f, 0.1f}};
    for (const auto& d : dirs) {
        const Quaternion q = LookRotation(d);
        EXPECT_TRUE(Near(q * Vec3::forward, glm::normalize(d)));
        EXPECT_NEAR((q * Vec3::right).y, 0.0f, 1e-5f); // no roll
        EXPECT_GT((q * Vec3::up).y, 0.0f);
    }
}

TEST(Rotation, AngleAxis) {
    EXPECT_TRUE(Near(AngleAxis(90, Vec3::up) * Vec3::forward, Vec3::right));
    EXPECT_TRUE(Near(AngleAxis(90, Vector3(0, 2, 0)) * Vec3::forward, Vec3::right));
    EXPECT_TRUE(Near(AngleAxis(-90, Vec3::right) * Vec3::forward, Vec3::up));
    EXPECT_TRUE(SameRotation(AngleAxis(30, Vec3::right), Euler(30, 0, 0)));
    EXPECT_TRUE(SameRotation(AngleAxis(0, Vector3(1, 2, 3)), QuaternionIdentity));
    EXPECT_TRUE(SameRotation(AngleAxis(45, Vec3::zero), QuaternionIdentity));
    EXPECT_TRUE(SameRotation(AngleAxis(360, Vec3::up), QuaternionIdentity));
}

struct FromToCase {
    Vector3 from;
    Vector3 to;
};

TEST(Rotation, FromToRotationTurnsFromOntoTo) {
    const FromToCase cases[] = {
        {Vec3::forward, Vec3::right}, {Vec3::right, {1, 1, 0}},  {{0, 0, 3}, {0, -2, 0}}, {Vec3::forward, Vec3::back},
        {Vec3::up, Vec3::down},       {Vec3::right, Vec3::left}, {{1, 2, 3}, {1, 2, 3}},  {{1, 2, 3}, {-1, -2, -3.0f}},
    };
    for (const auto& c : cases) {
        const Quaternion q = FromToRotation(c.from, c.to);
        EXPECT_TRUE(Near(q * glm::normalize(c.from), glm::normalize(c.to)))
            << "from " << mathtest::Str(c.from) << " to " << mathtest::Str(c.to);
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    }
    EXPECT_TRUE(SameRotation(FromToRotation(Vec3::zero, Vec3::up), QuaternionIdentity));
    EXPECT_TRUE(SameRotation(FromToRotation(Vec3::up, Vec3::zero), QuaternionIdentity));
    // The shortest turn: a quarter turn about the axis both are perpendicular to.
    EXPECT_TRUE(SameRotation(FromToRotation(Vec3::forward, Vec3::right), Euler(0, 90, 0)));
    // Opposite directions turn half round about up where up is perpendicular.
    EXPECT_TRUE(SameRotation(FromToRotation(Vec3::forward, Vec3::back), Euler(0, 180, 0)));
}

TEST(Rotation, QuaternionAngle) {
    EXPECT_NEAR(QuaternionAngle(QuaternionIdentity, Euler(0, 90, 0)), 90.0f, 1e-3f);
    EXPECT_NEAR(QuaternionAngle(Euler(0, 0, 0), Euler(0, 180, 0)), 180.0f, 1e-3f);
    EXPECT_NEAR(QuaternionAngle(Euler(10, 0, 0), Euler(40, 0, 0)), 30.0f, 1e-3f);
    const Quaternion q = Euler(12, 34, 56);
    EXPECT_FLOAT_EQ(QuaternionAngle(q, -q), 0.0f);
    EXPECT_FLOAT_EQ(QuaternionAngle(q, q), 0.0f);
}

} // namespace
