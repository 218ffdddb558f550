// Costs of the math helpers that run per object per frame: curve and gradient lookups, noise, random draws.
#include <benchmark/benchmark.h>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/math/VectorMath.h"

using namespace engine;

namespace {

// Sample times spread over (and a little beyond) the curve, fixed so runs compare.
std::vector<float> SampleTimes(float span) {
    RandomGenerator g(1);
    // The size must stay a power of two, because the benchmarks wrap their index with `& 1023`.
    std::vector<float> times(1024);
    for (auto& t : times)
        t = g.Range(-0.1f * span, 1.1f * span);
    return times;
}

// Keys sit at times 0, 1, 2 and so on, already in ascending order. Their other numbers come from a
// fixed seed, so each run gets the same curve.
AnimationCurve CurveWithKeys(int count) {
    AnimationCurve curve;
    RandomGenerator g(2);
    for (int i = 0; i < count; ++i)
        curve.keys.push_back({static_cast<float>(i), g.Range(-1.0f, 1.0f), g.Range(-2.0f, 2.0f), g.Range(-2.0f, 2.0f)});
    return curve;
}

void BM_AnimationCurveEvaluate(benchmark::State& state) {
    const int keyCount = static_cast<int>(state.range(0));
    const AnimationCurve curve = CurveWithKeys(keyCount);
    // The last key is at `keyCount - 1`. With 8 keys the span is 7 and the times fall between -0.7
    // and 7.7, so some lookups land before the first key and some after the last.
    const std::vector<float> times = SampleTimes(static_cast<float>(keyCount - 1));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(curve.Evaluate(times[i]));
        // Goes from 1023 back to 0 without a branch or a division, which keeps the loop's own cost
        // small.
        i = (i + 1) & 1023;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AnimationCurveEvaluate)->Arg(2)->Arg(8)->Arg(64);

void BM_GradientEvaluate(benchmark::State& state) {
    Gradient gradient;
    gradient.colorKeys = {{Colors::red, 0.0f}, {Colors::yellow, 0.3f}, {Colors::green, 0.6f}, {Colors::blue, 1.0f}};
    gradient.alphaKeys = {{1.0f, 0.0f}, {0.0f, 1.0f}};
    // The keys run from 0 to 1, so with a span of 1 some times fall just outside them.
    const std::vector<float> times = SampleTimes(1.0f);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(gradient.Evaluate(times[i]));
        i = (i + 1) & 1023;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GradientEvaluate);

void BM_PerlinNoise(benchmark::State& state) {
    float x = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Mathf::PerlinNoise(x, x * 0.7f + 3.1f));
        // At this step x enters a new unit interval about every 77 calls, so successive samples
        // differ while staying close together. The reset at 512 keeps x in a bounded range.
        x += 0.013f;
        if (x > 512.0f) x = 0.0f;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PerlinNoise);

void BM_RandomRange(benchmark::State& state) {
    // Each draw depends on the generator state left by the one before, so this measures a chain of
    // dependent draws.
    RandomGenerator g(3);
    for (auto _ : state)
        benchmark::DoNotOptimize(g.Range(-1.0f, 1.0f));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RandomRange);

void BM_QuaternionSlerp(benchmark::State& state) {
    const Quaternion a = Euler(10, 20, 30), b = Euler(-40, 100, 5);
    float t = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Slerp(a, b, t));
        // Sweeps from 0 to 1 in about 1000 calls and then starts over, so `Slerp` is not given a
        // value above 1.
        t += 0.001f;
        if (t > 1.0f) t = 0.0f;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QuaternionSlerp);

} // namespace
