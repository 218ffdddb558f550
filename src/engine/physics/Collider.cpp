/*
 * Ties a component to the physics world: enabling registers it, disabling or destruction
 * unregisters it. GetBounds and Raycast ask Bullet about this one shape, and both first check that
 * it is in the world.
 */
#include "engine/physics/Collider.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::Collider() = default;
Collider::~Collider() {
    // A collider destroyed without OnDisable (an engine torn down mid-frame) still leaves the world.
    if (_world) _world->Unregister(*this);
}

void Collider::OnEnable() { PhysicsWorld::Get().Register(*this); }
void Collider::OnDisable() {
    if (_world) _world->Unregister(*this);
}

bool Collider::IsInWorld() const { return _world && _inBulletWorld; }

Bounds Collider::GetBounds() const {
    Bounds b;
    // Outside the world there is no placed shape to measure, so the box is just centred on the
    // transform.
    if (!IsInWorld()) {
        b.center = GetTransform().GetPosition();
        return b;
    }
    btVector3 min, max;
    _shape->getAabb(_object->getWorldTransform(), min, max);
    b.SetMinMax(detail::FromBt(min), detail::FromBt(max));
    return b;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    if (!IsInWorld() || maxDistance <= 0.0f) return false;
    _world->PrepareQuery();
    // A finite ray just past the collider's box keeps the hit point precise.
    const Bounds b = GetBounds();
    // With the origin 10 from the centre and extents of length 2, reach is 13, so a maxDistance of
    // 1000 is cut to 13.
    const float reach = glm::length(ray.origin - b.center) + glm::length(b.extents) + 1.0f;
    const float length = std::min(maxDistance, reach);
    const btVector3 from = detail::ToBt(ray.origin);
    const btVector3 to = detail::ToBt(ray.GetPoint(length));
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    if (!_world->queriesHitBackfaces) cb.m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
    // Tests this shape alone, so other colliders in front do not block the ray.
    btCollisionWorld::rayTestSingle(fromT, toT, _object.get(), _shape.get(), _object->getWorldTransform(), cb);
    if (!cb.hasHit()) return false;
    hit.collider = const_cast<Collider*>(this);
    hit.rigidbody = _attached;
    hit.transform = &GetTransform();
    // The fraction refers to the shortened ray, so it is scaled by length, not maxDistance: 0.5 of
    // 13 is 6.5.
    hit.distance = cb.m_closestHitFraction * length;
    hit.point = ray.GetPoint(hit.distance);
    hit.normal = glm::normalize(detail::FromBt(cb.m_hitNormalWorld));
    return true;
}

} // namespace engine
