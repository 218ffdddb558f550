#pragma once
// Value types of the physics queries and callbacks: rays, bounds, hits, contacts.
#include <limits>
#include <vector>

#include "engine/math/Types.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;
class GameObject;

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// A half-line; the direction is kept unit length (zero for a zero direction).
struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    Ray(const Vector3& o, const Vector3& d);
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// An axis-aligned box in world units.
struct Bounds {
    Vector3 center{0.0f};
    Vector3 extents{0.0f}; // half the size

    Bounds() = default;
    Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
    Vector3 GetSize() const { return extents * 2.0f; }
    Vector3 GetMin() const { return center - extents; }
    Vector3 GetMax() const { return center + extents; }
    void SetMinMax(const Vector3& min, const Vector3& max);
    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& other);
    bool Contains(const Vector3& point) const;
    bool Intersects(const Bounds& other) const;
};

// When queries report trigger colliders: as the physics settings say, never, or always.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

// How AddForce and AddTorque change the motion: over the next fixed step (Force: mass-dependent;
// Acceleration: not) or at once (Impulse: mass-dependent; VelocityChange: not).
enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

// What a query hit. The pointers stay valid until the collider is destroyed; keep a Ref to hold on longer.
struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr; // the collider's attached rigidbody, if any
    Transform* transform = nullptr; // the collider's transform
    Vector3 point{0.0f};            // world position of the hit
    Vector3 normal{0.0f};           // surface normal at the hit, unit length
    float distance = 0.0f;          // from the query's origin along its direction, world units

    GameObject* GetGameObject() const;
};

struct ContactPoint {
    Vector3 point{0.0f};  // world position
    Vector3 normal{0.0f}; // from the other collider towards this one
    float separation = 0.0f;
};

// A collision as one side sees it: everything names the other side. Valid during the callback only.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Vector3 relativeVelocity{0.0f}; // the other's velocity minus this one's, world units per second
    std::vector<ContactPoint> contacts;

    int ContactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

} // namespace engine
