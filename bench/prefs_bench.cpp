// The saved settings' per-frame commit: a frame that writes one value (and so commits it at its end) against a
// frame that writes nothing, both on a real store file in WAL mode.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "device/common/DeviceFrame.h"
#include "device/prefs/Prefs.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "support/AllocCounter.h"

namespace {

namespace fs = std::filesystem;

// Writes the frame number once per frame, as game code writing its progress would.
struct FrameWriter : engine::EngineSystem {
    bool writes = false;
    int frame = 0;
    void OnInput() override {
        if (writes) device::Prefs::SetInt("progress", ++frame);
    }
};

void RunFrames(benchmark::State& state, bool writes) {
    engine::Debug::SetPrintEnabled(false);
    const fs::path dir = fs::temp_directory_path() / ("nauro-prefs-bench-" + std::to_string(getpid()));
    fs::remove_all(dir);
    if (!device::Prefs::Open(dir / "prefs.db")) {
        state.SkipWithError("the store could not be opened");
        return;
    }
    {
        engine::Engine engine;
        device::AttachDeviceServices(engine);
        engine.GetSystem<FrameWriter>().writes = writes;
        for (int i = 0; i < 10; ++i)
            engine.StepFrame(1.0f / 60.0f);
        nauro::bench::AllocationScope allocs;
        for (auto _ : state)
            engine.StepFrame(1.0f / 60.0f);
        state.counters["allocs/frame"] = static_cast<double>(allocs.Count()) / static_cast<double>(state.iterations());
    }
    device::Prefs::Close();
    fs::remove_all(dir);
    engine::Debug::SetPrintEnabled(true);
}

void BM_FrameWritingNothing(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_FrameWritingNothing)->Unit(benchmark::kMicrosecond);

void BM_FrameWritingOneValueAndCommitting(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_FrameWritingOneValueAndCommitting)->Unit(benchmark::kMicrosecond);

} // namespace
