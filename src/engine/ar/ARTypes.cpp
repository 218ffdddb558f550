/*
 * Implements the text forms of the AR ids and states, and the arithmetic of an infinite plane held
 * as a unit normal and a distance.
 */
#include "engine/ar/ARTypes.h"

#include <cmath>
#include <cstdio>

namespace engine::ar {

std::string TrackableId::ToString() const {
    char text[32];
    // Pads to 16 hex digits, enough for any 64-bit value, so 255 becomes "00000000000000FF".
    std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(value));
    return text;
}

const char* ToString(NotTrackingReason reason) {
    switch (reason) {
        case NotTrackingReason::None:
            return "None";
        case NotTrackingReason::Initializing:
            return "Initializing";
        case NotTrackingReason::Relocalizing:
            return "Relocalizing";
        case NotTrackingReason::InsufficientLight:
            return "InsufficientLight";
        case NotTrackingReason::InsufficientFeatures:
            return "InsufficientFeatures";
        case NotTrackingReason::ExcessiveMotion:
            return "ExcessiveMotion";
        case NotTrackingReason::Unsupported:
            return "Unsupported";
    }
    // Reached for a value that is none of the enumerators.
    return "None";
}

const char* ToString(ARSessionState state) {
    switch (state) {
        case ARSessionState::None:
            return "None";
        case ARSessionState::Unsupported:
            return "Unsupported";
        case ARSessionState::Ready:
            return "Ready";
        case ARSessionState::SessionInitializing:
            return "SessionInitializing";
        case ARSessionState::SessionTracking:
            return "SessionTracking";
    }
    return "None";
}

Plane::Plane(const Vector3& inNormal, const Vector3& inPoint) {
    const float length = glm::length(inNormal);
    // A zero normal cannot be normalised, so up is used. Normal (0, 2, 0) through point (1, 3, 0)
    // gives normal (0, 1, 0) and distance -3.
    normal = length > 0.0f ? inNormal / length : Vector3(0.0f, 1.0f, 0.0f);
    distance = -glm::dot(normal, inPoint);
}

float Plane::GetDistanceToPoint(const Vector3& point) const { return glm::dot(normal, point) + distance; }

Vector3 Plane::ClosestPointOnPlane(const Vector3& point) const { return point - normal * GetDistanceToPoint(point); }

bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float along = glm::dot(ray.direction, normal);
    const float originDistance = GetDistanceToPoint(ray.origin);
    // A ray this close to parallel would divide by almost zero.
    if (std::abs(along) < 1e-6f) {
        enter = 0.0f;
        return false;
    }
    // From (0, 2, 0) straight down to the plane y = 0, `along` is -1 and the origin distance 2, so
    // `enter` is 2. It is a true distance when the direction has unit length. A ray starting on
    // the plane gives 0 and counts as no hit.
    enter = -originDistance / along;
    return enter > 0.0f;
}

} // namespace engine::ar
