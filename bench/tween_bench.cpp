// The tween manager's frame step against the same eased interpolation written inline.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "support/AllocCounter.h"

using namespace engine;

namespace {

constexpr int kTweens = 500;
constexpr float kDt = 1.0f / 60.0f;
// Long enough that every tween stays running for the whole measurement.
constexpr float kDuration = 1.0e6f;

struct Quiet {
    Quiet() { Debug::SetPrintEnabled(false); }
    ~Quiet() { Debug::SetPrintEnabled(true); }
};

std::vector<Transform*> MakeTransforms() {
    std::vector<Transform*> out;
    for (int i = 0; i < kTweens; ++i)
        out.push_back(&GameObject::Create("T")->GetTransform());
    return out;
}

void BM_Tween500LocalMoves(benchmark::State& state) {
    Quiet quiet;
    Engine engine;
    TweenManager& manager = TweenManager::Current();
    manager.Reserve(kTweens);
    for (Transform* t : MakeTransforms())
        Tween::MoveLocal(*t, Vector3(1, 2, 3), kDuration).SetEase(Ease::OutQuad);
    manager.Step(kDt, kDt);
    nauro::bench::AllocationScope allocs;
    for (auto _ : state) {
        manager.Step(kDt, kDt);
        benchmark::ClobberMemory();
    }
    state.counters["allocs/frame"] = static_cast<double>(allocs.Count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Tween500LocalMoves);

// The same work by hand: advance, ease, interpolate, set.
void BM_Inline500LocalMoves(benchmark::State& state) {
    Quiet quiet;
    Engine engine;
    struct Item {
        Transform* t;
        Vector3 from, to;
        float elapsed, duration;
    };
    std::vector<Item> items;
    for (Transform* t : MakeTransforms())
        items.push_back({t, t->GetLocalPosition(), Vector3(1, 2, 3), 0.0f, kDuration});
    for (auto _ : state) {
        for (Item& it : items) {
            it.elapsed += kDt;
            const float e = EaseValue(Ease::OutQuad, it.elapsed / it.duration);
            it.t->SetLocalPosition(it.from + (it.to - it.from) * e);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Inline500LocalMoves);

// The same again as game code must hold a transform it does not own: through a Ref, checked before use.
void BM_InlineRef500LocalMoves(benchmark::State& state) {
    Quiet quiet;
    Engine engine;
    struct Item {
        Ref<Transform> t;
        Vector3 from, to;
        float elapsed, duration;
    };
    std::vector<Item> items;
    for (Transform* t : MakeTransforms())
        items.push_back({t, t->GetLocalPosition(), Vector3(1, 2, 3), 0.0f, kDuration});
    for (auto _ : state) {
        for (Item& it : items) {
            Transform* t = it.t.Get();
            if (!t) continue;
            it.elapsed += kDt;
            const float e = EaseValue(Ease::OutQuad, it.elapsed / it.duration);
            t->SetLocalPosition(it.from + (it.to - it.from) * e);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_InlineRef500LocalMoves);

void BM_Tween500WorldMoves(benchmark::State& state) {
    Quiet quiet;
    Engine engine;
    TweenManager& manager = TweenManager::Current();
    manager.Reserve(kTweens);
    for (Transform* t : MakeTransforms())
        Tween::Move(*t, Vector3(1, 2, 3), kDuration).SetEase(Ease::OutQuad);
    manager.Step(kDt, kDt);
    nauro::bench::AllocationScope allocs;
    for (auto _ : state) {
        manager.Step(kDt, kDt);
        benchmark::ClobberMemory();
    }
    state.counters["allocs/frame"] = static_cast<double>(allocs.Count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Tween500WorldMoves);

void BM_Inline500WorldMoves(benchmark::State& state) {
    Quiet quiet;
    Engine engine;
    struct Item {
        Transform* t;
        Vector3 from, to;
        float elapsed, duration;
    };
    std::vector<Item> items;
    for (Transform* t : MakeTransforms())
        items.push_back({t, t->GetPosition(), Vector3(1, 2, 3), 0.0f, kDuration});
    for (auto _ : state) {
        for (Item& it : items) {
            it.elapsed += kDt;
            const float e = EaseValue(Ease::OutQuad, it.elapsed / it.duration);
            it.t->SetPosition(it.from + (it.to - it.from) * e);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Inline500WorldMoves);

} // namespace
