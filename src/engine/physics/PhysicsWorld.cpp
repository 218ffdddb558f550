#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <btBulletDynamicsCommon.h>
#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Serialization.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsFlags.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

struct PairFilter : btOverlapFilterCallback {
    const PhysicsWorld* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return world->ShouldPair(*static_cast<const btCollisionObject*>(p0->m_clientObject),
                                 *static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
};

// The step refreshes only the bodies' bounding boxes: colliders' boxes are kept current by the sync, when game
// code moves them and when a body's write-back carries them along, so Bullet's own pass over every active
// object would do each of those a second time.
class EngineDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // (The world's only rigid bodies are the engine's Rigidbodies; colliders are plain collision objects.)
    void updateAabbs() override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
            if (btRigidBody* body = m_nonStaticRigidBodies[i]; body->isActive()) detail::RefreshBox(*this, *body);
    }

protected:
    // Contacts predicted ahead of a fast body exist only for bodies given a swept-sphere threshold, and the
    // engine gives none: Bullet's pass would work out every body's next pose only to find that out.
    void createPredictiveContacts(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0) {
                btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
                return;
            }
        }
        releasePredictiveContacts();
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
            m_nonStaticRigidBodies[i]->setHitFraction(1);
    }
};

} // namespace

void detail::RefreshBox(btCollisionWorld& world, btCollisionObject& object) {
    const btCollisionShape& shape = *object.getCollisionShape();
    btVector3 min, max;
    shape.getAabb(object.getWorldTransform(), min, max);
    // Room for contacts about to begin, and a moving body's box spans its whole step (as Bullet pads them).
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    min -= threshold;
    max += threshold;
    if (world.getDispatchInfo().m_useContinuous && object.getInternalType() == btCollisionObject::CO_RIGID_BODY &&
        !object.isStaticOrKinematicObject()) {
        btVector3 min2, max2;
        shape.getAabb(object.getInterpolationWorldTransform(), min2, max2);
        min.setMin(min2 - threshold);
        max.setMax(max2 + threshold);
    }
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    const auto same = [](const btVector3& a, const btVector3& b) {
        return a.x() == b.x() && a.y() == b.y() && a.z() == b.z();
    };
    if (same(min, proxy->m_aabbMin) && same(max, proxy->m_aabbMax)) return;
    if (object.isStaticObject() || (max - min).length2() < btScalar(1e12))
        world.getBroadphase()->setAabb(proxy, min, max, world.getDispatcher());
    else
        world.updateSingleAabb(&object); // a runaway box: Bullet's own handling reports it and stops the object
}

PhysicsWorld::PhysicsWorld() {
    _config = std::make_unique<btDefaultCollisionConfiguration>();
    _dispatcher = std::make_unique<btCollisionDispatcher>(_config.get());
    auto broadphase = std::make_unique<btDbvtBroadphase>();
    // New pairs of a moved object are searched for when its box leaves the fattened box it had: a cost per move.
    // (The deferred pass instead collides the whole moving tree with itself and the static one every step, which
    // grows faster than the scene: idle ghosts that sway inside their boxes would pay it every step.)
    broadphase->m_deferedcollide = false;
    // A moved box is re-filed in the tree (and its new pairs sought) only when it leaves the enlarged box it was
    // filed with; enlarging it ahead of the motion by its half-size lets a projectile fly a few steps per
    // re-filing instead of one. Pairs come from the enlarged boxes, contacts from the shapes, so nothing seen
    // changes.
    broadphase->setVelocityPrediction(1.0f);
    _broadphase = std::move(broadphase);
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _world = std::make_unique<EngineDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(), _config.get());
    _world->setGravity(detail::ToBt(gravity));
    // Static colliders update their boxes when they move; nothing else needs refreshing each step.
    _world->setForceUpdateAllAabbs(false);
    auto filter = std::make_unique<PairFilter>();
    filter->world = this;
    _world->getPairCache()->setOverlapFilterCallback(filter.get());
    _filter = std::move(filter);
    // Room for a busy scene's contacts up front, so their number reaching a new high costs no allocation mid-game.
    _events.reserve(256);
    _receivers.reserve(64);
    _pairs.reserve(1024);
    _stepContacts.reserve(1024);
    _collisionContacts.reserve(64);

    for (const auto& root : Resources::Roots()) {
        const auto file = root / "Config" / "Layers.json";
        std::ifstream in(file);
        if (!in) continue;
        std::stringstream text;
        text << in.rdbuf();
        LoadLayerCollisions(text.str(), "Config/Layers.json");
        break;
    }
}

PhysicsWorld::~PhysicsWorld() {
    // Scenes end before systems, so normally nothing is left; anything that is lets go of the world here.
    while (!_colliders.empty())
        Unregister(*_colliders.back());
    while (!_bodies.empty())
        Unregister(*_bodies.back());
}

// ---- layer collision matrix ----

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
        Debug::LogError("Physics.IgnoreLayerCollision: layers are 0 to 31 (got " + std::to_string(layerA) + " and " +
                        std::to_string(layerB) + ").");
        return;
    }
    const uint32_t bitB = 1u << layerB, bitA = 1u << layerA;
    const bool was = GetIgnoreLayerCollision(layerA, layerB);
    _ignoreMatrix[layerA] = ignore ? _ignoreMatrix[layerA] | bitB : _ignoreMatrix[layerA] & ~bitB;
    _ignoreMatrix[layerB] = ignore ? _ignoreMatrix[layerB] | bitA : _ignoreMatrix[layerB] & ~bitA;
    if (was == ignore) return;
    // Pairs were filtered when they formed; re-form them under the new matrix.
    for (Collider* c : _colliders)
        if (c->_inBulletWorld) RefreshPairs(*c->_object);
    for (Rigidbody* rb : _bodies)
        RefreshPairs(*rb->_body);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
    return (_ignoreMatrix[layerA] >> layerB) & 1u;
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const { return !((_ignoreMatrix[layerA] >> layerB) & 1u); }

void PhysicsWorld::LoadLayerCollisions(std::string_view layerTableJson, std::string_view fileName) {
    const nlohmann::json j = nlohmann::json::parse(layerTableJson, nullptr, false);
    // A broken table is reported by the layer loader; nothing more to say here.
    if (j.is_discarded() || !j.is_object() || !j.contains("$ignoreLayerCollisions")) return;
    const std::string where = "ERROR: " + std::string(fileName) + ": field '$ignoreLayerCollisions': ";
    const nlohmann::json& list = j["$ignoreLayerCollisions"];
    if (!list.is_array()) {
        Debug::LogError(where + "expected a list of [\"layer\", \"layer\"] pairs (ignored)");
        return;
    }
    for (const nlohmann::json& pair : list) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
            Debug::LogError(where + "expected a pair of layer names, found " + engine::detail::Quote(pair) +
                            " (skipped)");
            continue;
        }
        const int a = LayerMask::NameToLayer(pair[0].get<std::string>());
        const int b = LayerMask::NameToLayer(pair[1].get<std::string>());
        if (a < 0 || b < 0) {
            Debug::LogError(where + "unknown layer in " + engine::detail::Quote(pair) + " (skipped)");
            continue;
        }
        IgnoreLayerCollision(a, b, true);
    }
}

bool PhysicsWorld::ShouldPair(const btCollisionObject& a, const btCollisionObject& b) const {
    const int ka = a.getUserIndex(), kb = b.getUserIndex();
    if (ka == detail::kColliderObject && kb == detail::kColliderObject) {
        const auto* c0 = static_cast<const Collider*>(a.getUserPointer());
        const auto* c1 = static_cast<const Collider*>(b.getUserPointer());
        // Contacts are reported only where a rigidbody takes part, and never within one body.
        if (!c0->_attached && !c1->_attached) return false;
        if (c0->_attached == c1->_attached) return false;
        return LayersCollide(c0->_layer, c1->_layer);
    }
    if (ka == detail::kBodyObject && kb == detail::kBodyObject) {
        const auto* r0 = static_cast<const Rigidbody*>(a.getUserPointer());
        const auto* r1 = static_cast<const Rigidbody*>(b.getUserPointer());
        if (r0 == r1 || (r0->_syncedKinematic && r1->_syncedKinematic)) return false;
        return LayersCollide(r0->_layer, r1->_layer);
    }
    if ((ka == detail::kColliderObject && kb == detail::kBodyObject) ||
        (ka == detail::kBodyObject && kb == detail::kColliderObject)) {
        // A body is pushed by the solid static colliders; its own and other bodies' colliders are in their bodies.
        const auto* c = static_cast<const Collider*>((ka == detail::kColliderObject ? a : b).getUserPointer());
        const auto* rb = static_cast<const Rigidbody*>((ka == detail::kBodyObject ? a : b).getUserPointer());
        if (c->_attached || c->_trigger || rb->_syncedKinematic) return false;
        return LayersCollide(c->_layer, rb->_layer);
    }
    return false;
}

// ---- stepping ----

void PhysicsWorld::OnFixedStep(float dt) {
    if (_colliders.empty() && _bodies.empty() && _pairs.empty()) return;
    SyncTransforms();
    for (Rigidbody* rb : _bodies)
        ApplyPendingForces(*rb, dt);
    _world->stepSimulation(dt, 0);
    for (Rigidbody* rb : _bodies)
        WriteBack(*rb, dt);
    FindContacts();
    DispatchEvents();
}

void PhysicsWorld::SyncForQuery() {
    // Queries see colliders only (bodies have no query group); the bodies follow their transforms at the next
    // step's sync, which is where Bullet reads them.
    for (size_t i = 0; i < _colliders.size(); ++i)
        SyncCollider(*_colliders[i]);
    _syncedFrame = Time::frameCount;
}

void PhysicsWorld::SyncTransforms() {
    if (gravity != _appliedGravity) {
        _appliedGravity = gravity;
        _world->setGravity(detail::ToBt(gravity));
        for (Rigidbody* rb : _bodies)
            rb->_syncedGravity = !rb->useGravity; // re-applied below
    }
    for (size_t i = 0; i < _colliders.size(); ++i)
        SyncCollider(*_colliders[i]);
    for (size_t i = 0; i < _bodies.size(); ++i)
        SyncBody(*_bodies[i]);
}

void PhysicsWorld::ApplyPendingForces(Rigidbody& rb, float dt) {
    btRigidBody& body = *rb._body;
    rb._stepStartVelocity = detail::FromBt(body.getLinearVelocity());
    if (!rb.isKinematic) {
        const Vector3 force = rb._pendingForce + rb._pendingAcceleration * std::max(rb.mass, 1e-7f);
        if (force != Vector3(0.0f)) body.applyCentralForce(detail::ToBt(force));
        if (rb._pendingTorque != Vector3(0.0f)) body.applyTorque(detail::ToBt(rb._pendingTorque));
        if (rb._pendingAngularAcceleration != Vector3(0.0f))
            body.setAngularVelocity(body.getAngularVelocity() + detail::ToBt(rb._pendingAngularAcceleration * dt));
    }
    rb._pendingForce = rb._pendingAcceleration = rb._pendingTorque = rb._pendingAngularAcceleration = Vector3(0.0f);
}

void PhysicsWorld::WriteBack(Rigidbody& rb, float dt) {
    if (rb.isKinematic) return;
    btRigidBody& body = *rb._body;
    // Drag as a per-second damping that cannot reverse the motion.
    if (rb.drag > 0.0f) body.setLinearVelocity(body.getLinearVelocity() * (1.0f / (1.0f + rb.drag * dt)));
    btVector3 w = body.getAngularVelocity();
    if (rb.angularDrag > 0.0f) w *= 1.0f / (1.0f + rb.angularDrag * dt);
    if (w.length() > rb._maxAngularVelocity) w = w.normalized() * rb._maxAngularVelocity;
    body.setAngularVelocity(w);

    Transform& t = rb.GetTransform();
    const btTransform& frame = body.getWorldTransform();
    const Quaternion rot = glm::normalize(detail::FromBt(frame.getRotation()));
    const Vector3 offset = rot * (rb._centerOfMass * t.GetLossyScale());
    t.SetPositionAndRotation(detail::FromBt(frame.getOrigin()) - offset, rot);
    // Read back what the hierarchy stored, so the next sync does not take it for a move by game code.
    rb._writtenPosition = t.GetPosition();
    rb._writtenRotation = t.GetRotation();
    for (Collider* c : rb._colliders)
        SyncCollider(*c);
}

} // namespace engine
