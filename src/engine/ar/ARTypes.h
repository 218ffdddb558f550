#pragma once
// Value types of the AR layer: trackable ids, tracking states, plane alignment and classification, and the
// infinite plane a detected plane lies in.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/math/Types.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine::ar {

// Unique for the run: ids are never reused, also across session resets.
struct TrackableId {
    uint64_t value = 0;

    bool IsValid() const { return value != 0; }
    std::string ToString() const;
    auto operator<=>(const TrackableId&) const = default;
};
inline constexpr TrackableId kInvalidTrackableId{};

enum class TrackingState { None, Limited, Tracking };

// Why the session is not tracking; None while it tracks.
enum class NotTrackingReason {
    None,
    Initializing,
    Relocalizing,
    InsufficientLight,
    InsufficientFeatures,
    ExcessiveMotion,
    Unsupported
};
// The reason's name ("None", "Initializing", "InsufficientLight", ...).
const char* ToString(NotTrackingReason reason);

enum class ARSessionState { None, Unsupported, Ready, SessionInitializing, SessionTracking };
const char* ToString(ARSessionState state);

enum class PlaneAlignment { None, HorizontalUp, HorizontalDown, Vertical, NotAxisAligned };
enum class PlaneClassification { None, Wall, Floor, Ceiling, Table, Seat, Door, Window };

// The infinite plane through a point with a unit normal: dot(normal, p) + distance = 0 for its points.
struct Plane {
    Vector3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;

    Plane() = default;
    Plane(const Vector3& inNormal, const Vector3& inPoint);
    // Positive on the side the normal points to.
    float GetDistanceToPoint(const Vector3& point) const;
    Vector3 ClosestPointOnPlane(const Vector3& point) const;
    // Whether the ray meets the plane in front of its origin; `enter` is the distance along the ray (0 when the
    // ray runs parallel to the plane, negative when the plane lies behind it).
    bool Raycast(const Ray& ray, float& enter) const;
};

} // namespace engine::ar

template <>
struct std::hash<engine::ar::TrackableId> {
    size_t operator()(const engine::ar::TrackableId& id) const noexcept { return std::hash<uint64_t>{}(id.value); }
};
