#pragma once
// Base of the 3D colliders. A collider joins the physics world while it is enabled and its object active, and
// leaves it when it stops being so (pairs it was touching report exit at the next fixed step). Colliders under a
// Rigidbody (on its object or below it) move with that body; the others are static and follow their transform.
#include <array>
#include <memory>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
    NAURO_TYPE(Collider, Component)
public:
    // Overlaps report OnTriggerEnter/Stay/Exit and nothing is pushed apart.
    bool isTrigger = false;

    static void Describe(TypeBuilder<Collider>& t) { t.Field("isTrigger", &Collider::isTrigger); }

    Collider();
    ~Collider() override;

    // The rigidbody this collider moves with, or null when it is static (re-parenting shows at the next sync).
    Rigidbody* GetAttachedRigidbody() const { return _attached; }
    // World-space box around the collider; empty (at the transform, zero size) while it is not in the world.
    Bounds GetBounds() const;
    // A ray against this collider alone (world units; maxDistance may be kInfinity).
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
    // Whether the collider is in the physics world now (enabled, active and with a usable shape).
    bool IsInWorld() const;

protected:
    // The shape's parameters (size, radius, ...): a change rebuilds the shape at the next sync.
    using ShapeKey = std::array<float, 8>;
    virtual ShapeKey GetShapeKey() const = 0;
    // The shape in the collider's own frame, for world scale `scale` (absolute values); null when there is none.
    virtual std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const = 0;
    // Brings a shape this collider built up to its parameters and `scale` in place, if its kind allows (no new
    // shape, so the collider stays in the world and costs no allocation); false to have it rebuilt.
    virtual bool ResizeShape(btCollisionShape& /*shape*/, const Vector3& /*scale*/) const { return false; }
    // Offset of the shape's frame from the transform, in local (scaled) units.
    virtual Vector3 GetLocalCenter() const { return Vector3(0.0f); }
    // False for shapes a moving body cannot carry (concave meshes); such a collider is left out of its body.
    virtual bool CanMoveWithBody() const { return true; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    PhysicsWorld* _world = nullptr; // set while registered; the world outlives every scene
    Rigidbody* _attached = nullptr; // kept by the world as bodies come and go
    std::unique_ptr<btCollisionObject> _object;
    std::unique_ptr<btCollisionShape> _shape;
    ShapeKey _shapeKey{};
    Vector3 _shapeScale{-1.0f};
    const Transform* _parent = nullptr; // seen at the last sync: re-parenting may change the body
    Vector3 _position{0.0f};
    Quaternion _rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The transform's version and the centre the pose above was worked out from: unchanged, it still holds.
    uint64_t _poseVersion = ~uint64_t{0};
    Vector3 _poseCenter{0.0f};
    int _layer = -1;
    bool _trigger = false;
    bool _inBulletWorld = false;
    bool _shapeRebuilt = false;
    uint32_t _index = 0; // in the world's collider list
};

} // namespace engine
