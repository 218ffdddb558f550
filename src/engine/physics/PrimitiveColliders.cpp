#include "engine/physics/PrimitiveColliders.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "engine/physics/BulletMath.h"

namespace engine {
namespace {
constexpr float kMinExtent = 1e-4f;
constexpr float kBoxMargin = 0.01f;
} // namespace

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vector3& scale) const {
    const Vector3 half = glm::max(glm::abs(size) * scale * 0.5f, Vector3(kMinExtent));
    auto box = std::make_unique<btBoxShape>(detail::ToBt(half));
    // Bullet keeps the margin inside the box; thin boxes (AR planes) need a thinner one.
    box->setMargin(std::min(kBoxMargin, std::min({half.x, half.y, half.z}) * 0.5f));
    return box;
}

namespace {
float SphereRadius(float radius, const Vector3& scale) {
    return std::max(std::abs(radius) * std::max({scale.x, scale.y, scale.z}), kMinExtent);
}
} // namespace

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vector3& scale) const {
    return std::make_unique<btSphereShape>(SphereRadius(radius, scale));
}

// A ghost's hit sphere grows and shrinks as it is stunned and released; that is a new radius, not a new shape.
bool SphereCollider::ResizeShape(btCollisionShape& shape, const Vector3& scale) const {
    if (shape.getShapeType() != SPHERE_SHAPE_PROXYTYPE) return false;
    static_cast<btSphereShape&>(shape).setUnscaledRadius(SphereRadius(radius, scale));
    return true;
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vector3& scale) const {
    const int axis = std::clamp(direction, 0, 2);
    float radial = 0.0f;
    for (int i = 0; i < 3; ++i)
        if (i != axis) radial = std::max(radial, scale[i]);
    const float r = std::max(std::abs(radius) * radial, kMinExtent);
    // Bullet's height is the straight part between the caps.
    const float straight = std::max(std::abs(height) * scale[axis] - 2.0f * r, 0.0f);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
    return std::make_unique<btCapsuleShape>(r, straight);
}

} // namespace engine
