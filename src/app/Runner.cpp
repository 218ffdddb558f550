#include "app/Runner.h"

#include "app/Autopilot.h"
#include "app/AutopilotMenu.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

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
#include "game/episodes/EpisodeManager.h"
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
// Game seconds a part may stand still after the game logged an error in it before the run gives up.
constexpr double kGiveUpSeconds = 30.0;

// The game's lines that say a part cannot run: the flow's own errors about a part, and a ghost it cannot make.
bool SaysPartCannotRun(const std::string& line) {
    return (line.starts_with("ERROR: ") && line.find(" part") != std::string::npos) ||
           line.starts_with("EnemyManager: no enemy template named") || line.starts_with("EnemyManager: the template");
}

struct LoggedError {
    double time = -1.0; // game time of the last error line; -1: none
    std::string message;
};

// The names of the episodes in the content folder, for an unknown one.
std::string KnownEpisodes(const std::string& contentDir) {
    std::string out;
    for (const std::string& name : EpisodeNames(contentDir))
        out += (out.empty() ? "\"" : ", \"") + name + "\"";
    return out.empty() ? "none" : out;
}

const char* PartName(EpisodePart::PartType kind) { return EpisodePart::PartTypeName(kind); }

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
void PlayEpisode(engine::Engine& engine, const RunOptions& options, float step, RunResult& result,
                 const LoggedError& lastError) {
    const std::string path = "Episodes/" + options.episode;
    const auto* episode = engine::Resources::Exists(path) ? engine::Resources::Load<EpisodeStructure>(path) : nullptr;
    if (!episode) {
        engine::Debug::LogError("No episode named \"" + options.episode + "\" in " + options.contentDir +
                                "/Episodes; the known ones are " + KnownEpisodes(options.contentDir));
        return;
    }
    PlayerData::CurrentEpisodeFile(options.episode);
    const int progressBefore = PlayerData::PlayerEpisodeProgress();
    EpisodeReport report(options.courseOut);
    Autopilot pilot;
    if (options.courseOut)
        std::fprintf(options.courseOut, "%s\n",
                     device::Settings::Mask("Playing \"" + options.episode + "\" (" +
                                            std::to_string(episode->EpisodeParts.size()) + " parts)")
                         .c_str());
    result.sceneLoaded = engine::SceneManager::LoadSceneNow(kGameScene);
    const int64_t frames =
        options.frames < 0 ? static_cast<int64_t>(kEpisodeSeconds * options.frameRate) : options.frames;
    const int parts = static_cast<int>(episode->EpisodeParts.size());
    // The part under way and since when, to say where a run that cannot finish was stuck.
    int partsSeen = -1;
    double partSince = 0.0;
    for (int64_t i = 0; result.sceneLoaded && i < frames && Running(); ++i) {
        pilot.BeforeFrame();
        engine.StepFrame(step);
        ++result.frames;
        const EpisodeCourse& course = report.Course();
        if (course.partsStarted != partsSeen) {
            partsSeen = course.partsStarted;
            partSince = engine::Time::timeAsDouble;
        }
        if (engine::SceneManager::GetActiveScene().name == kMenuScene && course.lastPartStarted) break;
        // The game said the part cannot run, and nothing has moved on since: waiting longer changes nothing.
        if (lastError.time >= partSince && engine::Time::timeAsDouble - lastError.time > kGiveUpSeconds) {
            result.stuckReason = "the game logged \"" + lastError.message + "\"";
            break;
        }
    }
    result.course = report.Course();
    // Only what this run did counts: its own end of the episode and its own store of the progress, not progress an
    // earlier run left in the save.
    const int progress = PlayerData::PlayerEpisodeProgress();
    // Only a won battle stores progress: an episode without one is complete once it is back in the menu.
    const bool hasBattle =
        std::any_of(episode->EpisodeParts.begin(), episode->EpisodeParts.end(),
                    [](const EpisodePart& part) { return part.Type == EpisodePart::PartType::Battle; });
    result.episodeCompleted =
        engine::SceneManager::GetActiveScene().name == kMenuScene && result.course.lastPartStarted &&
        (!hasBattle ||
         (result.course.progressWrites > 0 && progress >= episode->episodeIndex + 1 && progress >= progressBefore));
    if (result.episodeCompleted || !result.sceneLoaded) return;
    const EpisodeManager* flow = EpisodeManager::Instance.Get();
    std::string where = "before the first part";
    if (flow && flow->episode) {
        const int index = flow->CurrentEpisodePart();
        const EpisodePart* part = index >= 0 && index < static_cast<int>(flow->episode->EpisodeParts.size())
                                      ? &flow->episode->EpisodeParts[static_cast<size_t>(index)]
                                      : nullptr;
        where = "in part " + std::to_string(index + 1) + "/" + std::to_string(parts) +
                (part ? std::string(" (") + PartName(part->Type) + ")" : std::string()) +
                (flow->SubEpisodeDepth() > 0 ? " of a sub-episode" : "");
    } else if (engine::SceneManager::GetActiveScene().name == kMenuScene) {
        where = "back in the menu";
    }
    char since[64];
    std::snprintf(since, sizeof since, " since %.2f s", partSince);
    std::string reason = "stuck " + where + since + ", waiting for " + pilot.WaitingFor();
    if (!result.stuckReason.empty())
        reason += "; " + result.stuckReason;
    else if (hasBattle && engine::SceneManager::GetActiveScene().name == kMenuScene && result.course.lastPartStarted)
        reason = "the episode ended but this run stored no progress for it";
    result.stuckReason = reason;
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
    const int wanted = options.episodes < 0 ? total : options.episodes;
    const int64_t frames = options.frames < 0
                               ? static_cast<int64_t>(kEpisodeSeconds * options.frameRate * std::max(1, wanted))
                               : options.frames;
    bool wasInGame = false;
    // The stored progress changes only while an episode plays; reading it decrypts and checks a digest, so it is
    // read once per return to the menu instead of every frame.
    int progress = PlayerData::PlayerEpisodeProgress();
    int lookFrames = 0;   // frames the player has looked at the page it ended on
    bool arrived = false; // the menu scene has shown its first page since it loaded
    for (int64_t i = 0; result.sceneLoaded && i < frames && Running(); ++i) {
        const std::string scene = engine::SceneManager::GetActiveScene().name;
        const bool inGame = scene == kGameScene;
        if (wasInGame && !inGame) {
            ++result.episodesPlayed;
            progress = PlayerData::PlayerEpisodeProgress();
            if (options.courseOut)
                std::fprintf(options.courseOut, "Back in the menu: progress %d of %d\n", progress, total);
        }
        wasInGame = inGame;
        const bool moreToPlay = result.episodesPlayed < wanted && progress < total;
        if (inGame)
            pilot.BeforeFrame();
        else if (scene == kMenuScene && wanted > 0)
            menuPilot.BeforeFrame(moreToPlay);
        engine.StepFrame(step);
        ++result.frames;
        // Done: nothing more to play, and the page the player went for has shown a while.
        // Only the menu scene has pages; looking for them searches every text in the scene.
        const AutopilotMenu::Page page = scene == kMenuScene ? AutopilotMenu::ShowingPage() : AutopilotMenu::Page::None;
        const bool onFinalPage =
            scene == kMenuScene && !moreToPlay &&
            (page == AutopilotMenu::Page::Gallery || (wanted == 0 && page != AutopilotMenu::Page::None));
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

std::vector<std::string> EpisodeNames(const std::string& contentDir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(contentDir) / "Episodes", ec))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

RunResult Run(const RunOptions& options) {
    RunResult result;
    const auto wallStart = std::chrono::steady_clock::now();
    const StopSignals signals;
    // The game's lines go to the same stream as the course, in the order they happen (stderr would jump ahead of
    // a buffered stdout); the masked text is what reaches the sink.
    const engine::LogType level = ParseLevel(options.logLevel);
    LoggedError lastError;
    engine::Debug::SetPrintEnabled(false);
    const int sink = engine::Debug::AddSink([&](const engine::LogEntry& entry) {
        if (entry.type == engine::LogType::Error && SaysPartCannotRun(entry.message))
            lastError = {engine::Time::timeAsDouble, entry.message};
        if (!options.logOut || static_cast<int>(entry.type) < static_cast<int>(level)) return;
        const char* prefix = entry.type == engine::LogType::Error     ? "[error] "
                             : entry.type == engine::LogType::Warning ? "[warning] "
                                                                      : "";
        std::fprintf(options.logOut, "%s%s\n", prefix, entry.message.c_str());
    });
    if (!std::filesystem::is_directory(options.contentDir)) {
        engine::Debug::LogError("No content folder at " + options.contentDir + "; give one with --content.");
        result.contentMissing = true;
        engine::Debug::RemoveSink(sink);
        engine::Debug::SetPrintEnabled(true);
        return result;
    }

    const std::filesystem::path saveDir =
        options.saveDir.empty() ? device::Prefs::DefaultFolder() : std::filesystem::path(options.saveDir);
    // Secrets never reach a printed line.
    engine::Debug::SetMessageFilter([](std::string_view line) { return device::Settings::Mask(line); });
    device::Settings::LoadFile(device::Settings::DefaultFile());
    result.saveWritable = device::Prefs::Open(saveDir / "prefs.db");
    if (!result.saveWritable)
        engine::Debug::LogError("The save folder " + saveDir.string() +
                                " cannot be written: nothing this run does will be saved. Give a writable "
                                "--save-dir.");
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
            for (int64_t i = 0; result.sceneLoaded && i < frames && Running(); ++i) {
                engine.StepFrame(step);
                ++result.frames;
            }
        } else {
            PlayEpisode(engine, options, step, result, lastError);
        }
        result.gameSeconds = engine::Time::timeAsDouble;
    }
    device::AnalyticsSink::CloseFile();
    device::Prefs::Close();
    engine::Debug::SetMessageFilter(nullptr);
    engine::Debug::RemoveSink(sink);
    engine::Debug::SetPrintEnabled(true);
    result.stopSignal = g_stopSignal;
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return result;
}

} // namespace app
