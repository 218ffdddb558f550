#include "app/Runner.h"

#include "app/Autopilot.h"
#include "app/AutopilotMenu.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "device/analytics/AnalyticsSink.h"
#include "device/android/Android.h"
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
#include "game/episodes/Episodes.h"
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
    for (int64_t i = 0; result.sceneLoaded && i < frames && !engine::Application::quitRequested; ++i) {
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
// The game from its first scene, as a player starts it: the intro, the menu, the episodes the player starts
// there (the first run's first episode starts by itself once the camera is allowed), back to the menu after
// each, and at the end a look at the gallery.
void PlayGame(engine::Engine& engine, const RunOptions& options, float step, RunResult& result) {
    const std::string first = engine::SceneManager::GetSceneNameByBuildIndex(0);
    const auto* catalogue =
        engine::Resources::Exists("Config/Episodes") ? engine::Resources::Load<Episodes>("Config/Episodes") : nullptr;
    const int total = catalogue ? static_cast<int>(catalogue->allEpisodes.size()) : 0;
    // The player answers the system's camera dialog with "Allow".
    device::Android::SetPermissionAnswer(device::Android::CameraPermission, device::PermissionAnswer::Grant);
    EpisodeReport report(options.courseOut);
    Autopilot pilot;
    AutopilotMenu menuPilot;
    if (options.courseOut) std::fprintf(options.courseOut, "Starting the game at \"%s\"\n", first.c_str());
    result.sceneLoaded = !first.empty() && engine::SceneManager::LoadSceneNow(first);
    const int64_t frames =
        options.frames < 0 ? static_cast<int64_t>(kEpisodeSeconds * options.frameRate * std::max(1, options.episodes))
                           : options.frames;
    bool wasInGame = false;
    int lookFrames = 0;   // frames the player has looked at the page it ended on
    bool arrived = false; // the menu scene has shown its first page since it loaded
    for (int64_t i = 0; result.sceneLoaded && i < frames && !engine::Application::quitRequested; ++i) {
        const std::string scene = engine::SceneManager::GetActiveScene().name;
        const bool inGame = scene == kGameScene;
        if (wasInGame && !inGame) {
            ++result.episodesPlayed;
            if (options.courseOut)
                std::fprintf(options.courseOut, "Back in the menu: progress %d of %d\n",
                             PlayerData::PlayerEpisodeProgress(), total);
        }
        wasInGame = inGame;
        const bool moreToPlay = result.episodesPlayed < options.episodes && PlayerData::PlayerEpisodeProgress() < total;
        if (inGame)
            pilot.BeforeFrame();
        else if (scene == kMenuScene && options.episodes > 0)
            menuPilot.BeforeFrame(moreToPlay);
        engine.StepFrame(step);
        ++result.frames;
        // Done: nothing more to play, and the page the player went for has shown a while.
        const AutopilotMenu::Page page = AutopilotMenu::ShowingPage();
        const bool onFinalPage =
            scene == kMenuScene && !moreToPlay &&
            (page == AutopilotMenu::Page::Gallery || (options.episodes == 0 && page != AutopilotMenu::Page::None));
        if (scene != kMenuScene) arrived = false;
        if (scene == kMenuScene && !arrived && page != AutopilotMenu::Page::None) {
            arrived = true;
            result.menuPagesOnArrival.push_back(page == AutopilotMenu::Page::Episodes ? "episodes" : "gallery");
        }
        lookFrames = onFinalPage ? lookFrames + 1 : 0;
        if (lookFrames > static_cast<int>(options.frameRate)) {
            result.gameCompleted = true;
            break;
        }
    }
    result.course = report.Course();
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
        const float step = 1.0f / options.frameRate;
        if (options.episode.empty() && options.scene.empty()) {
            PlayGame(engine, options, step, result);
        } else if (options.episode.empty()) {
            result.sceneLoaded = engine::SceneManager::LoadSceneNow(options.scene);
            const int64_t frames = options.frames < 0 ? kSceneFrames : options.frames;
            for (int64_t i = 0; result.sceneLoaded && i < frames && !engine::Application::quitRequested; ++i) {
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
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return result;
}

} // namespace app
