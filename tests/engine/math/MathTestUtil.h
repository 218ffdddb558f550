#pragma once
// Comparisons shared by the math tests: rotations are compared by what they do to the axes, angles modulo 360.
#include <cmath>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "engine/math/Types.h"

namespace mathtest {

inline std::string Str(const engine::Vector3& v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

inline ::testing::AssertionResult Near(const engine::Vector3& actual, const engine::Vector3& expected,
                                       float tolerance = 1e-4f) {
    if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << Str(actual) << ", expected " << Str(expected);
}

inline ::testing::AssertionResult NearColor(const engine::Color& actual, const engine::Color& expected,
                                            float tolerance = 1e-4f) {
    if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << actual.x << ", " << actual.y << ", " << actual.z << ", "
                                         << actual.w << "), expected (" << expected.x << ", " << expected.y << ", "
                                         << expected.z << ", " << expected.w << ")";
}

// Two quaternions are the same rotation when they move every axis to the same place (q and -q included).
inline ::testing::AssertionResult SameRotation(const engine::Quaternion& actual, const engine::Quaternion& expected,
                                               float tolerance = 1e-4f) {
    const engine::Vector3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (const auto& axis : axes) {
        const engine::Vector3 a = actual * axis, e = expected * axis;
        if (glm::length(a - e) > tolerance)
            return ::testing::AssertionFailure()
                   << "axis " << Str(axis) << " goes to " << Str(a) << ", expected " << Str(e);
    }
    return ::testing::AssertionSuccess();
}

// Difference of two angles in degrees, folded into [0, 180].
inline float AngleGap(float a, float b) {
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

} // namespace mathtest
