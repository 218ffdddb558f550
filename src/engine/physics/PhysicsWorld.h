#pragma once
// The engine's physics system: Bullet underneath. Colliders and rigidbodies register here; each fixed step it
// copies transforms in, simulates, copies body poses out, and reports trigger and collision transitions.
// Game code talks to engine::Physics (queries, settings) and the components, never to this class directly.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsTypes.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
struct btOverlapFilterCallback;

namespace engine {

class Collider;
class Rigidbody;

class PhysicsWorld : public EngineSystem {
public:
    // Separation below which two solid colliders count as touching (world units).
    static constexpr float kContactOffset = 0.01f;

    PhysicsWorld();
    ~PhysicsWorld() override;

    // The world of the current engine.
    static PhysicsWorld& Get() { return Engine::Current().GetSystem<PhysicsWorld>(); }

    void OnFixedStep(float dt) override;

    // Copies every collider's and body's transform, shape, layer and flags into the simulation.
    void SyncTransforms();
    // Before a query: syncs once per frame (every time with auto-sync on), so objects moved since the last step
    // are where the query sees them.
    void PrepareQuery() {
        if (autoSyncTransforms || _syncedFrame != Time::frameCount) SyncForQuery();
    }

    Vector3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;
    bool queriesHitBackfaces = false;
    bool autoSyncTransforms = false;

    // The layer collision matrix (both ways at once). Defaults come from Config/Layers.json's
    // "$ignoreLayerCollisions": [["layerA", "layerB"], ...].
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    bool LayersCollide(int layerA, int layerB) const;
    // Reads "$ignoreLayerCollisions" from a layer table's JSON text; unknown names are logged and skipped.
    void LoadLayerCollisions(std::string_view layerTableJson, std::string_view fileName);

    size_t ColliderCount() const { return _colliders.size(); }
    size_t RigidbodyCount() const { return _bodies.size(); }
    // The Bullet world behind the queries (benchmarks compare against it directly).
    btDiscreteDynamicsWorld& BulletWorld() { return *_world; }

    // Registration, called by the components as they are enabled and disabled.
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);

    // Whether two Bullet objects may form a pair (the broadphase asks).
    bool ShouldPair(const btCollisionObject& a, const btCollisionObject& b) const;

private:
    struct PairState {
        uint64_t key = 0;   // the two instance ids, lower first
        Ref<Collider> a, b; // a has the lower instance id
        bool trigger = false;
        bool touched = false;
        bool entered = false;
    };
    enum class EventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };
    struct PendingEvent {
        EventKind kind;
        Ref<Collider> a, b;
        uint64_t key = 0;
    };
    // A contact of a pair entering this step, from a's side, for its enter callback.
    struct StepContact {
        uint64_t key;
        ContactPoint point;
    };

    void SyncForQuery();
    void SyncCollider(Collider& c);
    void SyncBody(Rigidbody& rb);
    void AddToBullet(Collider& c);
    void RemoveFromBullet(Collider& c);
    void RefreshPairs(btCollisionObject& object);
    void AttachCollider(Collider& c);
    void DetachCollider(Collider& c);
    void ReleaseShape(Collider& c);
    void RebuildCompound(Rigidbody& rb);
    void UpdateMassProperties(Rigidbody& rb);
    void AddBodyToBullet(Rigidbody& rb);
    void ApplyPendingForces(Rigidbody& rb, float dt);
    void WriteBack(Rigidbody& rb, float dt);
    void FindContacts();
    void DispatchEvents();
    void DeliverTrigger(EventKind kind, Collider& self, Collider& other);
    void DeliverCollision(EventKind kind, Collider& self, Collider& other, uint64_t key, bool flip);
    template <class F>
    void DeliverToObject(GameObject& go, F call);

    std::unique_ptr<btCollisionConfiguration> _config;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::unique_ptr<btOverlapFilterCallback> _filter;
    std::vector<Collider*> _colliders;
    std::vector<Rigidbody*> _bodies;
    std::array<uint32_t, 32> _ignoreMatrix{}; // bit b of entry a: layers a and b do not collide
    // Sorted by key, the order events are reported in; flat (as are the lists below) so that contacts
    // beginning and ending cost no allocation once the storage has grown.
    std::vector<PairState> _pairs;
    std::vector<PendingEvent> _events;
    std::vector<StepContact> _stepContacts;
    std::vector<ContactPoint> _collisionContacts; // storage lent to each Collision handed out
    std::vector<Collider*> _solidScratch;         // a body's solid colliders while its compound is rebuilt
    std::vector<Ref<Component>> _receivers;
    Vector3 _appliedGravity{0.0f, -9.81f, 0.0f};
    int64_t _syncedFrame = -1;
    bool _dispatching = false;
};

} // namespace engine
