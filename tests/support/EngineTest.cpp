/*
 * Gives each test its own engine and steps it by hand. The content root is set before the project
 * settings load, and UseGameContent repeats that pair for the other root. StepSeconds and
 * StepUntil go through StepFrames, so the beforeFrame hook runs for them too.
 */
#include "support/EngineTest.h"

#include <cmath>

#include "device/common/DeviceFrame.h"
#include "device/prefs/Prefs.h"
#include "device/settings/Settings.h"
#include "engine/assets/ProjectSettings.h"

namespace nauro::test {

std::string TestContentRoot() { return NAURO_TEST_CONTENT; }
std::string GameContentRoot() { return NAURO_GAME_CONTENT; }

void EngineTest::SetUp() {
    engine::Debug::SetPrintLevel(engine::LogType::Warning);
    device::Prefs::UseInMemory();
    engine = std::make_unique<engine::Engine>();
    device::AttachDeviceServices(*engine);
    engine::Debug::SetMessageFilter([](std::string_view line) { return device::Settings::Mask(line); });
    engine::Resources::SetRoot(TestContentRoot());
    engine::LoadProjectSettings();
}

void EngineTest::TearDown() {
    engine.reset();
    engine::Debug::SetMessageFilter(nullptr);
    engine::Debug::SetPrintLevel(engine::LogType::Log);
}

void EngineTest::UseGameContent() {
    engine::Resources::SetRoot(GameContentRoot());
    engine::LoadProjectSettings();
}

void EngineTest::StepFrames(int n, float step) {
    for (int i = 0; i < n; ++i) {
        if (beforeFrame) beforeFrame(engine::Time::frameCount + 1);
        engine->StepFrame(step);
    }
}

// The small subtraction keeps float error from adding a frame: 0.1 s is 6 frames even if the
// division lands just above 6, while 0.11 s rounds up to 7.
void EngineTest::StepSeconds(float seconds) { StepFrames(static_cast<int>(std::ceil(seconds / kFrameStep - 1e-4f))); }

bool EngineTest::StepUntil(const std::function<bool()>& done, float maxSeconds) {
    for (int i = 0; i < static_cast<int>(maxSeconds * 60.0f); ++i) {
        if (done()) return true;
        StepFrames(1);
    }
    // Tested once more, so a condition met by the last frame still counts.
    return done();
}

} // namespace nauro::test
