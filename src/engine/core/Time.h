#pragma once
// Frame time. The runner decides the frame step; all values are reset when an engine is created.
#include <cstdint>

namespace engine {

struct Time {
    static inline float time = 0.0f;         // game seconds since start (scaled)
    static inline float deltaTime = 0.0f;    // game seconds of this frame (scaled)
    static inline float unscaledTime = 0.0f; // seconds since start, ignoring the time scale
    static inline float unscaledDeltaTime = 0.0f;
    static inline float realtimeSinceStartup = 0.0f;
    static inline float fixedDeltaTime = 0.02f; // seconds of game time per fixed step
    static inline float fixedTime = 0.0f;       // game time of the current fixed step
    static inline float timeScale = 1.0f;       // 0 pauses game time
    static inline int64_t frameCount = 0;
    static inline float maximumDeltaTime = 0.3333333f; // longest game step one frame may take
    // Double-precision clocks behind the float ones, so long runs keep their waits exact.
    static inline double timeAsDouble = 0.0;
    static inline double unscaledTimeAsDouble = 0.0;
    static inline double fixedTimeAsDouble = 0.0;

    static void Reset();
};

} // namespace engine
