// The simulated AR world's per-frame cost: one frame of tracking, camera drive and plane detection in a room
// that is never fully seen (every unseen cell is tested each frame), against a frame without AR.
#include <benchmark/benchmark.h>

#include "engine/ar/ARPlaneManager.h"
#include "engine/ar/ARSession.h"
#include "engine/ar/ARSessionOrigin.h"
#include "engine/ar/SimulatedWorld.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "support/AllocCounter.h"

using namespace engine;

namespace {

ar::RoomDescription BigRoom(float cellSize) {
    ar::RoomDescription room;
    room.floor.size = {6.0f, 6.0f};
    room.tables = {{{1.5f, 1.5f}, {1.2f, 0.8f}, 0.75f, ar::PlaneClassification::Table},
                   {{-1.5f, 2.0f}, {1.0f, 1.0f}, 0.45f, ar::PlaneClassification::None}};
    room.walls = {{{-3, 3}, {3, 3}, 0, 2.5f, ar::PlaneClassification::None},
                  {{-3, -3}, {3, -3}, 0, 2.5f, ar::PlaneClassification::None},
                  {{-3, -3}, {-3, 3}, 0, 2.5f, ar::PlaneClassification::None},
                  {{3, -3}, {3, 3}, 0, 2.5f, ar::PlaneClassification::None}};
    room.cellSize = cellSize;
    return room;
}

// Arg: cell size in centimetres.
void BM_ArDetectionFrame(benchmark::State& state) {
    Debug::SetPrintEnabled(false);
    {
        Engine engine;
        const bool withAr = state.range(1) != 0;
        if (withAr) {
            GameObject::Create("AR Session")->AddComponent<ar::ARSession>();
            GameObject* origin = GameObject::Create("AR Session Origin");
            GameObject::Create("AR Camera", &origin->GetTransform())->AddComponent<Camera>();
            origin->AddComponent<ar::ARSessionOrigin>();
            origin->AddComponent<ar::ARPlaneManager>();
            ar::SimulatedWorld::Current().SetRoom(BigRoom(static_cast<float>(state.range(0)) / 100.0f));
        }
        // Looking at one corner of the floor: that part is seen at once, the rest is tested every frame.
        Input::Scripted().SetCameraPose({-2.5f, 1.5f, -2.5f}, Euler(80, 0, 0));
        engine.StepFrame(1.0f / 60.0f);
        nauro::bench::AllocationScope allocs;
        for (auto _ : state)
            engine.StepFrame(1.0f / 60.0f);
        state.counters["allocs/frame"] = static_cast<double>(allocs.Count()) / static_cast<double>(state.iterations());
    }
    Debug::SetPrintEnabled(true);
}
BENCHMARK(BM_ArDetectionFrame)->Args({10, 0})->Args({10, 1})->Args({5, 1});

} // namespace
