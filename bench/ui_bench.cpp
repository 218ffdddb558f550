// The UI's pointer raycast and the audio and video frame passes.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/video/VideoPlayer.h"
#include "support/AllocCounter.h"

using namespace engine;
using namespace engine::ui;

namespace {

// A screen canvas holding `count` 100 x 100 images in rows of ten, each under a panel of its own.
void BuildGrid(int count) {
    auto* root = GameObject::Create("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    for (int i = 0; i < count; ++i) {
        auto* panel = GameObject::Create("Panel", &root->GetTransform());
        // Columns run from x = -450 to 450 and rows from y = -900 to 900. After 19 rows the row
        // index wraps, so from 190 images on, panels stack: i = 237 gives column 7 and row 23 % 19
        // = 4, at (250, -500), the same spot as i = 47.
        panel->AddComponent<RectTransform>()->SetAnchoredPosition(
            Vector2(static_cast<float>(i % 10) * 100.0f - 450.0f, static_cast<float>(i / 10 % 19) * 100.0f - 900.0f));
        auto* cell = GameObject::Create("Cell", &panel->GetTransform());
        cell->AddComponent<RectTransform>();
        cell->AddComponent<Image>();
    }
}

void BM_UiRaycastAll(benchmark::State& state) {
    Debug::SetPrintEnabled(false);
    Engine engine;
    BuildGrid(static_cast<int>(state.range(0)));
    auto* es = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    // Summed and handed to DoNotOptimize after the loop, so that the compiler cannot drop the
    // raycasts as unused.
    size_t hits = 0;
    for (auto _ : state)
        hits += es->RaycastAll(Vector2(540.0f, 960.0f)).size();
    benchmark::DoNotOptimize(hits);
    // Counts images rather than calls, so the rates of the three grid sizes can be compared: 1000
    // iterations over 500 images are 500000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UiRaycastAll)->Arg(10)->Arg(100)->Arg(500);

// One whole frame with `n` looping sources and `n` looping video players playing.
void BM_MediaFrame(benchmark::State& state) {
    Debug::SetPrintEnabled(false);
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    // These locals hold the clips that every source and player shares by raw pointer, so they must
    // last through the measured loop.
    auto audio = AudioClip::Create("Loop", 2.0f);
    auto video = VideoClip::Create("Loop", 3.0f);
    for (int i = 0; i < n; ++i) {
        auto* go = GameObject::Create("Speaker");
        auto* source = go->AddComponent<AudioSource>();
        source->SetClip(audio.get());
        // Without looping, the 2 s clip would run out after about 120 frames and later iterations
        // would time idle sources.
        source->loop = true;
        source->Play();
        auto* player = go->AddComponent<VideoPlayer>();
        player->SetClip(video.get());
        player->isLooping = true;
        player->Play();
    }
    // Two frames run before the measurement, which keeps first-frame setup out of the allocation
    // count.
    engine.StepFrame(1.0f / 60.0f);
    engine.StepFrame(1.0f / 60.0f);
    uint64_t allocations = 0;
    for (auto _ : state) {
        // A new scope each iteration, read right after the step, leaves the benchmark loop's own
        // allocations out.
        nauro::bench::AllocationScope scope;
        engine.StepFrame(1.0f / 60.0f);
        allocations += scope.Count();
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MediaFrame)->Arg(10)->Arg(100);

} // namespace
