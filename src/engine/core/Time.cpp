/*
 * Puts the shared static clocks back to their starting values, so no time carries over from an
 * earlier engine.
 */
#include "engine/core/Time.h"

namespace engine {

void Time::Reset() {
    time = deltaTime = unscaledTime = unscaledDeltaTime = realtimeSinceStartup = fixedTime = 0.0f;
    fixedDeltaTime = 0.02f;
    timeScale = 1.0f;
    frameCount = 0;
    maximumDeltaTime = 0.3333333f;
    timeAsDouble = unscaledTimeAsDouble = fixedTimeAsDouble = 0.0;
}

} // namespace engine
