// Ray casts through engine::Physics against the same casts made directly on the Bullet world behind it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PrimitiveColliders.h"
#include "support/AllocCounter.h"

using namespace engine;

namespace {

constexpr int kRays = 500;
constexpr float kRayLength = 100.0f;

// N boxes and spheres scattered in a 40 m cube and 500 rays through it, the same for every run.
struct RayScene {
    Engine engine;
    std::vector<Ray> rays;
    std::vector<btVector3> from, to; // the same rays as Bullet segments

    explicit RayScene(int bodies) {
        Debug::SetPrintEnabled(false);
        RandomGenerator random(42);
        for (int i = 0; i < bodies; ++i) {
            GameObject* go = GameObject::Create("Body");
            go->GetTransform().SetPosition(
                Vector3(random.Range(-20.0f, 20.0f), random.Range(-20.0f, 20.0f), random.Range(-20.0f, 20.0f)));
            go->GetTransform().SetRotation(random.rotation());
            if (i % 2)
                go->AddComponent<BoxCollider>()->size = Vector3(random.Range(0.5f, 3.0f));
            else
                go->AddComponent<SphereCollider>()->radius = random.Range(0.25f, 1.5f);
        }
        Physics::SyncTransforms();
        for (int i = 0; i < kRays; ++i) {
            const Vector3 origin(random.Range(-25.0f, 25.0f), random.Range(-25.0f, 25.0f), -30.0f);
            const Vector3 target(random.Range(-20.0f, 20.0f), random.Range(-20.0f, 20.0f), 20.0f);
            rays.emplace_back(origin, target - origin);
            from.emplace_back(origin.x, origin.y, origin.z);
            const Vector3 end = rays.back().GetPoint(kRayLength);
            to.emplace_back(end.x, end.y, end.z);
        }
        RaycastHit warm; // the first query of a frame syncs; the timed ones then do not
        Physics::Raycast(rays[0], warm);
    }
    ~RayScene() { Debug::SetPrintEnabled(true); }
};

void Report(benchmark::State& state, uint64_t allocations) {
    const double queries = static_cast<double>(state.iterations()) * kRays;
    state.SetItemsProcessed(static_cast<int64_t>(queries));
    state.counters["allocs/query"] = static_cast<double>(allocations) / queries;
}

void BM_RaycastEngine(benchmark::State& state) {
    RayScene scene(static_cast<int>(state.range(0)));
    nauro::bench::AllocationScope allocs;
    int hits = 0;
    for (auto _ : state) {
        for (const Ray& ray : scene.rays) {
            RaycastHit hit;
            hits += Physics::Raycast(ray, hit, kRayLength);
            benchmark::DoNotOptimize(hit);
        }
    }
    Report(state, allocs.Count());
    state.counters["hits/ray"] = static_cast<double>(hits) / (static_cast<double>(state.iterations()) * kRays);
}
BENCHMARK(BM_RaycastEngine)->Arg(10)->Arg(100)->Arg(1000);

void BM_RaycastBullet(benchmark::State& state) {
    RayScene scene(static_cast<int>(state.range(0)));
    btDiscreteDynamicsWorld& world = PhysicsWorld::Get().BulletWorld();
    nauro::bench::AllocationScope allocs;
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < kRays; ++i) {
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
BENCHMARK(BM_RaycastBullet)->Arg(10)->Arg(100)->Arg(1000);

// Every hit along each ray, sorted, into a caller's buffer.
void BM_RaycastAllEngine(benchmark::State& state) {
    RayScene scene(static_cast<int>(state.range(0)));
    std::array<RaycastHit, 64> buffer;
    nauro::bench::AllocationScope allocs;
    int64_t hits = 0;
    for (auto _ : state) {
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
        m_collisionObject = r.m_collisionObject;
        ++count;
        return m_closestHitFraction;
    }
};

void BM_RaycastAllBullet(benchmark::State& state) {
    RayScene scene(static_cast<int>(state.range(0)));
    btDiscreteDynamicsWorld& world = PhysicsWorld::Get().BulletWorld();
    nauro::bench::AllocationScope allocs;
    int64_t hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < kRays; ++i) {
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
