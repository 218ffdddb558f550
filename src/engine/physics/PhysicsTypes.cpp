/*
 * Implements rays and axis-aligned boxes; both ways of growing a box go through SetMinMax, which
 * turns two corners into a centre and half sizes.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace engine {

Ray::Ray(const Vector3& o, const Vector3& d) : origin(o) {
    const float length = glm::length(d);
    direction = length > 0.0f ? d / length : Vector3(0.0f);
}

void Bounds::SetMinMax(const Vector3& min, const Vector3& max) {
    center = (min + max) * 0.5f;
    extents = (max - min) * 0.5f;
}

// On one axis, a box from 0 to 2 that takes in 5 gets centre 2.5 and extent 2.5.
void Bounds::Encapsulate(const Vector3& point) { SetMinMax(glm::min(GetMin(), point), glm::max(GetMax(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
    SetMinMax(glm::min(GetMin(), other.GetMin()), glm::max(GetMax(), other.GetMax()));
}

bool Bounds::Contains(const Vector3& point) const {
    const Vector3 d = glm::abs(point - center);
    // Points on the surface count as inside.
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    const Vector3 d = glm::abs(other.center - center);
    const Vector3 e = extents + other.extents;
    // Boxes that merely touch intersect too.
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}

GameObject* RaycastHit::GetGameObject() const { return collider ? &collider->GetGameObject() : nullptr; }

} // namespace engine
