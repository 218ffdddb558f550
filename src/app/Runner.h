#pragma once
// Runs the game headless: sets up the engine and the device services, opens a scene and steps the frame
// loop at a fixed rate until the frame budget is spent or the game quits; or plays an episode to its end with
// the autopilot, printing its course.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/EpisodeReport.h"

namespace app {

struct RunOptions {
    // Both empty: the game as a phone starts it, from the first scene of the build settings.
    std::string scene;   // non-empty: open this scene and step it
    std::string episode; // non-empty: play this episode in the game scene instead of opening `scene`
    int episodes = -1; // the game: episodes the player starts from the menu (stopping after the last unlocked); -1: all
    std::string contentDir;
    std::string saveDir;       // empty: the user's data folder
    std::string analyticsFile; // empty: analytics.jsonl in the save folder
    int64_t frames = -1;       // at most; -1: 600 for a scene, 10 minutes of frames for an episode
    float frameRate = 60.0f;
    uint32_t seed = 12345;
    std::string logLevel = "warning"; // lowest level printed: log, warning or error
    std::FILE* courseOut = stdout;    // where an episode's course is printed; null: nowhere
    std::FILE* logOut = stdout;       // where the game's log lines at `logLevel` and above are printed; null: nowhere
};

struct RunResult {
    int64_t frames = 0;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    bool sceneLoaded = false;
    bool episodeCompleted = false; // back in the menu after the episode's end, its progress stored by this run
    bool saveWritable = false;     // the save folder could be opened: what the run stores persists
    bool contentMissing = false;   // no content folder where the options said
    std::string stuckReason;       // an episode not completed: where it stood, since when and what it waited for
    // The game: episodes played to their end, and whether the player ended on the page it went for.
    int episodesPlayed = 0;
    bool gameCompleted = false;
    // The first page seen each time the menu scene showed one: "episodes" or "gallery".
    std::vector<std::string> menuPagesOnArrival;
    int stopSignal = 0; // SIGINT or SIGTERM that ended the run early (after the frame it came in)
    EpisodeCourse course;
};

RunResult Run(const RunOptions& options);

// The names of the episodes in the content folder, sorted.
std::vector<std::string> EpisodeNames(const std::string& contentDir);

} // namespace app
