#pragma once
// Steps the device services once per frame, before game code runs: finished web requests, answers and
// messages from the Android side, and analytics continuations. Also routes Android's messages to scene
// objects through the engine's SendMessage.
#include "engine/core/Engine.h"

namespace device {

class DeviceFrame : public engine::EngineSystem {
public:
    DeviceFrame();
    ~DeviceFrame() override;
    void OnInput() override;
    // The saved settings commit at the end of each frame that wrote, at pause and at scene change.
    void OnFrameEnd() override;
    void OnApplicationPause(bool paused) override;
    void OnSceneUnloading(engine::Scene& scene) override;
};

// Hooks the device services into this engine's frame loop (the program and the tests call it once).
void AttachDeviceServices(engine::Engine& engine);

} // namespace device
