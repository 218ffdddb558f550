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

// 500 running move tweens, local (World = false) or world (World = true), one frame each.
template <bool World>
void BM_Tween500Moves(benchmark::State& state) {
    Quiet quiet;
    Engine engine;
    TweenManager& manager = TweenManager::Current();
    manager.Reserve(kTweens);
    for (Transform* t : MakeTransforms()) {
        if constexpr (World)
            Tween::Move(*t, Vector3(1, 2, 3), kDuration).SetEase(Ease::OutQuad);
        else
            Tween::MoveLocal(*t, Vector3(1, 2, 3), kDuration).SetEase(Ease::OutQuad);
    }
    manager.Step(kDt, kDt);
    nauro::bench::AllocationScope allocs;
    for (auto _ : state) {
        manager.Step(kDt, kDt);
        benchmark::ClobberMemory();
    }
    state.counters["allocs/frame"] = static_cast<double>(allocs.Count()) / static_cast<double>(state.iterations());
}
BENCHMARK_TEMPLATE(BM_Tween500Moves, false)->Name("BM_Tween500LocalMoves");
BENCHMARK_TEMPLATE(BM_Tween500Moves, true)->Name("BM_Tween500WorldMoves");

// The same work by hand: advance, ease, interpolate, set. With UseRef the transform is held through a Ref and
// checked before use, as game code must hold a transform it does not own.
template <bool World, bool UseRef>
void BM_Inline500Moves(benchmark::State& state) {
    Quiet quiet;
    Engine engine;
    struct Item {
        std::conditional_t<UseRef, Ref<Transform>, Transform*> t;
        Vector3 from, to;
        float elapsed, duration;
    };
    std::vector<Item> items;
    for (Transform* t : MakeTransforms())
        items.push_back({t, World ? t->GetPosition() : t->GetLocalPosition(), Vector3(1, 2, 3), 0.0f, kDuration});
    for (auto _ : state) {
        for (Item& it : items) {
            Transform* t;
            if constexpr (UseRef) {
                t = it.t.Get();
                if (!t) continue;
            } else {
                t = it.t;
            }
            it.elapsed += kDt;
            const float e = EaseValue(Ease::OutQuad, it.elapsed / it.duration);
            const Vector3 p = it.from + (it.to - it.from) * e;
            if constexpr (World)
                t->SetPosition(p);
            else
                t->SetLocalPosition(p);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK_TEMPLATE(BM_Inline500Moves, false, false)->Name("BM_Inline500LocalMoves");
BENCHMARK_TEMPLATE(BM_Inline500Moves, false, true)->Name("BM_InlineRef500LocalMoves");
BENCHMARK_TEMPLATE(BM_Inline500Moves, true, false)->Name("BM_Inline500WorldMoves");
BENCHMARK_TEMPLATE(BM_Inline500Moves, true, true)->Name("BM_InlineRef500WorldMoves");

} // namespace
