// nauroar: the game's headless program.
#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/Runner.h"
#include "game/framework/SetupObject.h"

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

    // The store set-up of the project's settings files before a build.
    std::string setupPlatform, setupProject, setupSymbols, setupName, setupMode;
    bool setupNoBundles = false;
    CLI::App* setup = cli.add_subcommand("setup", "Rewrite the project's settings files for one store's build.");
    setup->add_option("--platform", setupPlatform, "GOOGLE_PLAY, APTOIDE, AMAZON, PLAYPHONE, iOS, WP or WEB")
        ->required()
        ->check(CLI::IsMember({"GOOGLE_PLAY", "APTOIDE", "AMAZON", "PLAYPHONE", "iOS", "WP", "WEB"}));
    setup->add_option("--project", setupProject, "Project folder holding BuildSettings/ and Plugins/")->required();
    setup->add_option("--symbols", setupSymbols, "Compile-time symbols, separated by ';'");
    setup->add_option("--name", setupName, "Project name");
    setup->add_option("--mode", setupMode, "Build mode (\"Store\" turns the store SDK's debug flag off)");
    setup->add_flag("--no-bundles", setupNoBundles, "The build carries its bundles locally");

    CLI11_PARSE(cli, argc, argv);

    if (setup->parsed()) {
        SetupObject tool(setupName, "", setupMode, setupNoBundles, {}, {}, false, "", "", "");
        tool.ProjectPath(setupProject);
        tool.ProjectSymbols(setupSymbols);
        tool.NoBundles(setupNoBundles);
        for (int p = 0; p <= static_cast<int>(SetupObject::SETUP_PLATFORM::WEB); ++p)
            if (setupPlatform == SetupObject::PlatformName(static_cast<SetupObject::SETUP_PLATFORM>(p)))
                tool.platform = static_cast<SetupObject::SETUP_PLATFORM>(p);
        return tool.Setup() ? 0 : 1; // the report is logged, which prints it
    }

    const app::RunResult result = app::Run(options);
    const char* outcome = !result.sceneLoaded       ? "scene not loaded"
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
    if (!result.sceneLoaded) return 1;
    return options.episode.empty() || result.episodeCompleted ? 0 : 1;
}
