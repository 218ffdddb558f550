/*
 * Answers ray, sphere sweep and sphere overlap queries against the current Bullet world. A ray or
 * sweep is first cut to a finite segment, which also brings the world up to date; a callback then
 * collects hits as fractions of that segment, and they are scaled back to distances and written
 * out as RaycastHit. The closest ray has its own tree walk with spheres solved directly, while the
 * other queries go through Bullet's tests. Queries for many hits share one sorted buffer that
 * belongs to the caller, and the versions returning vectors wrap those.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsFlags.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// The result goes into the callback's filter group and the layer mask into its filter mask. Bullet
// checks each against the opposite field of the object's proxy and needs both to match, so layer
// and solid/trigger kind are filtered together.
int QueryFlags(const PhysicsWorld& world, QueryTriggerInteraction triggers) {
    const bool hit = triggers == QueryTriggerInteraction::Collide ||
                     (triggers == QueryTriggerInteraction::UseGlobal && world.queriesHitTriggers);
    return detail::kSolidFlag | (hit ? detail::kTriggerFlag : 0);
}

// Up to this length a hit fraction is precise enough (1e-4 m); longer rays are cut off just past the far side of
// everything in the world, so that an unbounded ray keeps that precision.
constexpr float kPreciseLength = 1000.0f;

// A finite segment for Bullet.
struct Segment {
    btVector3 from, to;
    float length = 0.0f;
};

// Returns false when there is nothing to cast, and callers then report no hit. The negated
// comparison also rejects a NaN distance. `padding` is the radius of a swept sphere, whose centre
// may have to travel that much further.
bool MakeSegment(PhysicsWorld& world, const Ray& ray, float maxDistance, float padding, Segment& out) {
    if (!(maxDistance > 0.0f) || ray.direction == Vector3(0.0f)) return false;
    // This has to come before the broadphase box is read, or the cut below could be based on old
    // positions.
    world.PrepareQuery();
    out.length = maxDistance;
    if (maxDistance > kPreciseLength) {
        btVector3 min, max;
        world.BulletWorld().getBroadphase()->getBroadphaseAabb(min, max);
        // Per axis, the larger distance from the origin to either side of the world's box; the
        // length of this vector is therefore at least the distance to any point in the box. With
        // an origin at x = 5000 and a world from -10 to 10 on each axis it is (5010, 10, 10),
        // about 5010, so an infinite ray is cut to about 5011.
        const Vector3 far =
            glm::max(glm::abs(ray.origin - detail::FromBt(min)), glm::abs(ray.origin - detail::FromBt(max)));
        out.length = std::min(maxDistance, std::max(glm::length(far) + padding + 1.0f, kPreciseLength));
    }
    out.from = detail::ToBt(ray.origin);
    out.to = detail::ToBt(ray.GetPoint(out.length));
    return true;
}

// Relies on the user pointer of every object that a query can meet being its Collider. The hit
// holds plain pointers and owns none of them.
void FillHit(RaycastHit& hit, const btCollisionObject& object, float distance, const Vector3& point,
             const btVector3& normal) {
    auto* c = static_cast<Collider*>(object.getUserPointer());
    hit.collider = c;
    hit.rigidbody = c->GetAttachedRigidbody();
    hit.transform = &c->GetTransform();
    hit.distance = distance;
    hit.point = point;
    // The normal may arrive unnormalised or as zero; zero is passed on as it is instead of being
    // divided by its length.
    const float n = normal.length();
    hit.normal = n > 0.0f ? detail::FromBt(normal) / n : Vector3(0.0f);
}

// Where the segment `from` + t (`to` - `from`), t in [0, 1], enters a sphere; false for a miss and for a segment
// that starts inside (as Bullet's convex cast, which such a ray does not hit either).
bool SegmentHitsSphere(const btVector3& from, const btVector3& to, const btVector3& centre, btScalar radius,
                       btScalar& t, btVector3& normal) {
    // Solves a*t^2 + 2*b*t + c = 0 for the smaller root, the entry point. From (0,0,0) to (10,0,0)
    // with a sphere of radius 1 at (5,0,0): a = 100, b = -50, c = 24, disc = 100, so t = (50 - 10)
    // / 100 = 0.4 and the normal is (-1,0,0).
    const btVector3 d = to - from;
    const btVector3 m = from - centre;
    const btScalar a = d.dot(d);
    const btScalar b = m.dot(d);
    const btScalar c = m.dot(m) - radius * radius;
    // In order: the start is inside or on the sphere, the segment leads away from the centre, or
    // it has no length. Past this line a is positive, so the division below is sound, and t cannot
    // be negative.
    if (c <= 0 || b >= 0 || a <= 0) return false;
    const btScalar disc = b * b - a * c;
    if (disc < 0) return false;
    t = (-b - std::sqrt(disc)) / a;
    if (t > 1) return false;
    normal = (m + d * t) / radius;
    return true;
}

struct ClosestRay : btCollisionWorld::RayResultCallback {
    // Both ends must be set before the walk starts, because needsCollision solves spheres against
    // them.
    btVector3 from{0, 0, 0}, to{0, 0, 0};
    btVector3 normal{0, 0, 0};
    // The closest sphere, met in the broadphase pass (Bullet calls needsCollision as const).
    mutable btScalar sphereFraction = 1;
    mutable const btCollisionObject* sphereObject = nullptr;
    mutable btVector3 sphereNormal{0, 0, 0};

    // Spheres are solved here in closed form, a fraction of the cost of Bullet's general convex cast; Bullet
    // is then told to skip them.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Layer and trigger filtering comes first, so a sphere that the query excludes is never
        // solved.
        if (!RayResultCallback::needsCollision(proxy)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const btCollisionShape* shape = object->getCollisionShape();
        if (shape->getShapeType() != SPHERE_SHAPE_PROXYTYPE) return true;
        btScalar t = 0;
        btVector3 n;
        if (SegmentHitsSphere(from, to, object->getWorldTransform().getOrigin(),
                              static_cast<const btSphereShape*>(shape)->getRadius(), t, n) &&
            t < sphereFraction) {
            sphereFraction = t;
            sphereObject = object;
            sphereNormal = n;
        }
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Overwrites without comparing: Bullet reports only hits nearer than m_closestHitFraction,
        // which shrinks with each one accepted.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
    // Folds the closest sphere into the result.
    void Finish() {
        // The two kinds of hit are tracked apart, so Bullet may have recorded one that lies behind
        // the closest sphere. A sphere at 0.3 replaces a hit at 0.5; on a tie Bullet's hit stays.
        if (!sphereObject || (m_collisionObject && sphereFraction >= m_closestHitFraction)) return;
        m_closestHitFraction = sphereFraction;
        m_collisionObject = sphereObject;
        normal = sphereNormal;
    }
};

// A segment from + t (to - from), t in [0, 1], prepared for box tests: the inverse of its direction (huge
// where an axis does not change, so that the sums stay finite). The walk tests two boxes per node it visits,
// so the three slabs are worked out side by side.
struct SegmentSlabs {
#if defined(__SSE2__)
    __m128 from, inv;
    explicit SegmentSlabs(const btVector3& a, const btVector3& b) {
        const btVector3 d = b - a;
        float inverse[4] = {0, 0, 0, 0};
        // An infinite inverse times a zero offset would be NaN and spoil the comparisons. With a
        // large finite value, an axis that does not change gives a huge negative entry and a huge
        // positive exit while the start is between the faces, so it does not restrict the result.
        for (int axis = 0; axis < 3; ++axis)
            inverse[axis] = d[axis] != 0 ? 1 / d[axis] : btScalar(BT_LARGE_FLOAT);
        from = _mm_setr_ps(a.x(), a.y(), a.z(), 0.0f);
        inv = _mm_loadu_ps(inverse);
    }
    // Where the segment enters the box (0 if it starts inside), or a value above `limit` if it misses it or
    // enters past `limit`.
    btScalar Enter(const btDbvtVolume& box, btScalar limit) const {
        // Loads four floats from each corner, which relies on btVector3 holding a fourth component
        // and on btScalar being float.
        const __m128 t0 = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(&box.Mins()[0]), from), inv);
        const __m128 t1 = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(&box.Maxs()[0]), from), inv);
        // Per axis the nearer face is met first; the box is entered once every slab is, and left at the first
        // slab left. (The fourth lane is left out of both.)
        const __m128 nearT = _mm_min_ps(t0, t1), farT = _mm_max_ps(t0, t1);
        // The shuffles bring y and then z into the lowest lane, so the single-lane max and min
        // below combine x, y and z there.
        const __m128 enterYZX = _mm_shuffle_ps(nearT, nearT, _MM_SHUFFLE(3, 0, 2, 1));
        const __m128 enterZXY = _mm_shuffle_ps(nearT, nearT, _MM_SHUFFLE(3, 1, 0, 2));
        const __m128 leaveYZX = _mm_shuffle_ps(farT, farT, _MM_SHUFFLE(3, 0, 2, 1));
        const __m128 leaveZXY = _mm_shuffle_ps(farT, farT, _MM_SHUFFLE(3, 1, 0, 2));
        const __m128 enter = _mm_max_ss(_mm_max_ss(_mm_max_ss(nearT, _mm_setzero_ps()), enterYZX), enterZXY);
        const __m128 leave = _mm_min_ss(_mm_min_ss(_mm_min_ss(farT, _mm_set_ss(limit)), leaveYZX), leaveZXY);
        const btScalar e = _mm_cvtss_f32(enter);
        // For a segment from x = 0 to 10 and a box from x = 2 to 4 that it passes through, enter
        // is 0.2 and leave 0.4, giving 0.2. With a limit of 0.15, leave becomes 0.15 and the
        // result is 1.15, which callers see as a miss.
        return e <= _mm_cvtss_f32(leave) ? e : limit + 1;
    }
#else
    btVector3 from, inv;
    // Per axis, which corner is met first: 0 for the minimum, 1 for the maximum when the segment
    // runs in the negative direction. Picking it once here saves sorting the two faces for every
    // box.
    int near[3];
    explicit SegmentSlabs(const btVector3& a, const btVector3& b) : from(a) {
        const btVector3 d = b - a;
        for (int axis = 0; axis < 3; ++axis) {
            inv[axis] = d[axis] != 0 ? 1 / d[axis] : btScalar(BT_LARGE_FLOAT);
            near[axis] = inv[axis] < 0 ? 1 : 0;
        }
    }
    btScalar Enter(const btDbvtVolume& box, btScalar limit) const {
        const btVector3* bounds[2] = {&box.Mins(), &box.Maxs()};
        // Starting at 0 and `limit` clips the overlap of the slabs to the part of the segment
        // still of interest.
        btScalar enter = 0, leave = limit;
        for (int axis = 0; axis < 3; ++axis) {
            const btScalar t0 = ((*bounds[near[axis]])[axis] - from[axis]) * inv[axis];
            const btScalar t1 = ((*bounds[1 - near[axis]])[axis] - from[axis]) * inv[axis];
            enter = t0 > enter ? t0 : enter;
            leave = t1 < leave ? t1 : leave;
        }
        return enter <= leave ? enter : limit + 1;
    }
#endif
};

// The closest hit along a segment: the broadphase trees walked nearer child first, and nothing entered past the
// closest hit found so far (Bullet's own walk visits every box the whole segment crosses).
void ClosestRayWalk(btCollisionWorld& world, btDbvtBroadphase& broadphase, ClosestRay& cb) {
    const SegmentSlabs slabs(cb.from, cb.to);
    btTransform fromTransform, toTransform;
    fromTransform.setIdentity();
    fromTransform.setOrigin(cb.from);
    toTransform.setIdentity();
    toTransform.setOrigin(cb.to);
    struct Entry {
        const btDbvtNode* node;
        btScalar t;
    };
    constexpr int kDepth = 128;
    Entry stack[kDepth];
    // Needs both fractions, since a sphere hit does not lower m_closestHitFraction. It is
    // evaluated anew at each use because any leaf may shorten it.
    const auto closest = [&cb] { return std::min(cb.m_closestHitFraction, cb.sphereFraction); };
    // The trees share `cb`, so a hit found in the first already prunes the second.
    for (const btDbvt& tree : broadphase.m_sets) {
        if (!tree.m_root) continue;
        const btScalar rootT = slabs.Enter(tree.m_root->volume, closest());
        if (rootT > closest()) continue;
        int top = 0;
        stack[top++] = {tree.m_root, rootT};
        while (top > 0) {
            const Entry e = stack[--top];
            // The entry was within reach when pushed, but a closer hit may have been found since.
            if (e.t > closest()) continue;
            if (e.node->isleaf()) {
                auto* proxy = static_cast<btBroadphaseProxy*>(e.node->data);
                // False for filtered objects and also for spheres, which this call has already
                // solved and recorded.
                if (!cb.needsCollision(proxy)) continue;
                auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
                btCollisionWorld::rayTestSingle(fromTransform, toTransform, object, object->getCollisionShape(),
                                                object->getWorldTransform(), cb);
                continue;
            }
            // Popping an inner node frees one slot and may fill two, so the room is checked before
            // the children are pushed.
            if (top + 2 > kDepth) {
                // A tree this deep is degenerate; Bullet's own walk finishes the query (it keeps closer hits only).
                world.rayTest(cb.from, cb.to, cb);
                // Leaves the whole function, not just this tree: the fallback has covered
                // everything, including the entries still on the stack.
                return;
            }
            const btDbvtNode* a = e.node->childs[0];
            const btDbvtNode* b = e.node->childs[1];
            const btScalar limit = closest();
            btScalar ta = slabs.Enter(a->volume, limit);
            btScalar tb = slabs.Enter(b->volume, limit);
            if (ta > tb) {
                std::swap(a, b);
                std::swap(ta, tb);
            }
            // The farther child goes in first so that the nearer one is popped next. With entries
            // at 0.2 and 0.6, a hit at 0.4 under the nearer child lets the other be dropped
            // without opening it.
            if (tb <= limit) stack[top++] = {b, tb};
            if (ta <= limit) stack[top++] = {a, ta};
        }
    }
}

// Keeps the closest hits in the caller's buffer, sorted, one per collider.
class SortedHits {
public:
    SortedHits(std::span<RaycastHit> out) : _out(out) {}
    int Count() const { return _count; }

    // Keeps three rules: the first _count entries are in ascending distance, no collider appears
    // twice, and the count never exceeds the buffer. Works in place, so it allocates nothing.
    void Add(const btCollisionObject& object, float distance, const Vector3& point, const btVector3& normal) {
        const auto* c = static_cast<const Collider*>(object.getUserPointer());
        // A mesh can report several triangles of one collider. A farther repeat is ignored; a
        // nearer one removes the old entry by closing the gap and is then inserted like a new hit.
        for (int i = 0; i < _count; ++i) {
            if (_out[i].collider != c) continue;
            if (distance >= _out[i].distance) return;
            std::move(_out.begin() + i + 1, _out.begin() + _count, _out.begin() + i);
            --_count;
            break;
        }
        const int capacity = static_cast<int>(_out.size());
        if (_count == capacity) {
            // The capacity test must come first, as an empty buffer has no last entry to compare
            // with. Otherwise the farthest hit gives way: a full buffer of two with distances 1
            // and 4 that receives 2 ends as 1 and 2.
            if (capacity == 0 || distance >= _out[_count - 1].distance) return;
            --_count;
        }
        int at = _count;
        // Shifts farther hits up by one to open the slot; equal distances keep their order of
        // arrival.
        while (at > 0 && _out[at - 1].distance > distance) {
            _out[at] = _out[at - 1];
            --at;
        }
        FillHit(_out[at], object, distance, point, normal);
        ++_count;
    }

private:
    std::span<RaycastHit> _out;
    int _count = 0;
};

// Passes every hit on to `hits`, so both pointers and the length must be set before the test runs.
// Spheres get no special treatment here and go through Bullet's own ray test.
struct AllRays : btCollisionWorld::RayResultCallback {
    SortedHits* hits = nullptr;
    const Ray* ray = nullptr;
    float length = 0.0f;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        m_collisionObject = r.m_collisionObject;
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        const float distance = r.m_hitFraction * length;
        hits->Add(*r.m_collisionObject, distance, ray->GetPoint(distance), n);
        return m_closestHitFraction; // keep going: every hit counts
    }
};

struct ClosestSweep : btCollisionWorld::ConvexResultCallback {
    const btCollisionObject* object = nullptr;
    btVector3 normal{0, 0, 0}, point{0, 0, 0};
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // A sphere that starts in overlap does not hit what it overlaps.
        if (r.m_hitFraction <= 0.0f) return m_closestHitFraction;
        // Lowering the fraction makes Bullet discard anything farther. The overlap case above
        // returns it unchanged, so an object overlapped at the start does not hide those further
        // along.
        m_closestHitFraction = r.m_hitFraction;
        object = r.m_hitCollisionObject;
        normal = normalInWorldSpace ? r.m_hitNormalLocal : object->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        point = r.m_hitPointLocal;
        return r.m_hitFraction;
    }
};

struct AllSweeps : btCollisionWorld::ConvexResultCallback {
    SortedHits* hits = nullptr;
    float length = 0.0f;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // Same rule as in ClosestSweep: what the sphere overlaps at the start is not a hit.
        if (r.m_hitFraction <= 0.0f) return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hits->Add(*r.m_hitCollisionObject, r.m_hitFraction * length, detail::FromBt(r.m_hitPointLocal), n);
        // Returned unchanged, since a smaller value would make Bullet skip hits beyond this one.
        return m_closestHitFraction;
    }
};

struct Overlaps : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    std::span<Collider*> out;
    int count = 0;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet can report near contacts with a positive gap; only touching or penetrating ones
        // count as overlap.
        if (cp.getDistance() > 0.0f) return 0;
        // The probe may be on either side of the pair, so the other object is found by comparison.
        const btCollisionObject* other =
            w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject();
        auto* c = static_cast<Collider*>(other->getUserPointer());
        // One pair can produce several contact points, so the collider is looked up before it is
        // added. Once `out` is full, further colliders are dropped and the count stays at its
        // size.
        if (std::find(out.begin(), out.begin() + count, c) != out.begin() + count) return 0;
        if (count < static_cast<int>(out.size())) out[count++] = c;
        return 0;
    }
};

} // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld& world = PhysicsWorld::Get();
    Segment s;
    if (!MakeSegment(world, ray, maxDistance, 0.0f, s)) return false;
    ClosestRay cb;
    cb.from = s.from;
    cb.to = s.to;
    cb.m_collisionFilterGroup = QueryFlags(world, triggers);
    cb.m_collisionFilterMask = layerMask;
    if (!world.queriesHitBackfaces) cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    // The world's broadphase is always the tree one (PhysicsWorld makes it).
    ClosestRayWalk(world.BulletWorld(), *static_cast<btDbvtBroadphase*>(world.BulletWorld().getBroadphase()), cb);
    // Must come before hasHit: if only a sphere was hit, the callback has no object until this
    // call.
    cb.Finish();
    if (!cb.hasHit()) return false;
    // The fraction refers to the cut segment, not to maxDistance, which may be infinite: 0.25 of a
    // length of 1000 is a distance of 250.
    const float distance = cb.m_closestHitFraction * s.length;
    FillHit(hit, *cb.m_collisionObject, distance, ray.GetPoint(distance), cb.normal);
    return true;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    return Raycast(Ray(origin, direction), hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // The hit is discarded, but the search is the same one for the closest hit.
    RaycastHit hit;
    return Raycast(Ray(origin, direction), hit, maxDistance, layerMask, triggers);
}

// Only the entries below the returned count are valid; the rest of `results` is left as it was.
int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance, int layerMask,
                             QueryTriggerInteraction triggers) {
    PhysicsWorld& world = PhysicsWorld::Get();
    Segment s;
    if (!MakeSegment(world, ray, maxDistance, 0.0f, s)) return 0;
    SortedHits hits(results);
    AllRays cb;
    cb.hits = &hits;
    cb.ray = &ray;
    cb.length = s.length;
    cb.m_collisionFilterGroup = QueryFlags(world, triggers);
    cb.m_collisionFilterMask = layerMask;
    if (!world.queriesHitBackfaces) cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    world.BulletWorld().rayTest(s.from, s.to, cb);
    return hits.Count();
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    // Hits are limited to one per collider, so one slot for each is enough; the list is then cut
    // down to the number found.
    std::vector<RaycastHit> hits(PhysicsWorld::Get().ColliderCount());
    hits.resize(static_cast<size_t>(RaycastNonAlloc(ray, hits, maxDistance, layerMask, triggers)));
    return hits;
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction triggers) {
    PhysicsWorld& world = PhysicsWorld::Get();
    Segment s;
    if (!MakeSegment(world, ray, maxDistance, radius, s)) return false;
    // The lower bound keeps a zero or negative radius from giving Bullet a degenerate sphere.
    const btSphereShape sphere(std::max(radius, 1e-4f));
    ClosestSweep cb;
    cb.m_collisionFilterGroup = QueryFlags(world, triggers);
    cb.m_collisionFilterMask = layerMask;
    const btTransform from(btQuaternion::getIdentity(), s.from), to(btQuaternion::getIdentity(), s.to);
    world.BulletWorld().convexSweepTest(&sphere, from, to, cb);
    // ClosestSweep sets the object only for a hit it accepts, so null means the sphere travelled
    // the whole way.
    if (!cb.object) return false;
    FillHit(hit, *cb.object, cb.m_closestHitFraction * s.length, detail::FromBt(cb.point), cb.normal);
    return true;
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return SphereCast(Ray(origin, direction), radius, hit, maxDistance, layerMask, triggers);
}

// Combines the sphere setup of SphereCast with the buffer rules of RaycastNonAlloc: sorted, one
// entry per collider, closest kept when space runs out.
int Physics::SphereCastNonAlloc(const Ray& ray, float radius, std::span<RaycastHit> results, float maxDistance,
                                int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld& world = PhysicsWorld::Get();
    Segment s;
    if (!MakeSegment(world, ray, maxDistance, radius, s)) return 0;
    const btSphereShape sphere(std::max(radius, 1e-4f));
    SortedHits hits(results);
    AllSweeps cb;
    cb.hits = &hits;
    cb.length = s.length;
    cb.m_collisionFilterGroup = QueryFlags(world, triggers);
    cb.m_collisionFilterMask = layerMask;
    const btTransform from(btQuaternion::getIdentity(), s.from), to(btQuaternion::getIdentity(), s.to);
    world.BulletWorld().convexSweepTest(&sphere, from, to, cb);
    return hits.Count();
}

std::vector<RaycastHit> Physics::SphereCastAll(const Ray& ray, float radius, float maxDistance, int layerMask,
                                               QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits(PhysicsWorld::Get().ColliderCount());
    hits.resize(static_cast<size_t>(SphereCastNonAlloc(ray, radius, hits, maxDistance, layerMask, triggers)));
    return hits;
}

int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Collider*> results, int layerMask,
                                   QueryTriggerInteraction triggers) {
    PhysicsWorld& world = PhysicsWorld::Get();
    // Rejects negative and NaN radii. Zero passes and becomes a tiny sphere, which works as a
    // point test.
    if (!(radius >= 0.0f)) return 0;
    // There is no segment here to do it, so the world is brought up to date directly.
    world.PrepareQuery();
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe is never added to the world. It only refers to the sphere, which is declared first
    // and so outlives it.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), detail::ToBt(center)));
    Overlaps cb;
    cb.probe = &probe;
    cb.out = results;
    cb.m_collisionFilterGroup = QueryFlags(world, triggers);
    cb.m_collisionFilterMask = layerMask;
    world.BulletWorld().contactTest(&probe, cb);
    return cb.count;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> found(PhysicsWorld::Get().ColliderCount());
    found.resize(static_cast<size_t>(OverlapSphereNonAlloc(center, radius, found, layerMask, triggers)));
    return found;
}

bool Physics::CheckSphere(const Vector3& center, float radius, int layerMask, QueryTriggerInteraction triggers) {
    // One slot is enough to tell none from some, because the count stops at the size of the
    // buffer.
    Collider* one[1];
    return OverlapSphereNonAlloc(center, radius, one, layerMask, triggers) > 0;
}

// These accessors look up the current world on every call, so a setting belongs to the world that
// was current when it was made and does not carry over to another.
Vector3 Physics::GetGravity() { return PhysicsWorld::Get().gravity; }
void Physics::SetGravity(const Vector3& gravity) { PhysicsWorld::Get().gravity = gravity; }
bool Physics::GetQueriesHitTriggers() { return PhysicsWorld::Get().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { PhysicsWorld::Get().queriesHitTriggers = hit; }
bool Physics::GetQueriesHitBackfaces() { return PhysicsWorld::Get().queriesHitBackfaces; }
void Physics::SetQueriesHitBackfaces(bool hit) { PhysicsWorld::Get().queriesHitBackfaces = hit; }
void Physics::SetAutoSyncTransforms(bool sync) { PhysicsWorld::Get().autoSyncTransforms = sync; }
void Physics::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }
void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    PhysicsWorld::Get().IgnoreLayerCollision(layerA, layerB, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    return PhysicsWorld::Get().GetIgnoreLayerCollision(layerA, layerB);
}

} // namespace engine
