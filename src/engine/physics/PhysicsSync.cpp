// Registration of colliders and bodies, and copying their state into Bullet.
#include <btBulletDynamicsCommon.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsFlags.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// Keeps 1 << layer a valid shift of a 32-bit int: layer 40 becomes 31 and -1 becomes 0.
int ClampLayer(int layer) { return std::clamp(layer, 0, 31); }

// The volume of the shape's bounding box, which serves as a weight and not as an exact volume: a
// sphere of radius 1 gives 8. The lower limit keeps sums of these from being zero where callers
// divide by them.
float BoxVolume(const btCollisionShape& shape) {
    btVector3 min, max;
    shape.getAabb(btTransform::getIdentity(), min, max);
    const btVector3 d = max - min;
    return std::max(d.x() * d.y() * d.z(), 1e-9f);
}

// The nearest registered rigidbody at or above the collider's object.
Rigidbody* FindBody(const Collider& c) {
    // A disabled body is passed over and the search goes on upwards, so the collider can belong to
    // an active body further up.
    for (const Transform* t = &c.GetTransform(); t; t = t->GetParent())
        if (Rigidbody* rb = t->GetGameObject().GetComponent<Rigidbody>(); rb && rb->IsActiveAndEnabled()) return rb;
    return nullptr;
}

// The collider's own object is static even when it is attached; the simulated motion belongs to
// the separate btRigidBody. CF_NO_CONTACT_RESPONSE lets Bullet find a trigger's contacts without
// pushing anything.
void ApplyColliderFlags(btCollisionObject& o, bool trigger, bool attached) {
    int flags = o.getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT;
    flags = trigger ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE
                    : flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    // Static colliders sleep: Bullet then skips pairs of two of them. Colliders that move with a body stay awake.
    o.forceActivationState(attached ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

} // namespace

// Does nothing for a collider that is registered already. The body is attached before the first
// sync, so that AddToBullet sets the right activation state and marks the body's compound for a
// rebuild.
void PhysicsWorld::Register(Collider& c) {
    if (c._world) return;
    c._world = this;
    c._index = static_cast<uint32_t>(_colliders.size());
    _colliders.push_back(&c);
    c._object = std::make_unique<btCollisionObject>();
    c._object->setUserPointer(&c);
    c._object->setUserIndex(detail::kColliderObject);
    c._shapeScale = Vector3(-1.0f); // forces the first build
    c._poseVersion = ~uint64_t{0};  // and the first pose
    c._layer = ClampLayer(c.GetGameObject().layer);
    c._trigger = c.isTrigger;
    c._parent = c.GetTransform().GetParent();
    AttachCollider(c);
    SyncCollider(c);
}

// Takes the collider out of Bullet and out of its body's compound first, and only then frees the
// object and the shape they pointed to.
void PhysicsWorld::Unregister(Collider& c) {
    if (c._world != this) return;
    RemoveFromBullet(c);
    DetachCollider(c);
    Collider* last = _colliders.back();
    // Fills the gap with the last collider instead of shifting the rest: removing index 1 of four
    // moves the one at 3 to slot 1 and changes its _index. The order of _colliders is not kept.
    _colliders[c._index] = last;
    last->_index = c._index;
    _colliders.pop_back();
    c._object.reset();
    c._shape.reset();
    c._world = nullptr;
}

void PhysicsWorld::AttachCollider(Collider& c) {
    Rigidbody* rb = FindBody(c);
    // A body that is not registered here counts as none. Unregister clears the body's _world
    // before it reattaches the colliders, so none can go back to the leaving body.
    if (rb && rb->_world != this) rb = nullptr;
    if (rb == c._attached) return;
    DetachCollider(c);
    c._attached = rb;
    if (rb) {
        rb->_colliders.push_back(&c);
        rb->_compoundDirty = true;
    }
    // Gaining or losing a body changes whether the object sleeps, so Bullet has to judge its pairs
    // again.
    if (c._inBulletWorld) {
        ApplyColliderFlags(*c._object, c._trigger, c._attached != nullptr);
        RefreshPairs(*c._object);
    }
}

void PhysicsWorld::DetachCollider(Collider& c) {
    Rigidbody* rb = c._attached;
    if (!rb) return;
    std::erase(rb->_colliders, &c);
    // Must come before _attached is cleared, because ReleaseShape finds the compound through it.
    ReleaseShape(c);
    rb->_compoundDirty = true;
    c._attached = nullptr;
}

void PhysicsWorld::AddToBullet(Collider& c) {
    // Without a shape the collider stays out of Bullet, and SyncCollider tries again at each sync.
    if (c._inBulletWorld || !c._shape) return;
    c._object->setCollisionShape(c._shape.get());
    ApplyColliderFlags(*c._object, c._trigger, c._attached != nullptr);
    // Layer 3 gives group 8. The mask holds the collider's kind, not the layers it meets.
    _world->addCollisionObject(c._object.get(), 1 << c._layer, c._trigger ? detail::kTriggerFlag : detail::kSolidFlag);
    c._inBulletWorld = true;
    // RebuildCompound takes only colliders that are in the Bullet world, so entering or leaving it
    // changes the body.
    if (c._attached) c._attached->_compoundDirty = true;
}

void PhysicsWorld::RemoveFromBullet(Collider& c) {
    if (!c._inBulletWorld) return;
    _world->removeCollisionObject(c._object.get());
    c._inBulletWorld = false;
    if (c._attached) c._attached->_compoundDirty = true;
}

void PhysicsWorld::RefreshPairs(btCollisionObject& object) {
    // An object outside the world has no proxy and nothing to refresh. For one inside, Bullet
    // makes the proxy anew from its filter and current box, which drops the old pairs.
    if (object.getBroadphaseHandle()) _world->refreshBroadphaseProxy(&object);
}

// Brings the Bullet object up to the component in a fixed order: parent, shape, layer and trigger
// flag, pose, then the world entry. The cached values let an unchanged collider get through
// without touching Bullet. RebuildCompound calls this too, so that it reads fresh poses.
void PhysicsWorld::SyncCollider(Collider& c) {
    const Transform& t = c.GetTransform();
    // A new parent may mean another body above the collider, so the owner is looked up again.
    if (t.GetParent() != c._parent) {
        c._parent = t.GetParent();
        AttachCollider(c);
    }
    // Most colliders do not move from one sync to the next; their transform's version tells, without the walk
    // up the hierarchy that working out world values takes.
    const uint64_t version = t.HierarchyVersion();
    const Vector3 center = c.GetLocalCenter();
    // The centre is compared separately because it belongs to the collider and not to the
    // transform. When both match, the cached scale, position and rotation are reused.
    const bool poseHolds = version == c._poseVersion && center == c._poseCenter;
    const Vector3 scale = poseHolds ? c._shapeScale : glm::abs(t.GetLossyScale());
    const Collider::ShapeKey key = c.GetShapeKey();
    bool rebuilt = false, resized = false;
    if (key != c._shapeKey || scale != c._shapeScale) {
        // Resizing in place keeps the same shape pointer, so the object can stay in the world. If
        // that is not possible, the shape is built anew.
        if (c._shape && c.ResizeShape(*c._shape, scale)) {
            resized = true;
            // The body's compound and mass follow the new size at its next sync.
            if (c._attached) c._attached->_compoundDirty = true;
        } else {
            // The object and the compound must let go of the old shape before the assignment below
            // frees it. The collider is put back by AddToBullet further down.
            RemoveFromBullet(c);
            ReleaseShape(c);
            c._shape = c.BuildShape(scale);
            rebuilt = true;
        }
        c._shapeKey = key;
        c._shapeScale = scale;
    }
    const int layer = ClampLayer(c.GetGameObject().layer);
    const bool flagsChanged = layer != c._layer || c.isTrigger != c._trigger;
    if (flagsChanged) {
        c._layer = layer;
        c._trigger = c.isTrigger;
        if (c._attached) c._attached->_compoundDirty = true;
    }
    const Vector3 position = poseHolds ? c._position : t.TransformPoint(center);
    const Quaternion rotation = poseHolds ? c._rotation : t.GetRotation();
    c._poseVersion = version;
    c._poseCenter = center;
    // Compares the world values, so a new version that leads to the same pose does not touch
    // Bullet.
    const bool moved = position != c._position || rotation != c._rotation;
    // A rebuilt shape writes the pose even if it is equal to the cached one, which covers a first
    // sync where the pose matches the initial values.
    if (moved || rebuilt) {
        c._position = position;
        c._rotation = rotation;
        c._object->setWorldTransform(detail::ToBt(position, rotation));
    }
    // New and rebuilt colliders end here, since AddToBullet sets the flags and the filter itself.
    if (!c._inBulletWorld) {
        AddToBullet(c);
        return;
    }
    if (flagsChanged) {
        btBroadphaseProxy* proxy = c._object->getBroadphaseHandle();
        // The filter is written first, because RefreshPairs makes the new proxy from it. That also
        // takes in the current box, so a move in the same sync needs no RefreshBox.
        proxy->m_collisionFilterGroup = 1 << c._layer;
        proxy->m_collisionFilterMask = c._trigger ? detail::kTriggerFlag : detail::kSolidFlag;
        ApplyColliderFlags(*c._object, c._trigger, c._attached != nullptr);
        RefreshPairs(*c._object);
    } else if (moved || resized) {
        detail::RefreshBox(*_world, *c._object);
    }
}

// ---- rigidbodies ----

void PhysicsWorld::Register(Rigidbody& rb) {
    if (rb._world) return;
    rb._world = this;
    rb._index = static_cast<uint32_t>(_bodies.size());
    _bodies.push_back(&rb);
    // The body owns a compound for its whole registration, while _simShape is what Bullet
    // simulates: the compound or a single collider's shape.
    rb._compound = std::make_unique<btCompoundShape>();
    rb._simShape = rb._compound.get();
    // There is no motion state, since SyncBody writes the pose. The mass is kept above zero
    // because Bullet takes zero mass as static.
    btRigidBody::btRigidBodyConstructionInfo info(std::max(rb.mass, 1e-7f), nullptr, rb._compound.get(),
                                                  detail::ToBt(rb._inertia));
    info.m_friction = 0.6f;
    info.m_restitution = 0.0f;
    rb._body = std::make_unique<btRigidBody>(info);
    rb._body->setUserPointer(&rb);
    rb._body->setUserIndex(detail::kBodyObject);
    // Without this flag addRigidBody would overwrite the body's gravity with the world's, and
    // useGravity would have no effect.
    rb._body->setFlags(rb._body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb._body->setSleepingThresholds(0.0f, 0.0f);
    rb._body->setLinearVelocity(detail::ToBt(rb._velocity));
    rb._body->setAngularVelocity(detail::ToBt(rb._angularVelocity));
    rb._layer = ClampLayer(rb.GetGameObject().layer);
    // Values that differ from the current ones make the first SyncBody write mass and gravity.
    rb._syncedMass = -1.0f;
    rb._syncedGravity = !rb.useGravity;
    rb._compoundDirty = true;
    // Take over the colliders on this object and below, up to another body.
    for (Collider* c : rb.GetGameObject().GetComponentsInChildren<Collider>(false))
        if (c->_world == this) AttachCollider(*c);
    // Comes last, so that the first compound already holds the colliders just taken over.
    SyncBody(rb);
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
    if (rb._world != this) return;
    // Kept on the component, from where Register gives them to the new btRigidBody if the body
    // comes back.
    rb._velocity = detail::FromBt(rb._body->getLinearVelocity());
    rb._angularVelocity = detail::FromBt(rb._body->getAngularVelocity());
    if (rb._body->isInWorld()) _world->removeRigidBody(rb._body.get());
    Rigidbody* last = _bodies.back();
    _bodies[rb._index] = last;
    last->_index = rb._index;
    _bodies.pop_back();
    rb._world = nullptr;
    // Its colliders go to the next body up, or become static.
    const std::vector<Collider*> colliders = rb._colliders;
    // Runs over a copy because each AttachCollider erases its collider from rb._colliders. The
    // Bullet body and the compound are freed only afterwards, as ReleaseShape still works on both.
    for (Collider* c : colliders)
        AttachCollider(*c);
    rb._colliders.clear();
    rb._body.reset();
    rb._compound.reset();
    rb._simShape = nullptr;
}

void PhysicsWorld::ReleaseShape(Collider& c) {
    Rigidbody* rb = c._attached;
    if (!rb || !c._shape) return;
    // The body must not keep a shape the collider is about to free; it is rebuilt at the next sync.
    if (rb->_compound) rb->_compound->removeChildShape(c._shape.get());
    // If the body was simulated as this very shape, it falls back to the compound, which lives as
    // long as the registration.
    if (rb->_simShape == c._shape.get()) {
        rb->_simShape = rb->_compound.get();
        if (rb->_body) rb->_body->setCollisionShape(rb->_simShape);
    }
    rb->_compoundDirty = true;
}

// Builds the body's shape from its solid colliders, then the centre of mass, then mass and
// inertia, since each step needs the one before.
void PhysicsWorld::RebuildCompound(Rigidbody& rb) {
    // The body is built from where its colliders are now.
    for (size_t i = 0; i < rb._colliders.size(); ++i)
        SyncCollider(*rb._colliders[i]);
    btCompoundShape& compound = *rb._compound;
    while (compound.getNumChildShapes() > 0)
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    const Transform& t = rb.GetTransform();
    std::vector<Collider*>& solid = _solidScratch;
    solid.clear();
    for (Collider* c : rb._colliders) {
        // Triggers add neither shape nor mass, and a collider outside the Bullet world may have no
        // shape.
        if (!c->_inBulletWorld || c->_trigger) continue;
        if (!c->CanMoveWithBody()) {
            Debug::LogWarning("The concave MeshCollider on '" + c->GetName() + "' cannot move with the Rigidbody on '" +
                              rb.GetName() + "'; make it convex. It is left out of the body.");
            continue;
        }
        solid.push_back(c);
    }
    // Averages the collider centres in the body's local space, weighted by box volume: volume 1 at
    // x = 0 and volume 2 at x = 3 give x = 2.
    if (!rb._customCenterOfMass) {
        Vector3 sum(0.0f);
        float volume = 0.0f;
        for (Collider* c : solid) {
            const float v = BoxVolume(*c->_shape);
            sum += t.InverseTransformPoint(c->_position) * v;
            volume += v;
        }
        rb._centerOfMass = volume > 0.0f ? sum / volume : Vector3(0.0f);
    }
    // Bullet turns a body about its origin, so the body's frame sits at the centre of mass and the
    // children are placed relative to that point.
    const Vector3 bodyPosition = t.TransformPoint(rb._centerOfMass);
    const Quaternion inverse = glm::inverse(t.GetRotation());
    btCollisionShape* simShape = &compound;
    for (Collider* c : solid) {
        const btTransform local(detail::ToBt(inverse * c->_rotation),
                                detail::ToBt(inverse * (c->_position - bodyPosition)));
        compound.addChildShape(local, c->_shape.get());
        // One collider at the centre of mass, unrotated: the body can be that shape itself.
        // (Offsets below float rounding at the body's distance from the origin count as none.)
        const btScalar near = 1e-5f * std::max(1.0f, glm::length(bodyPosition));
        const btQuaternion q = local.getRotation();
        // The length of the quaternion's vector part is the sine of half the angle, so it is zero
        // for no rotation whichever sign the quaternion has.
        const btScalar turn = btVector3(q.x(), q.y(), q.z()).length();
        // The allowed offset grows with the distance from the world origin: 0.00001 up to one unit
        // away, 0.01 at 1000 units.
        if (solid.size() == 1 && local.getOrigin().length() <= near && turn <= 1e-6f) simShape = c->_shape.get();
    }
    if (rb._simShape != simShape) {
        rb._simShape = simShape;
        rb._body->setCollisionShape(simShape);
    }
    // Cleared only here, because the collider syncs at the top may have set it again.
    rb._compoundDirty = false;
    UpdateMassProperties(rb);
}

void PhysicsWorld::UpdateMassProperties(Rigidbody& rb) {
    const float mass = std::max(rb.mass, 1e-7f);
    btCompoundShape& compound = *rb._compound;
    if (!rb._customInertia) {
        const int n = compound.getNumChildShapes();
        float total = 0.0f;
        for (int i = 0; i < n; ++i)
            total += BoxVolume(*compound.getChildShape(i));
        Vector3 inertia(0.0f);
        for (int i = 0; i < n; ++i) {
            const btCollisionShape& shape = *compound.getChildShape(i);
            // Each child gets a share of the mass by box volume: with volumes 1 and 3 and mass 8,
            // the shares are 2 and 6.
            const float m = mass * BoxVolume(shape) / total;
            btVector3 own;
            shape.calculateLocalInertia(m, own);
            const Vector3 d = detail::FromBt(compound.getChildTransform(i).getOrigin());
            // Moves each child's own inertia to the centre of mass by the parallel axis theorem: 2
            // units of mass at (3, 0, 0) add (0, 18, 18).
            inertia +=
                detail::FromBt(own) + m * Vector3(d.y * d.y + d.z * d.z, d.x * d.x + d.z * d.z, d.x * d.x + d.y * d.y);
        }
        // Without colliders: a solid ball of half a metre.
        rb._inertia = n > 0 ? glm::max(inertia, Vector3(1e-7f)) : Vector3(0.1f * mass);
    }
    btRigidBody& body = *rb._body;
    if (rb.isKinematic) {
        // Bullet marks a body of zero mass as static, so that flag is removed again when the
        // kinematic one is set.
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(mass, detail::ToBt(rb._inertia));
    }
    body.updateInertiaTensor();
    rb._syncedMass = rb.mass;
    rb._syncedKinematic = rb.isKinematic;
}

// Copies a body's component state into Bullet: shape and mass first, then gravity, layer and pose.
// The pose comes after the rebuild because it depends on the centre of mass. Adding the body again
// is left to the end, so that it happens once with everything in place.
void PhysicsWorld::SyncBody(Rigidbody& rb) {
    btRigidBody& body = *rb._body;
    const Transform& t = rb.GetTransform();
    // Mass and kinematic changes are re-added (Bullet files bodies by kind); read before a rebuild applies them.
    const bool massChanged = rb.isKinematic != rb._syncedKinematic || rb.mass != rb._syncedMass;
    bool readd = !body.isInWorld() || massChanged;
    bool reshaped = false;
    if (rb._compoundDirty) {
        const btCollisionShape* before = rb._simShape;
        // Read now, because the rebuild may free this shape; afterwards the old pointer is only
        // compared.
        const int beforeType = before->getShapeType();
        RebuildCompound(rb);
        // A new shape, or one of another kind, needs new collision pairs; the same shape resized (a compound
        // tells its pairs through its revision) only a new bounding box.
        if (rb._simShape != before || rb._simShape->getShapeType() != beforeType) readd = true;
        reshaped = true;
    }
    // A rebuild has already done this and updated the synced values, so it runs only when mass or
    // kind changed alone.
    if (rb.isKinematic != rb._syncedKinematic || rb.mass != rb._syncedMass) UpdateMassProperties(rb);
    if (rb.useGravity != rb._syncedGravity) {
        body.setGravity(rb.useGravity ? detail::ToBt(gravity) : btVector3(0, 0, 0));
        rb._syncedGravity = rb.useGravity;
    }
    const int layer = ClampLayer(rb.GetGameObject().layer);
    if (layer != rb._layer) {
        rb._layer = layer;
        readd = true;
    }
    const Vector3 position = t.GetPosition();
    const Quaternion rotation = t.GetRotation();
    // Compared with the pose last recorded, so an unmoved transform does not overwrite the body's.
    const bool moved = position != rb._writtenPosition || rotation != rb._writtenRotation;
    if (moved || readd || reshaped) {
        const btTransform frame(detail::ToBt(rotation), detail::ToBt(t.TransformPoint(rb._centerOfMass)));
        body.setWorldTransform(frame);
        // A kinematic body's velocity comes from how far it moved; a dynamic body is simply placed.
        if (!rb.isKinematic) body.setInterpolationWorldTransform(frame);
        rb._writtenPosition = position;
        rb._writtenRotation = rotation;
    }
    if (readd) {
        // Bullet files a body when it is added, so it has to leave first for a new kind or shape
        // to count.
        if (body.isInWorld()) _world->removeRigidBody(&body);
        _world->addRigidBody(&body, 0, 0);
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else if (moved || reshaped) {
        detail::RefreshBox(*_world, body);
    }
}

} // namespace engine
