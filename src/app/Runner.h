#pragma once
// Runs the game headless: sets up the engine and the device services, opens a scene and steps the frame
// loop at a fixed rate until the frame budget is spent or the game quits.
#include <cstdint>
#include <string>

namespace app {

struct RunOptions {
    std::string scene = "Demo";
    std::string contentDir;
    std::string saveDir;       // empty: the user's data folder
    std::string analyticsFile; // empty: analytics.jsonl in the save folder
    int64_t frames = 600;
    float frameRate = 60.0f;
    uint32_t seed = 12345;
    std::string logLevel = "log"; // log, warning or error
};

struct RunResult {
    int64_t frames = 0;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    bool sceneLoaded = false;
};

RunResult Run(const RunOptions& options);

} // namespace app
