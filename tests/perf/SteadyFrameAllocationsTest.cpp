// Steady frames allocate nothing: the battle (the beam firing at a ghost, hits included) and the stress scene
// (animated, tweened ghosts, flying projectiles, ray casts), counted over 600 frames by interposing the C
// allocator. Not timed: a count, so a regression fails here rather than only in a benchmark.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <LinearMath/btAlignedAllocator.h>

#include "game/enemies/Enemy.h"
#include "support/AllocCounter.h"
#include "support/SteadyScenes.h"

namespace {

using nauro::bench::AllocationCount;
using nauro::bench::AllocationScope;

constexpr int kSteadyFrames = 600;
std::unique_ptr<std::string> benchmarkSink; // keeps an allocation observable

// Counts the allocations of `frames` frames, and how many of the frames allocated at all.
struct FrameAllocations {
    uint64_t allocations = 0;
    int allocatingFrames = 0;
};

FrameAllocations StepCounting(nauro::bench::GameEngine& game, int frames) {
    FrameAllocations out;
    for (int i = 0; i < frames; ++i) {
        AllocationScope scope;
        game.engine->StepFrame(nauro::bench::kFrameStep);
        out.allocations += scope.Count();
        out.allocatingFrames += scope.Count() != 0;
    }
    return out;
}

// The zero below means something only if the counter sees every way of allocating. The allocators are called
// through volatile pointers, so that the compiler cannot pair an allocation with its free and drop both.
void* (*volatile g_malloc)(std::size_t) = &std::malloc;
void* (*volatile g_calloc)(std::size_t, std::size_t) = &std::calloc;
void* (*volatile g_realloc)(void*, std::size_t) = &std::realloc;
void* (*volatile g_alignedAlloc)(std::size_t, std::size_t) = &std::aligned_alloc;
int (*volatile g_posixMemalign)(void**, std::size_t, std::size_t) = &posix_memalign;

TEST(AllocationCounter, SeesEveryWayOfAllocating) {
    struct Case {
        const char* name;
        void (*run)();
    };
    const Case cases[] = {
        {"malloc", [] { std::free(g_malloc(24)); }},
        {"calloc", [] { std::free(g_calloc(3, 8)); }},
        {"realloc from null", [] { std::free(g_realloc(nullptr, 40)); }},
        {"realloc growing", [] { std::free(g_realloc(g_malloc(8), 4096)); }},
        {"aligned_alloc", [] { std::free(g_alignedAlloc(64, 128)); }},
        {"posix_memalign",
         [] {
             void* p = nullptr;
             if (g_posixMemalign(&p, 32, 96) == 0) std::free(p);
         }},
        {"operator new", [] { benchmarkSink = std::make_unique<std::string>(100, 'x'); }},
        // (Bullet's small blocks are recycled by the engine's pool; a large one always reaches the system.)
        {"Bullet's aligned allocator", [] { btAlignedFree(btAlignedAlloc(64 * 1024, 16)); }},
    };
    for (const Case& c : cases) {
        const uint64_t before = AllocationCount();
        c.run();
        EXPECT_GE(AllocationCount() - before, 1u) << c.name;
    }
    benchmarkSink.reset();
}

TEST(SteadyFrameAllocations, BattleFrameWithBeamHitsAllocatesNothing) {
    nauro::bench::GameEngine game;
    nauro::bench::BattleScene scene;
    const std::string error = nauro::bench::BuildBattle(game, scene);
    ASSERT_EQ(error, "");
    const int healthBefore = scene.ghost->Health();
    const FrameAllocations counted = StepCounting(game, kSteadyFrames);
    EXPECT_TRUE(scene.Firing()) << "the beam left the ghost";
    EXPECT_LT(scene.ghost->Health(), healthBefore) << "the beam never hit, so no hit was counted";
    EXPECT_EQ(counted.allocations, 0u) << "allocations in " << counted.allocatingFrames << " of " << kSteadyFrames
                                       << " steady battle frames";
}

TEST(SteadyFrameAllocations, StressFrameAllocatesNothing) {
    nauro::bench::GameEngine game;
    nauro::bench::StressScene scene;
    const std::string error = nauro::bench::BuildStress(game, {}, scene);
    ASSERT_EQ(error, "");
    const FrameAllocations counted = StepCounting(game, kSteadyFrames);
    EXPECT_GT(*scene.rayHits, 0) << "the ray fan missed every ghost";
    EXPECT_EQ(counted.allocations, 0u) << "allocations in " << counted.allocatingFrames << " of " << kSteadyFrames
                                       << " steady stress frames";
}

} // namespace

namespace {

TEST(SteadyFrameAllocations, ShooterStressFrameWithPooledShotsAllocatesNothing) {
    nauro::bench::GameEngine game;
    nauro::bench::StressScene scene;
    nauro::bench::StressOptions options;
    options.shooters = true;
    const std::string error = nauro::bench::BuildStress(game, options, scene);
    ASSERT_EQ(error, "");
    EXPECT_GE(scene.flyingShots, 150);
    const FrameAllocations counted = StepCounting(game, kSteadyFrames);
    EXPECT_GE(nauro::bench::FlyingShots(), 150) << "the shots stopped flying";
    EXPECT_EQ(counted.allocations, 0u) << "allocations in " << counted.allocatingFrames << " of " << kSteadyFrames
                                       << " steady shooter stress frames";
}

} // namespace
