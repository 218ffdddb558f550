#include "engine/math/Rotation.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {
namespace {
constexpr float kDeg2Rad = 0.017453292519943295f;
constexpr float kRad2Deg = 57.29577951308232f;

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // fmod can leave 360 - epsilon that rounds to 360 when printed; fold it to 0.
    if (d >= 360.0f) d = 0.0f;
    return d;
}
} // namespace

Quaternion Euler(const Vector3& degrees) {
    const Quaternion qx = glm::angleAxis(degrees.x * kDeg2Rad, Vector3(1, 0, 0));
    const Quaternion qy = glm::angleAxis(degrees.y * kDeg2Rad, Vector3(0, 1, 0));
    const Quaternion qz = glm::angleAxis(degrees.z * kDeg2Rad, Vector3(0, 0, 1));
    return qy * qx * qz;
}

Vector3 ToEulerAngles(const Quaternion& q) {
    // For R = Ry * Rx * Rz: r12 = -sin x, r02 = cos x sin y, r22 = cos x cos y.
    // Double precision, and the roll solved from the well-conditioned entries once pitch and yaw are known, so that
    // near the poles (where yaw and roll come from tiny entries) the angles still rebuild the same rotation.
    const glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(q))); // m[col][row]
    const double r00 = m[0][0], r10 = m[0][1], r20 = m[0][2];
    const double cx = std::hypot(m[2][0], m[2][2]); // cos x, taking the pitch in [-90, 90]
    const double x = std::atan2(-m[2][1], cx);
    double y, z;
    if (cx > 1e-5) {
        y = std::atan2(m[2][0], m[2][2]);
        // Rz = (Ry Rx)^T R: its first column is (cos z, sin z, 0).
        const double sx = std::sin(x), sy = std::sin(y), cy = std::cos(y);
        z = std::atan2(sy * sx * r00 + cx * r10 + cy * sx * r20, cy * r00 - sy * r20);
    } else {
        // Looking straight up or down yaw and roll turn about the same axis: fold the roll into the yaw.
        y = std::atan2(-r20, r00);
        z = 0.0;
    }
    return {Wrap360(static_cast<float>(x * kRad2Deg)), Wrap360(static_cast<float>(y * kRad2Deg)),
            Wrap360(static_cast<float>(z * kRad2Deg))};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return QuaternionIdentity;
    const Vector3 f = forward / len;
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Up is parallel to forward: take the shortest turn from +Z, which is what directions just off the pole
        // tend to with the default up, so the view does not roll a quarter turn as it passes vertical.
        return FromToRotation(Vector3(0, 0, 1), f);
    }
    r = glm::normalize(r);
    const Vector3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    const float len = glm::length(axis);
    if (len < 1e-6f) return QuaternionIdentity;
    return glm::angleAxis(degrees * kDeg2Rad, axis / len);
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    const float lf = glm::length(from), lt = glm::length(to);
    if (lf < 1e-6f || lt < 1e-6f) return QuaternionIdentity;
    const Vector3 a = from / lf, b = to / lt;
    const float d = glm::dot(a, b);
    if (d < -0.999999f) {
        // Opposite directions: a half turn about any axis perpendicular to `from` (about up when that is one).
        Vector3 axis = glm::cross(Vector3(1, 0, 0), a);
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(Vector3(0, 1, 0), a);
        return glm::angleAxis(3.14159265f, glm::normalize(axis));
    }
    // The half-way quaternion: (1 + cos, sin * axis) normalised halves the angle without any trigonometry.
    const Vector3 c = glm::cross(a, b);
    return glm::normalize(Quaternion(1.0f + d, c.x, c.y, c.z));
}

float QuaternionAngle(const Quaternion& a, const Quaternion& b) {
    const float d = std::fmin(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

namespace {
float Clamp01(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }

Quaternion SlerpUnclamped(const Quaternion& a, Quaternion b, float t) {
    float cosTheta = glm::dot(a, b);
    // q and -q are the same rotation; going via the nearer one takes the short way round.
    if (cosTheta < 0.0f) {
        b = -b;
        cosTheta = -cosTheta;
    }
    if (cosTheta > 0.9995f) return glm::normalize(a * (1.0f - t) + b * t);
    const float theta = std::acos(cosTheta);
    const float sinTheta = std::sin(theta);
    return glm::normalize(a * (std::sin((1.0f - t) * theta) / sinTheta) + b * (std::sin(t * theta) / sinTheta));
}
} // namespace

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Clamp01(t);
    const Quaternion near = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(a * (1.0f - t) + near * t);
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = QuaternionAngle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, std::fmin(1.0f, maxDegreesDelta / angle));
}

Quaternion Inverse(const Quaternion& q) { return glm::inverse(q); }

} // namespace engine
