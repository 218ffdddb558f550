/*
 * Arithmetic on two-, three- and four-component vectors. The longer algorithms are written once as
 * templates in the unnamed namespace and the Vector2 and Vector3 overloads forward to them, so a
 * change to a template reaches both sizes. No state is kept between calls; SmoothDamp carries its
 * velocity in a variable the caller owns. Wherever a length is divided by, a test for zero or tiny
 * values comes first.
 */
#include "engine/math/VectorMath.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

// Below this length a vector has no usable direction.
constexpr float kNormalizeEpsilon = 1e-5f;

// Scales the unit direction by the delta. From 0 to 10, a delta of 3 gives 3, 12 gives exactly 10,
// and -3 gives -3.
template <typename V>
V MoveTowardsImpl(const V& current, const V& target, float maxDistanceDelta) {
    const V toTarget = target - current;
    const float sqrDistance = glm::dot(toTarget, toTarget);
    // Squaring loses the sign, so it is tested apart: a delta of -5 at distance 3 would otherwise
    // pass 9 <= 25 and snap to the target. Equal points return here before the division by zero.
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

template <typename V>
float AngleImpl(const V& from, const V& to) {
    // Multiplying the squared lengths first needs one square root instead of two.
    const float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the ratio just past 1, where acos returns NaN.
    const float cosine = Mathf::Clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

// Comparing squares spares short vectors the root. (3, 4) limited to 2: 25 > 4, so it becomes (3,
// 4) / 5 * 2 = (1.2, 1.6).
template <typename V>
V ClampMagnitudeImpl(const V& v, float maxLength) {
    const float sqrLength = glm::dot(v, v);
    if (sqrLength <= maxLength * maxLength) return v;
    return v / std::sqrt(sqrLength) * maxLength;
}

template <typename V>
V NormalizedImpl(const V& v) {
    const float length = glm::length(v);
    return length > kNormalizeEpsilon ? v / length : V(0.0f);
}

// Critically damped spring, where decay approximates exp(-x). From 0 to 10 at rest, with
// smoothTime 1, deltaTime 0.1 and a high speed cap: omega 2, x 0.2, decay about 0.819, change -10,
// temp -2, so the output is 10 - 12 * 0.819, about 0.17, and the velocity about 3.28.
template <typename V>
V SmoothDampImpl(const V& current, V target, V& currentVelocity, float smoothTime, float maxSpeed, float deltaTime) {
    // The floor keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::fmax(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const V originalTarget = target;
    // The speed cap works by limiting the distance the spring sees; the target is then pulled in
    // to match, which is why the real one is saved for the overshoot test.
    V change = ClampMagnitudeImpl(current - target, maxSpeed * smoothTime);
    target = current - change;
    const V temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    V output = target + (change + temp) * decay;
    // Would pass the target: stop exactly on it.
    if (glm::dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        // A leftover velocity would carry the next call past the target.
        currentVelocity = V(0.0f);
    }
    return output;
}

} // namespace

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    return MoveTowardsImpl(current, target, maxDistanceDelta);
}
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
// A t outside [0, 1] extrapolates: 0 to 10 at 1.5 gives 15.
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

// Direction and length are interpolated separately. (2, 0, 0) to (0, 4, 0) at 0.5 turns 45 degrees
// and has length 3, about (2.12, 2.12, 0).
Vector3 Slerp(const Vector3& a, const Vector3& b, float t) {
    t = Mathf::Clamp01(t);
    const float lengthA = glm::length(a), lengthB = glm::length(b);
    if (lengthA < kNormalizeEpsilon || lengthB < kNormalizeEpsilon) return LerpUnclamped(a, b, t);
    const Vector3 dirA = a / lengthA, dirB = b / lengthB;
    const float cosine = Mathf::Clamp(glm::dot(dirA, dirB), -1.0f, 1.0f);
    // Nearly parallel directions give too short a cross product for a reliable axis, and the
    // straight line hardly differs from the arc.
    if (cosine > 0.99999f) return LerpUnclamped(a, b, t);
    Vector3 axis = glm::cross(dirA, dirB);
    if (glm::dot(axis, axis) < 1e-10f) {
        // Opposite directions: any perpendicular axis is a shortest path; prefer turning about up.
        axis = Vec3::up - dirA * dirA.y;
        // When dirA itself points up or down, removing its part from up leaves nothing; right is
        // then perpendicular to it.
        if (glm::dot(axis, axis) < 1e-6f) axis = Vec3::right - dirA * dirA.x;
    }
    axis = glm::normalize(axis);
    const float angle = std::acos(cosine) * t;
    // Rodrigues' rotation of dirA about an axis perpendicular to it.
    const Vector3 dir = dirA * std::cos(angle) + glm::cross(axis, dirA) * std::sin(angle);
    return dir * Mathf::LerpUnclamped(lengthA, lengthB, t);
}

float Angle(const Vector3& from, const Vector3& to) { return AngleImpl(from, to); }

// The axis decides only the sign. The size stays the full angle between the vectors, not the angle
// as seen along the axis.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    return AngleImpl(from, to) * Mathf::Sign(glm::dot(axis, glm::cross(from, to)));
}

float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
Vector3 ClampMagnitude(const Vector3& v, float maxLength) { return ClampMagnitudeImpl(v, maxLength); }

// Dividing by the squared length lets the normal have any length: (3, 4, 0) with normal (0, 2, 0)
// loses 8 / 4 * (0, 2, 0) and leaves (3, 0, 0).
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    const float sqrLength = glm::dot(planeNormal, planeNormal);
    if (sqrLength < 1e-12f) return v;
    return v - planeNormal * (glm::dot(v, planeNormal) / sqrLength);
}

Vector3 Project(const Vector3& v, const Vector3& onNormal) {
    const float sqrLength = glm::dot(onNormal, onNormal);
    if (sqrLength < 1e-12f) return Vec3::zero;
    return onNormal * (glm::dot(v, onNormal) / sqrLength);
}

// Nothing divides by the normal's length here, so a non-unit normal scales the correction by its
// squared length.
Vector3 Reflect(const Vector3& inDirection, const Vector3& inNormal) {
    return inDirection - 2.0f * glm::dot(inNormal, inDirection) * inNormal;
}
Vector3 Scale(const Vector3& a, const Vector3& b) { return a * b; }
Vector3 Normalized(const Vector3& v) { return NormalizedImpl(v); }

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                   float maxSpeed, float deltaTime) {
    return SmoothDampImpl(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    return MoveTowardsImpl(current, target, maxDistanceDelta);
}
Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * t; }
float Angle(const Vector2& from, const Vector2& to) { return AngleImpl(from, to); }
float SignedAngle(const Vector2& from, const Vector2& to) {
    // The sign comes from the z component of the 3D cross product: (1, 0) to (0, 1) gives 1, hence
    // +90.
    return AngleImpl(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}
float Distance(const Vector2& a, const Vector2& b) { return glm::length(a - b); }
Vector2 ClampMagnitude(const Vector2& v, float maxLength) { return ClampMagnitudeImpl(v, maxLength); }
Vector2 Reflect(const Vector2& inDirection, const Vector2& inNormal) {
    return inDirection - 2.0f * glm::dot(inNormal, inDirection) * inNormal;
}
Vector2 Scale(const Vector2& a, const Vector2& b) { return a * b; }
Vector2 Normalized(const Vector2& v) { return NormalizedImpl(v); }
Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity, float smoothTime,
                   float maxSpeed, float deltaTime) {
    return SmoothDampImpl(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

Vector4 Lerp(const Vector4& a, const Vector4& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) { return a + (b - a) * t; }

} // namespace engine
