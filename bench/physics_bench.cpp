// Ray casts through engine::Physics against the same casts made directly on the Bullet world behind it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PrimitiveColliders.h"
#include "support/AllocCounter.h"

using namespace engine;

namespace {

constexpr int kRays = 500;
constexpr float kRayLength = 100.0f;

// N boxes and spheres (or boxes and capsules) scattered in a 40 m cube and 500 rays through it, the same for
// every run.
enum class Shapes { BoxesAndSpheres, BoxesAndCapsules };

struct RayScene {
    // A member, so it exists before the constructor body creates objects and syncs them, and is
    // destroyed only after the destructor body has run.
    Engine engine;
    std::vector<Ray> rays;
    std::vector<btVector3> from, to; // the same rays as Bullet segments

    explicit RayScene(int bodies, Shapes shapes) {
        Debug::SetPrintEnabled(false);
        // The fixed seed gives the engine and Bullet benchmarks identical scenes for the same
        // arguments. Adding, removing or reordering a draw below changes the bodies and rays that
        // come after it.
        RandomGenerator random(42);
        for (int i = 0; i < bodies; ++i) {
            GameObject* go = GameObject::Create("Body");
            go->GetTransform().SetPosition(
                Vector3(random.Range(-20.0f, 20.0f), random.Range(-20.0f, 20.0f), random.Range(-20.0f, 20.0f)));
            go->GetTransform().SetRotation(random.rotation());
            // Odd indices become boxes and even ones the other shape, so 10 bodies give five of
            // each.
            if (i % 2) {
                go->AddComponent<BoxCollider>()->size = Vector3(random.Range(0.5f, 3.0f));
            } else if (shapes == Shapes::BoxesAndSpheres) {
                go->AddComponent<SphereCollider>()->radius = random.Range(0.25f, 1.5f);
            } else {
                auto* capsule = go->AddComponent<CapsuleCollider>();
                capsule->radius = random.Range(0.25f, 1.0f);
                // The height exceeds the diameter by at least 0.5: a radius of 0.25 gives 1.0 to
                // 2.5, a radius of 1.0 gives 2.5 to 4.0.
                capsule->height = capsule->radius * 2.0f + random.Range(0.5f, 2.0f);
            }
        }
        // The Bullet benchmarks query the world directly, without NextFrame or an engine query, so
        // they rely on this call for the bodies' positions.
        Physics::SyncTransforms();
        for (int i = 0; i < kRays; ++i) {
            // Rays start 10 m in front of the cube's near face and aim at its far face. The
            // longest possible distance to a target is sqrt(45² + 45² + 50²), about 81 m, so
            // kRayLength reaches every one.
            const Vector3 origin(random.Range(-25.0f, 25.0f), random.Range(-25.0f, 25.0f), -30.0f);
            const Vector3 target(random.Range(-20.0f, 20.0f), random.Range(-20.0f, 20.0f), 20.0f);
            rays.emplace_back(origin, target - origin);
            from.emplace_back(origin.x, origin.y, origin.z);
            // The end is taken from the stored ray, not from the target, so that Bullet's segment
            // runs past the target to the length the engine is given.
            const Vector3 end = rays.back().GetPoint(kRayLength);
            to.emplace_back(end.x, end.y, end.z);
        }
    }
    // Each timed pass is one frame's casts: the frame's first query brings the physics world up to date, as it
    // must in a game, and is counted.
    void NextFrame() { ++Time::frameCount; }
    ~RayScene() { Debug::SetPrintEnabled(true); }
};

// Call it after the timing loop, when the iteration count is final: 1,000 iterations make 500,000
// queries. The allocation count arrives as a value, so whatever the counters allocate here is not
// in it.
void Report(benchmark::State& state, uint64_t allocations) {
    const double queries = static_cast<double>(state.iterations()) * kRays;
    state.SetItemsProcessed(static_cast<int64_t>(queries));
    state.counters["allocs/query"] = static_cast<double>(allocations) / queries;
}

template <Shapes S>
void BM_RaycastEngine(benchmark::State& state) {
    RayScene scene(static_cast<int>(state.range(0)), S);
    // Opened after the scene is built, so that creating the bodies and rays is not counted as
    // allocation by the queries.
    nauro::bench::AllocationScope allocs;
    int hits = 0;
    for (auto _ : state) {
        scene.NextFrame();
        for (const Ray& ray : scene.rays) {
            RaycastHit hit;
            hits += Physics::Raycast(ray, hit, kRayLength);
            benchmark::DoNotOptimize(hit);
        }
    }
    Report(state, allocs.Count());
    state.counters["hits/ray"] = static_cast<double>(hits) / (static_cast<double>(state.iterations()) * kRays);
}
// The names set here, with the argument appended, are the keys BenchTable.cpp looks up, such as
// BM_RaycastEngine/100. A renamed benchmark or dropped argument turns its goal into "not run".
BENCHMARK_TEMPLATE(BM_RaycastEngine, Shapes::BoxesAndSpheres)->Name("BM_RaycastEngine")->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK_TEMPLATE(BM_RaycastEngine, Shapes::BoxesAndCapsules)->Name("BM_RaycastEngineCapsules")->Arg(100)->Arg(1000);

template <Shapes S>
void BM_RaycastBullet(benchmark::State& state) {
    RayScene scene(static_cast<int>(state.range(0)), S);
    // Must follow the scene, whose engine has to be running first; nothing moves afterwards, so
    // the loop times bare queries with no per-frame sync.
    btDiscreteDynamicsWorld& world = PhysicsWorld::Get().BulletWorld();
    nauro::bench::AllocationScope allocs;
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < kRays; ++i) {
            // A new callback for each ray, because it keeps the closest hit fraction so far and a
            // reused one would cut the next ray short.
            btCollisionWorld::ClosestRayResultCallback cb(scene.from[i], scene.to[i]);
            cb.m_collisionFilterMask = Physics::DefaultRaycastLayers;
            cb.m_collisionFilterGroup = 3; // solid and trigger colliders, as the engine's query asks
            world.rayTest(scene.from[i], scene.to[i], cb);
            hits += cb.hasHit();
            benchmark::DoNotOptimize(cb.m_hitPointWorld);
        }
    }
    Report(state, allocs.Count());
    state.counters["hits/ray"] = static_cast<double>(hits) / (static_cast<double>(state.iterations()) * kRays);
}
BENCHMARK_TEMPLATE(BM_RaycastBullet, Shapes::BoxesAndSpheres)->Name("BM_RaycastBullet")->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK_TEMPLATE(BM_RaycastBullet, Shapes::BoxesAndCapsules)->Name("BM_RaycastBulletCapsules")->Arg(100)->Arg(1000);

// Every hit along each ray, sorted, into a caller's buffer.
void BM_RaycastAllEngine(benchmark::State& state) {
    RayScene scene(static_cast<int>(state.range(0)), Shapes::BoxesAndSpheres);
    // One fixed buffer serves every ray, so the caller's side of the query needs no heap memory.
    std::array<RaycastHit, 64> buffer;
    nauro::bench::AllocationScope allocs;
    int64_t hits = 0;
    for (auto _ : state) {
        scene.NextFrame();
        for (const Ray& ray : scene.rays)
            hits += Physics::RaycastNonAlloc(ray, buffer, kRayLength);
        benchmark::DoNotOptimize(buffer);
    }
    Report(state, allocs.Count());
    state.counters["hits/ray"] = static_cast<double>(hits) / (static_cast<double>(state.iterations()) * kRays);
}
BENCHMARK(BM_RaycastAllEngine)->Arg(10)->Arg(100)->Arg(1000);

// Bullet's own all-hits pass, keeping only a count (its stock all-hits callback allocates per query).
struct CountAllHits : btCollisionWorld::RayResultCallback {
    int count = 0;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool) override {
        // The base class's hasHit() tests this pointer, so it is set even though the benchmark
        // reads only the count.
        m_collisionObject = r.m_collisionObject;
        ++count;
        // Returning the fraction unchanged leaves the ray at full length, so Bullet goes on to
        // report objects behind this one. Returning the hit's own fraction would clip the ray
        // there and make this a closest-hit search.
        return m_closestHitFraction;
    }
};

void BM_RaycastAllBullet(benchmark::State& state) {
    RayScene scene(static_cast<int>(state.range(0)), Shapes::BoxesAndSpheres);
    btDiscreteDynamicsWorld& world = PhysicsWorld::Get().BulletWorld();
    nauro::bench::AllocationScope allocs;
    int64_t hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < kRays; ++i) {
            // The count starts at zero for each ray and is added to the total after the cast.
            CountAllHits cb;
            cb.m_collisionFilterMask = Physics::DefaultRaycastLayers;
            cb.m_collisionFilterGroup = 3;
            world.rayTest(scene.from[i], scene.to[i], cb);
            hits += cb.count;
        }
    }
    Report(state, allocs.Count());
    state.counters["hits/ray"] = static_cast<double>(hits) / (static_cast<double>(state.iterations()) * kRays);
}
BENCHMARK(BM_RaycastAllBullet)->Arg(10)->Arg(100)->Arg(1000);

} // namespace
