// The render pass's visibility test over 100 renderers, against the bare frustum test on precomputed boxes.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "support/AllocCounter.h"

using namespace engine;

namespace {

struct ViewScene {
    Engine engine;
    Camera* camera = nullptr;
    std::vector<Renderer*> renderers;

    explicit ViewScene(int count) {
        Debug::SetPrintEnabled(false);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        camera = cam->AddComponent<Camera>();
        RandomGenerator random(7);
        for (int i = 0; i < count; ++i) {
            GameObject* go = GameObject::Create("Ghost");
            // Spread all round the camera, so about a sixth are in view.
            go->GetTransform().SetPosition(random.onUnitSphere() * random.Range(2.0f, 30.0f));
            go->GetTransform().SetRotation(random.rotation());
            renderers.push_back(go->AddComponent<MeshRenderer>());
        }
        RenderSystem::Get().UpdateVisibility();
    }
    ~ViewScene() { Debug::SetPrintEnabled(true); }
};

// Nothing changes: the steady cost per frame.
void BM_VisibilityPass(benchmark::State& state) {
    ViewScene scene(static_cast<int>(state.range(0)));
    RenderSystem& rs = RenderSystem::Get();
    nauro::bench::AllocationScope allocs;
    for (auto _ : state)
        rs.UpdateVisibility();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["allocs/pass"] = static_cast<double>(allocs.Count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_VisibilityPass)->Arg(100);

// The camera turns round each pass: every renderer that was in view leaves it and others enter, with callbacks.
void BM_VisibilityPassTurning(benchmark::State& state) {
    ViewScene scene(static_cast<int>(state.range(0)));
    RenderSystem& rs = RenderSystem::Get();
    float yaw = 0.0f;
    for (auto _ : state) {
        yaw = yaw == 0.0f ? 180.0f : 0.0f;
        scene.camera->GetTransform().SetRotation(Euler(0, yaw, 0));
        rs.UpdateVisibility();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_VisibilityPassTurning)->Arg(100);

// The frustum test alone on boxes already in world space.
void BM_BaselineFrustumTest(benchmark::State& state) {
    ViewScene scene(static_cast<int>(state.range(0)));
    std::vector<Bounds> boxes;
    for (Renderer* r : scene.renderers)
        boxes.push_back(r->GetBounds());
    for (auto _ : state) {
        const Frustum f = scene.camera->GetFrustum();
        int seen = 0;
        for (const Bounds& b : boxes)
            seen += f.Intersects(b);
        benchmark::DoNotOptimize(seen);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BaselineFrustumTest)->Arg(100);

} // namespace
