#pragma once
// Work that completes over several frames (scene loads, bundle manifests); routines can await it.
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace engine {

class AsyncOperation {
public:
    float progress = 0.0f;
    bool isDone = false;
    // Scene loads hold at progress 0.9 until this is true.
    bool allowSceneActivation = true;
    int priority = 0;
    // Raised once, when the operation is done.
    Event<AsyncOperation&> completed;

    void Complete() {
        if (isDone) return;
        progress = 1.0f;
        isDone = true;
        completed.Raise(*this);
    }
};

inline auto operator co_await(const std::shared_ptr<AsyncOperation>& op) {
    return Until([op] { return !op || op->isDone; });
}
inline auto operator co_await(AsyncOperation& op) {
    return Until([&op] { return op.isDone; });
}

} // namespace engine
