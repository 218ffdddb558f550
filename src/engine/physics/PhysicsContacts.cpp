// Trigger and collision transitions: found from Bullet's contact manifolds after each step, reported in a stable
// order (by the pair's instance ids) once the step's bookkeeping is done, so callbacks may change anything.
#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsFlags.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// False for a collider with no body as well as for one whose body is kinematic, so two such solid
// colliders never make a collision pair.
bool MovesFreely(const Collider& c) { return c.GetAttachedRigidbody() && !c.GetAttachedRigidbody()->isKinematic; }

// Puts a's id in the high half and b's in the low half, so ids 3 and 7 give 0x0000000300000007 and
// sorting by key sorts by a, then b. The inner cast to 32 bits keeps a negative id from spilling
// into the other half. The order of the arguments matters, so callers pass the smaller id first.
uint64_t PairKey(const Collider& a, const Collider& b) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(a.GetInstanceID())) << 32) |
           static_cast<uint32_t>(b.GetInstanceID());
}

} // namespace

// Marks every known pair untouched, then lets the manifolds mark again those that still touch.
// What stays untouched is dropped by DispatchEvents, which must therefore run after this.
void PhysicsWorld::FindContacts() {
    for (PairState& pair : _pairs)
        pair.touched = false;
    _stepContacts.clear();
    const int count = _dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // Rigidbody objects store a Rigidbody in the same user pointer, so the casts below hold
        // only once both indices are checked.
        if (o0->getUserIndex() != detail::kColliderObject || o1->getUserIndex() != detail::kColliderObject) continue;
        auto* c0 = static_cast<Collider*>(o0->getUserPointer());
        auto* c1 = static_cast<Collider*>(o1->getUserPointer());
        const bool trigger = c0->_trigger || c1->_trigger;
        // Solid contacts are collisions only where a body moves under the simulation.
        if (!trigger && !MovesFreely(*c0) && !MovesFreely(*c1)) continue;
        // Triggers need real contact or overlap, while solid pairs already count as touching at a
        // gap of up to kContactOffset.
        const float threshold = trigger ? 0.0f : kContactOffset;
        bool touching = false;
        for (int p = 0; p < m->getNumContacts() && !touching; ++p)
            touching = m->getContactPoint(p).getDistance() <= threshold;
        if (!touching) continue;

        // Bullet may list the two colliders either way round. Ordering by id gives one key per
        // pair: ids 9 and 4 become a = 4, b = 9.
        const bool swap = c0->GetInstanceID() > c1->GetInstanceID();
        Collider* a = swap ? c1 : c0;
        Collider* b = swap ? c0 : c1;
        const uint64_t key = PairKey(*a, *b);
        // _pairs stays sorted by key, so this finds either the pair itself or the place where
        // inserting it keeps the order.
        auto it = std::lower_bound(_pairs.begin(), _pairs.end(), key,
                                   [](const PairState& p, uint64_t k) { return p.key < k; });
        if (it == _pairs.end() || it->key != key) {
            it = _pairs.insert(it, PairState{});
            it->key = key;
            it->a = a;
            it->b = b;
            // The kind is stored when the pair is first found, so its exit is of the same kind as
            // its enter.
            it->trigger = trigger;
        }
        PairState& pair = *it;
        pair.touched = true;
        // Contact points are needed only for the enter callback. Since entered is not set before
        // DispatchEvents, several manifolds of one new pair all add their points.
        if (pair.entered || trigger) continue;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& cp = m->getContactPoint(p);
            if (cp.getDistance() > threshold) continue;
            // Bullet's normal points from body 1 towards body 0; a's contacts point from b towards a.
            const Vector3 normal = detail::FromBt(cp.m_normalWorldOnB) * (swap ? -1.0f : 1.0f);
            const Vector3 point =
                (detail::FromBt(cp.getPositionWorldOnA()) + detail::FromBt(cp.getPositionWorldOnB())) * 0.5f;
            _stepContacts.push_back({key, ContactPoint{point, normal, cp.getDistance()}});
        }
    }
}

// Works in two passes: the first settles _pairs and queues events without calling out, the second
// runs the callbacks. The events follow the key order of _pairs.
void PhysicsWorld::DispatchEvents() {
    _events.clear();
    size_t kept = 0;
    for (size_t i = 0; i < _pairs.size(); ++i) {
        PairState& pair = _pairs[i];
        Collider* a = pair.a.Get();
        Collider* b = pair.b.Get();
        const bool valid = a && b && a->IsInWorld() && b->IsInWorld();
        // A pair that ended before it was ever reported as entered goes without an event, so no
        // exit comes without its enter.
        if (!pair.touched || !valid) {
            // A collider that left the world (disabled, deactivated) still hears the exit; a destroyed one cannot.
            if (pair.entered && a && b)
                _events.push_back(
                    {pair.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, pair.a, pair.b, pair.key});
            continue; // dropped
        }
        if (!pair.entered) {
            pair.entered = true;
            _events.push_back(
                {pair.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, pair.a, pair.b, pair.key});
        } else if (pair.trigger) {
            _events.push_back({EventKind::TriggerStay, pair.a, pair.b, pair.key});
        }
        // Closes the gaps in place and keeps the order that the search in FindContacts relies on.
        // If pair 1 of 0, 1, 2 is dropped, pair 2 moves to slot 1 and the list shrinks to two.
        if (kept != i) _pairs[kept] = std::move(pair);
        ++kept;
    }
    _pairs.resize(kept);
    for (size_t i = 0; i < _events.size(); ++i) {
        const PendingEvent& e = _events[i];
        const bool trigger =
            e.kind == EventKind::TriggerEnter || e.kind == EventKind::TriggerStay || e.kind == EventKind::TriggerExit;
        // Side 0 tells a about b, side 1 tells b about a. Both are looked up anew each time,
        // because the first side's callbacks may have destroyed one.
        for (int side = 0; side < 2; ++side) {
            // Earlier callbacks may have destroyed either side.
            Collider* self = (side == 0 ? e.a : e.b).Get();
            Collider* other = (side == 0 ? e.b : e.a).Get();
            if (!self || !other) break;
            if (trigger)
                DeliverTrigger(e.kind, *self, *other);
            else
                DeliverCollision(e.kind, *self, *other, e.key, side == 1);
        }
    }
    _events.clear();
}

template <class F>
void PhysicsWorld::DeliverToObject(GameObject& go, F call) {
    if (!go.IsActiveInHierarchy()) return;
    // Callbacks may add, remove or destroy anything; work on a checked copy of the list.
    const Ref<GameObject> object(&go);
    // _receivers is used as a stack: a delivery started from within a callback appends above base
    // and cuts back only its own entries. The loop goes by index because such growth may move the
    // storage.
    const size_t base = _receivers.size();
    for (const auto& c : go.Components())
        _receivers.emplace_back(c.get());
    for (size_t i = base; i < _receivers.size(); ++i) {
        // Checked before each call, so a callback that destroys or deactivates the object silences
        // the components after it.
        if (!object || !object->IsActiveInHierarchy()) break;
        if (Component* c = _receivers[i].Get()) call(*c);
    }
    _receivers.resize(base);
}

void PhysicsWorld::DeliverTrigger(EventKind kind, Collider& self, Collider& other) {
    const Ref<Collider> otherRef(&other);
    const auto call = [&](Component& c) {
        // Looked up for each component, since the one before may have destroyed the other
        // collider.
        Collider* o = otherRef.Get();
        if (!o) return;
        if (kind == EventKind::TriggerEnter)
            c.OnTriggerEnter(*o);
        else if (kind == EventKind::TriggerStay)
            c.OnTriggerStay(*o);
        else
            c.OnTriggerExit(*o);
    };
    // The body and the object are noted before any callback runs, because self may be gone by the
    // time the second delivery starts.
    const Ref<Rigidbody> body(self.GetAttachedRigidbody());
    const Ref<GameObject> go(&self.GetGameObject());
    DeliverToObject(*go, call);
    // A body on the collider's own object was reached by the first delivery; without the
    // comparison its components would be called twice.
    if (Rigidbody* rb = body.Get(); rb && &rb->GetGameObject() != go.Get()) DeliverToObject(rb->GetGameObject(), call);
}

void PhysicsWorld::DeliverCollision(EventKind kind, Collider& self, Collider& other, uint64_t key, bool flip) {
    Collision collision;
    // Borrows the storage of _collisionContacts to save an allocation; the last line gives it
    // back. A nested delivery just finds an empty vector.
    collision.contacts.swap(_collisionContacts);
    collision.contacts.clear();
    collision.collider = &other;
    collision.rigidbody = other.GetAttachedRigidbody();
    collision.gameObject = &other.GetGameObject();
    collision.transform = &other.GetTransform();
    // The velocities going into the step, not what the solver left after the impact.
    const auto impact = [](const Collider& c) {
        const Rigidbody* rb = c.GetAttachedRigidbody();
        return rb ? rb->_stepStartVelocity : Vector3(0.0f);
    };
    // A collider without a body counts as still: if self falls at (0, -5, 0) onto such a collider,
    // the result is (0, 5, 0).
    collision.relativeVelocity = impact(other) - impact(self);
    // Only an entering pair has contacts this step (an exit finds none).
    for (const StepContact& c : _stepContacts)
        if (c.key == key) collision.contacts.push_back(c.point);
    // The stored normals point towards a, so b's copy is turned round to point towards b.
    if (flip)
        for (ContactPoint& p : collision.contacts)
            p.normal = -p.normal;
    const Ref<Collider> otherRef(&other);
    const auto call = [&](Component& c) {
        if (!otherRef) return;
        if (kind == EventKind::CollisionEnter)
            c.OnCollisionEnter(collision);
        else
            c.OnCollisionExit(collision);
    };
    const Ref<Rigidbody> body(self.GetAttachedRigidbody());
    const Ref<GameObject> go(&self.GetGameObject());
    DeliverToObject(*go, call);
    // As for triggers, the body's object hears it too unless it is the collider's own.
    if (Rigidbody* rb = body.Get(); rb && &rb->GetGameObject() != go.Get()) DeliverToObject(rb->GetGameObject(), call);
    _collisionContacts.swap(collision.contacts);
}

} // namespace engine
