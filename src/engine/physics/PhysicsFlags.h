#pragma once
// How the physics module marks its Bullet objects, and how it keeps their boxes (module internals only).
class btCollisionObject;
class btCollisionWorld;

namespace engine::detail {

// A Bullet object's user index says what its user pointer is.
inline constexpr int kColliderObject = 1; // a Collider: queries, triggers and contact reports
inline constexpr int kBodyObject = 2;     // a Rigidbody: the simulated body, invisible to queries

// A collider's broadphase group is its layer bit; its mask says what kind of collider it is, so that queries
// can pass over triggers. Bodies have neither, so no query ever sees them.
inline constexpr int kSolidFlag = 1;
inline constexpr int kTriggerFlag = 2;

// Brings an object's broadphase box up to its pose, as Bullet's updateSingleAabb does, but leaves the broadphase
// alone when the box is the one it holds already (a sphere that only turned, a body at rest): re-filing an
// unchanged box costs as much as a moved one. The object must be in the world.
void RefreshBox(btCollisionWorld& world, btCollisionObject& object);

} // namespace engine::detail
