// nauroar: the game's headless program.
#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/Runner.h"

int main(int argc, char** argv) {
    CLI::App cli{"NauroAR: the augmented-reality ghost-hunting game, run headless with scripted input."};
    cli.require_subcommand(1);

    app::RunOptions options;
    options.contentDir = NAURO_SOURCE_CONTENT;
    CLI::App* play = cli.add_subcommand("play", "Load a scene and step the frame loop headless at a fixed rate.");
    play->add_option("--scene", options.scene, "Scene to open (content/Scenes/NAME.json)")->capture_default_str();
    play->add_option("--episode", options.episode,
                     "Episode to play to its end with the autopilot (content/Episodes/NAME.json), instead of a scene");
    play->add_option("--frames", options.frames,
                     "Frames to run at most (default: 600 for a scene, 10 minutes for an episode)");
    play->add_option("--content", options.contentDir, "Content folder")->capture_default_str();
    play->add_option("--save-dir", options.saveDir, "Folder of the saved settings (default: the user's data folder)");
    play->add_option("--analytics", options.analyticsFile,
                     "JSON Lines file of analytics events and crash reports (default: in the save folder)");
    play->add_option("--seed", options.seed, "Seed of the random stream")->capture_default_str();
    play->add_option("--log-level", options.logLevel, "Lowest log level printed: log, warning or error")
        ->check(CLI::IsMember({"log", "warning", "error"}))
        ->capture_default_str();

    CLI11_PARSE(cli, argc, argv);

    const app::RunResult result = app::Run(options);
    const char* outcome = result.stopSignal != 0    ? "interrupted"
                          : !result.sceneLoaded     ? "scene not loaded"
                          : options.episode.empty() ? "ran"
                          : result.episodeCompleted ? "completed"
                                                    : "not completed";
    if (!options.episode.empty()) {
        const app::EpisodeCourse& c = result.course;
        std::printf("Course: %d parts, %d beam hits, %d damage dealt, %d overheats, %d lassoes, %d captures, "
                    "%d battles won, %d hits taken\n",
                    c.partsStarted, c.hits, c.damageDealt, c.overheats, c.lassoes, c.captures, c.battlesWon,
                    c.playerHits);
    }
    std::printf("Summary: %lld frames, %.2f game seconds, %.3f s wall time, result: %s\n",
                static_cast<long long>(result.frames), result.gameSeconds, result.wallSeconds, outcome);
    if (result.stopSignal != 0) return 128 + result.stopSignal;
    if (!result.sceneLoaded) return 1;
    return options.episode.empty() || result.episodeCompleted ? 0 : 1;
}
