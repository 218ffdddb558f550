#include "app/Runner.h"

#include "app/Autopilot.h"

#include <chrono>
#include <csignal>
#include <cstdio>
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
#include "game/episodes/EpisodeStructure.h"
#include "game/saves/PlayerData.h"

namespace app {
namespace {
engine::LogType ParseLevel(const std::string& level) {
    if (level == "error") return engine::LogType::Error;
    if (level == "warning") return engine::LogType::Warning;
    return engine::LogType::Log;
}

constexpr const char* kGameScene = "Main";
constexpr const char* kMenuScene = "Menu";
constexpr int64_t kSceneFrames = 600;
constexpr double kEpisodeSeconds = 600.0;

volatile std::sig_atomic_t g_stopSignal = 0;
void RequestStop(int signal) { g_stopSignal = signal; }
bool Running() { return !engine::Application::quitRequested && g_stopSignal == 0; }

// SIGINT and SIGTERM end the run after the frame they come in, so the store is closed and the summary printed.
struct StopSignals {
    struct sigaction previousInt {
    }, previousTerm{};
    StopSignals() {
        g_stopSignal = 0;
        struct sigaction stop {};
        stop.sa_handler = RequestStop;
        sigemptyset(&stop.sa_mask);
        sigaction(SIGINT, &stop, &previousInt);
        sigaction(SIGTERM, &stop, &previousTerm);
    }
    ~StopSignals() {
        sigaction(SIGINT, &previousInt, nullptr);
        sigaction(SIGTERM, &previousTerm, nullptr);
    }
};

// The episode in the game scene, with the autopilot playing, until the game is back in the menu.
void PlayEpisode(engine::Engine& engine, const RunOptions& options, float step, RunResult& result) {
    const std::string path = "Episodes/" + options.episode;
    const auto* episode = engine::Resources::Exists(path) ? engine::Resources::Load<EpisodeStructure>(path) : nullptr;
    if (!episode) {
        engine::Debug::LogError("No episode named \"" + options.episode + "\" in " + options.contentDir + "/Episodes");
        return;
    }
    PlayerData::CurrentEpisodeFile(options.episode);
    const int progressBefore = PlayerData::PlayerEpisodeProgress();
    EpisodeReport report(options.courseOut);
    Autopilot pilot;
    if (options.courseOut)
        std::fprintf(options.courseOut, "Playing \"%s\" (%zu parts)\n", options.episode.c_str(),
                     episode->EpisodeParts.size());
    result.sceneLoaded = engine::SceneManager::LoadSceneNow(kGameScene);
    const int64_t frames =
        options.frames < 0 ? static_cast<int64_t>(kEpisodeSeconds * options.frameRate) : options.frames;
    const int parts = static_cast<int>(episode->EpisodeParts.size());
    for (int64_t i = 0; result.sceneLoaded && i < frames && Running(); ++i) {
        pilot.BeforeFrame();
        engine.StepFrame(step);
        ++result.frames;
        if (engine::SceneManager::GetActiveScene().name == kMenuScene && report.Course().partsStarted >= parts) break;
    }
    result.course = report.Course();
    const int progress = PlayerData::PlayerEpisodeProgress();
    result.episodeCompleted = engine::SceneManager::GetActiveScene().name == kMenuScene &&
                              result.course.partsStarted >= parts && progress >= episode->episodeIndex + 1 &&
                              progress >= progressBefore;
}
} // namespace

RunResult Run(const RunOptions& options) {
    RunResult result;
    engine::Debug::SetPrintLevel(ParseLevel(options.logLevel));
    const auto wallStart = std::chrono::steady_clock::now();
    const StopSignals signals;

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
        const float step = 1.0f / options.frameRate;
        if (options.episode.empty()) {
            result.sceneLoaded = engine::SceneManager::LoadSceneNow(options.scene);
            const int64_t frames = options.frames < 0 ? kSceneFrames : options.frames;
            for (int64_t i = 0; result.sceneLoaded && i < frames && Running(); ++i) {
                engine.StepFrame(step);
                ++result.frames;
            }
        } else {
            PlayEpisode(engine, options, step, result);
        }
        result.gameSeconds = engine::Time::timeAsDouble;
    }
    device::AnalyticsSink::CloseFile();
    device::Prefs::Close();
    engine::Debug::SetMessageFilter(nullptr);
    result.stopSignal = g_stopSignal;
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return result;
}

} // namespace app
