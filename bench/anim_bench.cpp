// The animation phase: many animators stepping their state machines for one frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/AllocCounter.h"

using namespace engine;

namespace {

// Measures one animation step for 100 animators that share a single controller, without the rest
// of the engine's frame. The controller is built in code first, then each animator gets a pointer
// to it and a `Speed` value. The benchmark calls the animator system directly and sets the frame
// time itself. Steps made before the loop stay out of both the timing and the allocation count.
// Debug printing is off from before the engine is made until after it is gone, because the guard
// is declared first.
struct Quiet {
    Quiet() { Debug::SetPrintEnabled(false); }
    ~Quiet() { Debug::SetPrintEnabled(true); }
};

// Five looping states in a ring of exit-time transitions, plus a float-conditioned shortcut from every state.
std::unique_ptr<AnimatorController> FiveStateController() {
    auto c = std::make_unique<AnimatorController>();
    c->parameters.push_back({"Speed", AnimatorControllerParameterType::Float, 0.0f, 0, false});
    c->parameters.push_back({"Hit", AnimatorControllerParameterType::Trigger, 0.0f, 0, false});
    AnimatorControllerLayer layer;
    layer.name = "Base Layer";
    for (int i = 0; i < 5; ++i) {
        AnimatorState s;
        s.name = "S" + std::to_string(i);
        // Lengths run from 0.5 for S0 to 1.5 for S4, so the states do not all take the same time.
        s.length = 0.5f + 0.25f * static_cast<float>(i);
        s.loop = true;
        layer.states.push_back(s);
    }
    for (int i = 0; i < 5; ++i) {
        AnimatorTransition ring;
        ring.from = "S" + std::to_string(i);
        // The modulo closes the ring: S4 leads to (4 + 1) % 5 = 0, which is S0.
        ring.to = "S" + std::to_string((i + 1) % 5);
        ring.hasExitTime = true;
        ring.exitTime = 0.9f;
        ring.duration = 0.1f;
        layer.transitions.push_back(ring);
        AnimatorTransition shortcut;
        shortcut.from = ring.from;
        shortcut.to = "S0";
        // The benchmark sets `Speed` to 1 and leaves `Hit` unset, so neither condition is met and
        // the animators stay on the ring.
        shortcut.conditions.push_back({"Speed", AnimatorConditionMode::Greater, 10.0f});
        shortcut.conditions.push_back({"Hit", AnimatorConditionMode::If, 0.0f});
        layer.transitions.push_back(shortcut);
    }
    // The layer is copied here, so it must be complete by now. Later changes to the local `layer`
    // would not reach the controller.
    c->layers.push_back(layer);
    c->Resolve(LoadContext{"bench", ""});
    return c;
}

void BM_Animators100FiveStates(benchmark::State& state) {
    Quiet quiet;
    Engine engine;
    const auto controller = FiveStateController();
    for (int i = 0; i < 100; ++i) {
        auto* a = GameObject::Create("A")->AddComponent<Animator>();
        a->SetController(controller.get());
        a->SetFloat("Speed", 1.0f);
    }
    AnimatorSystem& system = AnimatorSystem::Current();
    // No engine frame is stepped here, so the step length has to be set by hand before the first
    // `OnAnimate`.
    Time::deltaTime = 1.0f / 60.0f;
    for (int i = 0; i < 120; ++i) // past every state's first entry
        system.OnAnimate();
    // Opened after the setup and the early steps, so only allocations made from here on are
    // counted.
    nauro::bench::AllocationScope allocs;
    for (auto _ : state) {
        system.OnAnimate();
        benchmark::ClobberMemory();
    }
    state.counters["allocs/frame"] = static_cast<double>(allocs.Count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Animators100FiveStates);

} // namespace
