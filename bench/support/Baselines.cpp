/*
 * Hands out one of two tick objects with identical bodies, chosen by the parity of the variant,
 * whose memory clobber keeps each call from being optimised away.
 */
#include "support/Baselines.h"

#include <benchmark/benchmark.h>

namespace nauro::bench {
namespace {
struct EmptyTick : BaseTick {
    void Tick() override { benchmark::ClobberMemory(); }
};
struct OtherTick : BaseTick {
    void Tick() override { benchmark::ClobberMemory(); }
};
} // namespace

std::unique_ptr<BaseTick> MakeBaseTick(int variant) {
    if (variant % 2) return std::make_unique<OtherTick>();
    return std::make_unique<EmptyTick>();
}

} // namespace nauro::bench
