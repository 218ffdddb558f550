#pragma once
// Vector helpers with game-engine semantics: clamped interpolation, angles in degrees, zero-safe normalising.
// Rotation helpers (Slerp, RotateTowards, ... on quaternions) come with Rotation.h.
#include "engine/math/Rotation.h"
#include "engine/math/Types.h"

namespace engine {

// ---- Vector3 (units are whatever the vectors hold; angles in degrees) ----

// current towards target by at most maxDistanceDelta; lands exactly on target.
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
// a to b by t, t clamped to [0, 1].
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
// Turns a towards b as directions while the length goes linearly from |a| to |b|, t clamped to [0, 1].
Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
// Unsigned angle between two directions in degrees, in [0, 180]; 0 when either is zero.
float Angle(const Vector3& from, const Vector3& to);
// Angle from `from` to `to` in degrees, in [-180, 180]: positive when AngleAxis(angle, axis) turns one towards
// the other (so forward to right about up is +90).
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
float Distance(const Vector3& a, const Vector3& b);
// v shortened to at most maxLength.
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
// v with its component along planeNormal removed; v itself for a zero normal.
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
// The component of v along onNormal; zero for a zero onNormal.
Vector3 Project(const Vector3& v, const Vector3& onNormal);
// inDirection mirrored off the plane with unit normal inNormal.
Vector3 Reflect(const Vector3& inDirection, const Vector3& inNormal);
// Component-wise product.
Vector3 Scale(const Vector3& a, const Vector3& b);
// Unit vector along v; zero when v is (nearly) zero.
Vector3 Normalized(const Vector3& v);
// Vector form of Mathf::SmoothDamp: the speed cap (units per second) applies to the whole vector.
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                   float maxSpeed, float deltaTime);

// ---- Vector2 ----

Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t);
// Unsigned angle in degrees, in [0, 180]; 0 when either is zero.
float Angle(const Vector2& from, const Vector2& to);
// Angle in degrees, in [-180, 180], positive counter-clockwise (from +X towards +Y).
float SignedAngle(const Vector2& from, const Vector2& to);
float Distance(const Vector2& a, const Vector2& b);
Vector2 ClampMagnitude(const Vector2& v, float maxLength);
Vector2 Reflect(const Vector2& inDirection, const Vector2& inNormal);
Vector2 Scale(const Vector2& a, const Vector2& b);
Vector2 Normalized(const Vector2& v);
Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity, float smoothTime,
                   float maxSpeed, float deltaTime);

// ---- Vector4 (also Color) ----

Vector4 Lerp(const Vector4& a, const Vector4& b, float t);
Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t);

} // namespace engine
