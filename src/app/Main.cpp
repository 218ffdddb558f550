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
    play->add_option("--frames", options.frames, "Frames to run at most")->capture_default_str();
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
    std::printf("Summary: %lld frames, %.2f game seconds, %.3f s wall time, result: %s\n",
                static_cast<long long>(result.frames), result.gameSeconds, result.wallSeconds,
                result.sceneLoaded ? "ran" : "scene not loaded");
    return result.sceneLoaded ? 0 : 1;
}
