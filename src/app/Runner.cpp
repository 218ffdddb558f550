#include "app/Runner.h"

#include <chrono>
#include <filesystem>

#include "device/analytics/AnalyticsSink.h"
#include "device/common/DeviceFrame.h"
#include "device/notifications/LocalNotifications.h"
#include "device/prefs/Prefs.h"
#include "device/settings/Settings.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace app {
namespace {
engine::LogType ParseLevel(const std::string& level) {
    if (level == "error") return engine::LogType::Error;
    if (level == "warning") return engine::LogType::Warning;
    return engine::LogType::Log;
}
} // namespace

RunResult Run(const RunOptions& options) {
    RunResult result;
    engine::Debug::SetPrintLevel(ParseLevel(options.logLevel));
    const auto wallStart = std::chrono::steady_clock::now();

    const std::filesystem::path saveDir =
        options.saveDir.empty() ? device::Prefs::DefaultFolder() : std::filesystem::path(options.saveDir);
    // Secrets never reach a printed line.
    engine::Debug::SetMessageFilter([](std::string_view line) { return device::Settings::Mask(line); });
    device::Settings::LoadFile(device::Settings::DefaultFile());
    device::Prefs::Open(saveDir / "prefs.db");
    device::LocalNotifications::Open(device::LocalNotifications::FileName(saveDir));
    device::AnalyticsSink::OpenFile(options.analyticsFile.empty() ? saveDir / "analytics.jsonl"
                                                                  : std::filesystem::path(options.analyticsFile));
    {
        engine::Engine engine(engine::EngineOptions{options.seed});
        device::AttachDeviceServices(engine);
        engine::Resources::SetRoot(options.contentDir);
        engine::LoadProjectSettings();
        result.sceneLoaded = engine::SceneManager::LoadSceneNow(options.scene);
        if (result.sceneLoaded) {
            const float step = 1.0f / options.frameRate;
            for (int64_t i = 0; i < options.frames && !engine::Application::quitRequested; ++i) {
                engine.StepFrame(step);
                ++result.frames;
            }
        }
        result.gameSeconds = engine::Time::timeAsDouble;
    }
    device::AnalyticsSink::CloseFile();
    device::Prefs::Close();
    engine::Debug::SetMessageFilter(nullptr);
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return result;
}

} // namespace app
