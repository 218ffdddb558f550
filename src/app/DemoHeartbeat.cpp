/*
 * Runs an endless routine that waits `interval`, read afresh for each beat, before logging a
 * numbered line.
 */
#include "app/DemoHeartbeat.h"

#include <cstdio>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"

namespace app {

engine::Routine DemoHeartbeat::Beat() {
    for (int beat = 1;; ++beat) {
        co_await engine::Seconds(interval);
        // A long message is cut at 159 characters, losing the time and frame first.
        char line[160];
        std::snprintf(line, sizeof line, "%s %d at %.2f s (frame %lld)", message.c_str(), beat, engine::Time::time,
                      static_cast<long long>(engine::Time::frameCount));
        engine::Debug::Log(line);
    }
}

} // namespace app
