#pragma once
// Rotations as the content authors them: Euler angles in degrees applied Z, then X, then Y.
#include "engine/math/Types.h"

namespace engine {

// Rotation of `degrees` (x, y, z) applied in the order Z, X, Y.
Quaternion Euler(const Vector3& degrees);
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }
// Euler angles of `q` in degrees, each in [0, 360).
Vector3 ToEulerAngles(const Quaternion& q);
// Rotation whose +Z is `forward` and whose +Y lies towards `up`; identity for a zero forward.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));
Quaternion AngleAxis(float degrees, const Vector3& axis);
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
// Angle between two rotations in degrees.
float QuaternionAngle(const Quaternion& a, const Quaternion& b);

// Spherical interpolation from a to b along the shorter arc, t clamped to [0, 1].
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
// Normalised linear interpolation along the shorter arc, t clamped to [0, 1]: cheaper than Slerp, uneven speed.
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
// from turned towards to by at most maxDegreesDelta degrees (a negative delta turns away).
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
// The rotation that undoes q.
Quaternion Inverse(const Quaternion& q);

} // namespace engine
