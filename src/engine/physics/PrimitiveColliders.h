#pragma once
// The primitive colliders: box, sphere and capsule, each with a centre offset in local units.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
    NAURO_TYPE(BoxCollider, Collider)
public:
    Vector3 center{0.0f};
    Vector3 size{1.0f}; // local units, scaled by the transform

    static void Describe(TypeBuilder<BoxCollider>& t) {
        t.Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
    }

protected:
    ShapeKey GetShapeKey() const override { return {size.x, size.y, size.z}; }
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    Vector3 GetLocalCenter() const override { return center; }
};

class SphereCollider : public Collider {
    NAURO_TYPE(SphereCollider, Collider)
public:
    Vector3 center{0.0f};
    float radius = 0.5f; // scaled by the largest axis of the transform's scale

    static void Describe(TypeBuilder<SphereCollider>& t) {
        t.Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
    }

protected:
    ShapeKey GetShapeKey() const override { return {radius}; }
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    bool ResizeShape(btCollisionShape& shape, const Vector3& scale) const override;
    Vector3 GetLocalCenter() const override { return center; }
};

class CapsuleCollider : public Collider {
    NAURO_TYPE(CapsuleCollider, Collider)
public:
    Vector3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f; // end to end, caps included
    int direction = 1;   // axis of the height: 0 X, 1 Y, 2 Z

    static void Describe(TypeBuilder<CapsuleCollider>& t) {
        t.Field("center", &CapsuleCollider::center)
            .Field("radius", &CapsuleCollider::radius)
            .Field("height", &CapsuleCollider::height)
            .Field("direction", &CapsuleCollider::direction);
    }

protected:
    ShapeKey GetShapeKey() const override { return {radius, height, static_cast<float>(direction)}; }
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    Vector3 GetLocalCenter() const override { return center; }
};

} // namespace engine
