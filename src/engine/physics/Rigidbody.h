#pragma once
// A body the physics world moves: gravity, velocity, forces and collisions; or, when kinematic, one that follows
// its transform and pushes dynamic bodies aside. It carries the colliders on its object and below it (up to
// another rigidbody). Trigger and collision callbacks also reach the components of the rigidbody's object.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

class btRigidBody;
class btCollisionShape;
class btCompoundShape;

namespace engine {

class Collider;
class PhysicsWorld;

class Rigidbody : public Component {
    NAURO_TYPE(Rigidbody, Component)
public:
    float mass = 1.0f; // kilograms
    float drag = 0.0f; // linear damping per second
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false; // moved by its transform, not by forces

    static void Describe(TypeBuilder<Rigidbody>& t) {
        t.Field("mass", &Rigidbody::mass)
            .Field("drag", &Rigidbody::drag)
            .Field("angularDrag", &Rigidbody::angularDrag)
            .Field("useGravity", &Rigidbody::useGravity)
            .Field("isKinematic", &Rigidbody::isKinematic);
    }

    Rigidbody();
    ~Rigidbody() override;

    // World units per second.
    Vector3 GetVelocity() const;
    void SetVelocity(const Vector3& velocity);
    // Radians per second about each world axis; clamped to the maximum angular velocity.
    Vector3 GetAngularVelocity() const;
    void SetAngularVelocity(const Vector3& angularVelocity);
    float GetMaxAngularVelocity() const { return _maxAngularVelocity; }
    void SetMaxAngularVelocity(float radiansPerSecond);

    // Centre of mass in the object's local frame; computed from the colliders until set.
    Vector3 GetCenterOfMass() const { return _centerOfMass; }
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    // Diagonal inertia in the body frame, kg m^2; computed from the colliders and mass until set.
    Vector3 GetInertiaTensor() const { return _inertia; }
    void SetInertiaTensor(const Vector3& inertia);
    void ResetInertiaTensor();

    // Forces in world space (AddRelativeForce: in the object's local frame). Force and Acceleration act over the
    // next fixed step; Impulse and VelocityChange change the velocity at once. Ignored while kinematic.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // Torques in world space (newton metres for Force, radians per second for VelocityChange, ...).
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    // World position of the centre of mass.
    Vector3 GetWorldCenterOfMass() const;
    const std::vector<Collider*>& GetColliders() const { return _colliders; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    PhysicsWorld* _world = nullptr;
    std::unique_ptr<btRigidBody> _body;
    std::unique_ptr<btCompoundShape> _compound;
    // The shape Bullet simulates: the one solid collider's own shape when it sits at the body's centre of mass
    // unrotated (no compound to walk, and shape pairs Bullet handles without allocating), else the compound.
    btCollisionShape* _simShape = nullptr;
    std::vector<Collider*> _colliders; // attached, kept by the world
    Vector3 _velocity{0.0f};
    Vector3 _angularVelocity{0.0f};
    Vector3 _stepStartVelocity{0.0f}; // before the last step: what a collision in it reports
    Vector3 _pendingForce{0.0f};      // newtons, for the next step
    Vector3 _pendingAcceleration{0.0f};
    Vector3 _pendingTorque{0.0f};
    Vector3 _pendingAngularAcceleration{0.0f};
    float _maxAngularVelocity = 7.0f;
    Vector3 _centerOfMass{0.0f};
    Vector3 _inertia{1.0f};
    bool _customCenterOfMass = false;
    bool _customInertia = false;
    bool _compoundDirty = true;
    // Last synced state, to see what game code changed since.
    Vector3 _writtenPosition{0.0f};
    Quaternion _writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float _syncedMass = -1.0f;
    bool _syncedKinematic = false;
    bool _syncedGravity = true;
    int _layer = -1;
    uint32_t _index = 0;
};

} // namespace engine
