// The engine core's hot paths, each against a plain-C++ baseline in the same binary.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Time.h"
#include "support/AllocCounter.h"
#include "support/Baselines.h"

using namespace engine;

namespace {

// Times the engine's basic services: the update pass, routine resumes and starts, event raising
// and template instantiation. Most have a plain C++ counterpart that does similar work without the
// engine's mechanism, and template creation is compared with building the same tree through engine
// calls. Setup and usually a first frame happen before the measured loop, so they do not blur the
// steady cost. Work that only restores the starting state between iterations runs with the timer
// paused. Allocation counts are divided by the iterations to give a figure per frame, start or
// raise.
class EmptyTicker : public Component {
    NAURO_TYPE(EmptyTicker, Component)
protected:
    void Update() override { benchmark::ClobberMemory(); }
};

class Payload : public Component {
    NAURO_TYPE(Payload, Component)
public:
    int count = 0;
    float speed = 0.0f;
    // The JSON in `MakeTwenty` sets the fields by these names, so renaming one here means changing
    // it there too.
    static void Describe(TypeBuilder<Payload>& t) { t.Field("count", &Payload::count).Field("speed", &Payload::speed); }
};

// Declare this before the `Engine`: locals are destroyed in reverse order, so printing stays off
// through the engine's teardown. The destructor switches printing on whatever the setting was
// before.
struct QuietEngine {
    QuietEngine() { Debug::SetPrintEnabled(false); }
    ~QuietEngine() { Debug::SetPrintEnabled(true); }
};

// One whole frame with N empty-Update components (plus N disabled and N destroyed ones that must cost nothing).
void BM_FrameUpdatePass(benchmark::State& state) {
    QuietEngine quiet;
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        GameObject::Create("T")->AddComponent<EmptyTicker>();
    for (int i = 0; i < n; ++i)
        GameObject::Create("Off")->AddComponent<EmptyTicker>()->SetEnabled(false);
    for (int i = 0; i < n; ++i)
        Destroy(GameObject::Create("Gone"));
    // One frame before the measurement absorbs what the engine does when it first meets these
    // objects, including those just marked for destruction.
    engine.StepFrame(1.0f / 60.0f);
    nauro::bench::AllocationScope allocs;
    for (auto _ : state)
        engine.StepFrame(1.0f / 60.0f);
    state.counters["allocs/frame"] = static_cast<double>(allocs.Count()) / static_cast<double>(state.iterations());
}
// The run with 0 gives the cost of the bare frame. Subtract it before dividing: the per-component
// cost at 1000 is (time(1000) - time(0)) / 1000.
BENCHMARK(BM_FrameUpdatePass)->Arg(0)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);

// A frame with N disabled components and N components on inactive objects: against the empty frame, what
// they cost (nothing, ideally).
void BM_FrameDisabled(benchmark::State& state) {
    QuietEngine quiet;
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        GameObject::Create("Off")->AddComponent<EmptyTicker>()->SetEnabled(false);
    // The other way of being off: here the component stays enabled and its object is inactive. An
    // argument of 10000 therefore means 20000 objects in the scene.
    for (int i = 0; i < n; ++i)
        GameObject::Create("Inactive")->AddComponent<EmptyTicker>()->GetGameObject().SetActive(false);
    engine.StepFrame(1.0f / 60.0f);
    nauro::bench::AllocationScope allocs;
    for (auto _ : state)
        engine.StepFrame(1.0f / 60.0f);
    state.counters["allocs/frame"] = static_cast<double>(allocs.Count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameDisabled)->Arg(0)->Arg(10000);

// The yardstick for `BM_FrameUpdatePass`: one virtual call per item on separately allocated
// objects, with no engine at all. The sizes match its non-zero ones.
void BM_BaselineVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<nauro::bench::BaseTick>> items;
    for (int i = 0; i < state.range(0); ++i)
        items.push_back(nauro::bench::MakeBaseTick(0));
    for (auto _ : state)
        for (auto& item : items)
            item->Tick();
}
BENCHMARK(BM_BaselineVirtualLoop)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);

// Offers one endless routine for each kind of wait, plus a short one for measuring starts. As
// members they use the component through `this`, so it has to outlive them.
class Waiter : public Component {
    NAURO_TYPE(Waiter, Component)
public:
    Routine LoopNextFrame() {
        for (;;)
            co_await NextFrame();
    }
    Routine LoopSeconds() {
        // The wait of 0.001 s is shorter than the frame step of about 0.0167 s, so it has run out
        // by the next frame and the routine resumes once a frame.
        for (;;)
            co_await Seconds(0.001f);
    }
    // The condition fails on the check made when waiting and holds on the next frame's, so it resumes every frame.
    int ticks = 0;
    Routine LoopUntil() {
        for (;;)
            co_await Until([this] { return (++ticks & 1) == 0; });
    }
    // Suspends once and ends when resumed, so a single later frame is enough to finish it.
    Routine Short() { co_await NextFrame(); }
};

// Resuming R routines waiting NextFrame, one frame each; compare per routine with an indirect call.
void BM_RoutineResume(benchmark::State& state) {
    QuietEngine quiet;
    Engine engine;
    auto* w = GameObject::Create("W")->AddComponent<Waiter>();
    const int r = static_cast<int>(state.range(0));
    const int kind = static_cast<int>(state.range(1));
    // The second argument picks the wait: 0 for the next frame, 1 for seconds, anything else for
    // the condition. All routines belong to the same component.
    for (int i = 0; i < r; ++i)
        w->StartRoutine(kind == 0 ? w->LoopNextFrame() : kind == 1 ? w->LoopSeconds() : w->LoopUntil());
    engine.StepFrame(1.0f / 60.0f);
    nauro::bench::AllocationScope allocs;
    for (auto _ : state)
        engine.StepFrame(1.0f / 60.0f);
    state.counters["allocs/frame"] = static_cast<double>(allocs.Count()) / static_cast<double>(state.iterations());
}
// The entry with no routines measures the bare frame. Subtract it from the others and divide by
// 1000 for the cost of one resume.
BENCHMARK(BM_RoutineResume)->Args({0, 0})->Args({1000, 0})->Args({1000, 1})->Args({1000, 2});

// Makes 1000 calls per iteration to match the 1000 routines above, so divide the time by 1000
// before comparing.
void BM_BaselineIndirectCall(benchmark::State& state) {
    std::vector<std::function<void()>> calls(1000, [] { benchmark::ClobberMemory(); });
    for (auto _ : state)
        for (auto& c : calls)
            c();
}
BENCHMARK(BM_BaselineIndirectCall);

// A warm start (frames recycled) of a short routine.
void BM_RoutineWarmStart(benchmark::State& state) {
    QuietEngine quiet;
    Engine engine;
    auto* w = GameObject::Create("W")->AddComponent<Waiter>();
    // Sixteen routines alive at once, then run to their end by the two frames below, leave
    // finished frames behind for the measured starts to reuse.
    for (int i = 0; i < 16; ++i)
        w->StartRoutine(w->Short());
    engine.StepFrame(1.0f / 60.0f);
    engine.StepFrame(1.0f / 60.0f);
    uint64_t allocs = 0;
    for (auto _ : state) {
        // A new scope for each start, read before the frame is stepped, keeps allocations made by
        // `StepFrame` out of the count.
        nauro::bench::AllocationScope scope;
        w->StartRoutine(w->Short());
        allocs += scope.Count();
        state.PauseTiming();
        // Lets the routine finish so its storage can serve the next start. Without this step
        // unfinished routines would pile up and each start would need new storage. It is not
        // timed, as only the start is of interest.
        engine.StepFrame(1.0f / 60.0f);
        state.ResumeTiming();
    }
    state.counters["allocs/start"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RoutineWarmStart);

// Raised on the main thread of a running engine, as the game raises its events.
void BM_EventRaise(benchmark::State& state) {
    QuietEngine quiet;
    Engine engine;
    Event<int> e;
    int sink = 0;
    for (int i = 0; i < state.range(0); ++i)
        e.Add([&sink](int v) { sink += v; });
    nauro::bench::AllocationScope allocs;
    for (auto _ : state)
        e.Raise(1);
    // Uses the sum after the loop, so the compiler cannot drop the handlers' additions as dead
    // work.
    benchmark::DoNotOptimize(sink);
    state.counters["allocs/raise"] = static_cast<double>(allocs.Count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EventRaise)->Arg(1)->Arg(10)->Arg(100);

// The same lambda as in `BM_EventRaise`, called from a plain vector of `std::function`. What the
// event costs beyond this is its own bookkeeping.
void BM_BaselineFunctionCalls(benchmark::State& state) {
    int sink = 0;
    std::vector<std::function<void(int)>> calls;
    for (int i = 0; i < state.range(0); ++i)
        calls.emplace_back([&sink](int v) { sink += v; });
    for (auto _ : state)
        for (auto& c : calls)
            c(1);
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_BaselineFunctionCalls)->Arg(1)->Arg(10)->Arg(100);

// A 20-object template (root, 4 branches of 4 leaves, one component with two fields on each).
std::unique_ptr<Template> MakeTwenty() {
    // Inserting a JSON value copies it, so the four leaves of a branch are separate nodes with
    // equal content. `$type` names the component to create, and the other keys are its fields.
    Json leaf = {{"name", "Leaf"}, {"components", {{{"$type", "Payload"}, {"count", 3}, {"speed", 1.5}}}}};
    Json branch = {{"name", "Branch"},
                   {"components", {{{"$type", "Payload"}, {"count", 2}}}},
                   {"children", {leaf, leaf, leaf, leaf}}};
    Json root = {{"name", "Root"},
                 {"components", {{{"$type", "Payload"}, {"count", 1}}}},
                 {"children", {branch, branch, branch}}};
    // Adds a child without components beside the branches. The hand-built version has to create it
    // as well.
    root["children"].push_back(Json{{"name", "Extra"}});
    auto t = std::make_unique<Template>();
    t->name = "Twenty";
    LoadContext ctx{"bench", ""};
    t->LoadContent(Json{{"root", root}}, ctx);
    return t;
}

void BM_InstantiateTemplate(benchmark::State& state) {
    QuietEngine quiet;
    Engine engine;
    auto t = MakeTwenty();
    for (auto _ : state) {
        GameObject* go = Instantiate(*t);
        benchmark::DoNotOptimize(go);
        state.PauseTiming();
        // Removes the copy at once, since no frame is stepped in this loop. The scene is then the
        // same size for each instantiation, and the removal is not timed.
        DestroyImmediate(go);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateTemplate);

// Builds the tree `MakeTwenty` describes: a root, three branches of four leaves each and one bare
// extra child, with the same field values. Any change to the template must be repeated here. The
// fields are set through typed pointers instead of by name.
void BM_BaselineBuildByHand(benchmark::State& state) {
    QuietEngine quiet;
    Engine engine;
    for (auto _ : state) {
        GameObject* root = GameObject::Create("Twenty(Clone)");
        root->AddComponent<Payload>()->count = 1;
        for (int b = 0; b < 3; ++b) {
            GameObject* branch = GameObject::Create("Branch", &root->GetTransform());
            branch->AddComponent<Payload>()->count = 2;
            for (int l = 0; l < 4; ++l) {
                auto* p = GameObject::Create("Leaf", &branch->GetTransform())->AddComponent<Payload>();
                p->count = 3;
                p->speed = 1.5f;
            }
        }
        GameObject::Create("Extra", &root->GetTransform());
        benchmark::DoNotOptimize(root);
        state.PauseTiming();
        DestroyImmediate(root);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BaselineBuildByHand);

} // namespace
