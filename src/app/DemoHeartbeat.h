#pragma once
// A small component for the demo scene: logs on a routine so the headless loop can be seen running.
#include "engine/core/Engine.h"

namespace app {

class DemoHeartbeat : public engine::Component {
    NAURO_TYPE(DemoHeartbeat, engine::Component)
public:
    float interval = 1.0f;
    std::string message = "Heartbeat";
    static void Describe(engine::TypeBuilder<DemoHeartbeat>& t) {
        t.Field("interval", &DemoHeartbeat::interval).Field("message", &DemoHeartbeat::message);
    }

protected:
    void Start() override { StartRoutine(Beat()); }

private:
    engine::Routine Beat();
};

} // namespace app
