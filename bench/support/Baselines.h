#pragma once
// Plain-C++ stand-ins for benchmark baselines. Defined in their own file so the optimiser cannot see the
// concrete types at the call site: the calls stay real virtual calls, as the engine's are.
#include <memory>

namespace nauro::bench {

struct BaseTick {
    virtual ~BaseTick() = default;
    virtual void Tick() = 0;
};

std::unique_ptr<BaseTick> MakeBaseTick(int variant);

} // namespace nauro::bench
