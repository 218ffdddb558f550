/*
 * Keeps a body's motion state and turns forces into motion. Velocities are read from the Bullet
 * body while there is one and from stored copies otherwise. Lasting forces and torques add up in
 * pending sums, which the world's next fixed step applies and clears, while impulses and velocity
 * changes take effect at once. Changes to centre of mass or inertia only set flags and values here
 * for the world to pick up later.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() {
    // The world lists its bodies by raw pointer, so a registered one must leave that list before
    // its memory goes.
    if (_world) _world->Unregister(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().Register(*this); }
void Rigidbody::OnDisable() {
    if (_world) _world->Unregister(*this);
}

Vector3 Rigidbody::GetVelocity() const { return _body ? detail::FromBt(_body->getLinearVelocity()) : _velocity; }

void Rigidbody::SetVelocity(const Vector3& velocity) {
    _velocity = velocity;
    if (_body) _body->setLinearVelocity(detail::ToBt(velocity));
}

Vector3 Rigidbody::GetAngularVelocity() const {
    return _body ? detail::FromBt(_body->getAngularVelocity()) : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& angularVelocity) {
    Vector3 w = angularVelocity;
    const float length = glm::length(w);
    // Scaling the whole vector keeps the spin axis: with a limit of 7, (0, 14, 0) becomes (0, 7,
    // 0).
    if (length > _maxAngularVelocity) w *= _maxAngularVelocity / length;
    _angularVelocity = w;
    if (_body) _body->setAngularVelocity(detail::ToBt(w));
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    _maxAngularVelocity = std::max(0.0f, radiansPerSecond);
    // Setting the current spin again applies a lowered limit at once; a limit of 0 stops rotation.
    SetAngularVelocity(GetAngularVelocity());
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    _centerOfMass = local;
    _customCenterOfMass = true;
    _compoundDirty = true;
}

void Rigidbody::ResetCenterOfMass() {
    _customCenterOfMass = false;
    _compoundDirty = true;
}

void Rigidbody::SetInertiaTensor(const Vector3& inertia) {
    _inertia = glm::max(inertia, Vector3(1e-7f));
    _customInertia = true;
    _syncedMass = -1.0f; // re-applied at the next sync
}

void Rigidbody::ResetInertiaTensor() {
    _customInertia = false;
    _syncedMass = -1.0f;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    // Without a Bullet body the force is dropped, not saved for later.
    if (isKinematic || !_body) return;
    switch (mode) {
        case ForceMode::Force:
            _pendingForce += force;
            break;
        case ForceMode::Acceleration:
            _pendingAcceleration += force;
            break;
        case ForceMode::Impulse:
            // An impulse of 10 on a mass of 2 adds 5 to the velocity; the floor prevents division
            // by zero.
            SetVelocity(GetVelocity() + force / std::max(mass, 1e-7f));
            break;
        case ForceMode::VelocityChange:
            SetVelocity(GetVelocity() + force);
            break;
    }
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    AddForce(GetTransform().TransformDirection(force), mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (isKinematic || !_body) return;
    // Impulse and velocity change go through the world inertia, as the body would respond to them.
    const btMatrix3x3& invInertia = _body->getInvInertiaTensorWorld();
    switch (mode) {
        case ForceMode::Force:
            _pendingTorque += torque;
            break;
        case ForceMode::Acceleration:
            // The step multiplies this by its duration and adds it to the spin, without involving
            // inertia.
            _pendingAngularAcceleration += torque;
            break;
        case ForceMode::Impulse:
            SetAngularVelocity(GetAngularVelocity() + detail::FromBt(invInertia * detail::ToBt(torque)));
            break;
        case ForceMode::VelocityChange:
            SetAngularVelocity(GetAngularVelocity() + torque);
            break;
    }
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    AddTorque(GetTransform().TransformDirection(torque), mode);
}

// Goes by the transform, so a move by game code shows before the next sync.
Vector3 Rigidbody::GetWorldCenterOfMass() const { return GetTransform().TransformPoint(_centerOfMass); }

} // namespace engine
