// nauroar: the game's headless program.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "app/Runner.h"
#include "game/framework/SetupObject.h"

namespace {
constexpr const char* kVersion = "nauroar 0.1.0";
// Differs from the 1 of a failed run, so a script can tell a bad command line from a run that went
// wrong.
constexpr int kUsageError = 2;

// One line with the reason, as command-line tools do; the full help stays behind --help.
int UsageError(const std::string& reason) {
    std::fprintf(stderr, "nauroar: %s (see nauroar --help)\n", reason.c_str());
    return kUsageError;
}
} // namespace

// Parses the command line, then takes one of three ways out: the settings set-up, the list of
// episodes, or a run of the game. The exit code is 0 for success, 1 for a failed set-up or run, 2
// for a usage error, and 128 plus the signal number for an interrupted run.
int main(int argc, char** argv) {
    // One ordered stream: the course and the game's lines both go to stdout, line by line.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    CLI::App cli{"NauroAR: the augmented-reality ghost-hunting game, run headless with scripted input."};
    cli.set_version_flag("--version", kVersion);
    // Exactly one subcommand must be given. After a successful parse, a command that is not
    // `setup` is therefore `play`, and the code below relies on this without asking again.
    cli.require_subcommand(1);

    app::RunOptions options;
    // Must be set before `--content` is declared, because capture_default_str copies the current
    // value into the help text at that moment.
    options.contentDir = NAURO_SOURCE_CONTENT;
    CLI::App* play = cli.add_subcommand("play", "Load a scene and step the frame loop headless at a fixed rate.");
    CLI::Option* scene = play->add_option(
        "--scene", options.scene,
        "Scene to open and step (content/Scenes/NAME.json); without it and --episode, the game starts at the first "
        "scene of the build settings");
    CLI::Option* episode = play->add_option(
        "--episode", options.episode,
        "Episode to play to its end with the autopilot (content/Episodes/NAME.json), instead of a scene");
    // Giving both is a parse error. Giving neither is allowed and means the whole game, which is
    // worked out below from the two empty strings.
    scene->excludes(episode);
    play->add_option("--episodes", options.episodes,
                     "Without --scene and --episode: episodes the player starts from the menu before looking at the "
                     "gallery (0: just open the menu; default: all of them, to the last unlocked)");
    bool list = false;
    play->add_flag("--list", list, "Print the names of the episodes --episode can play, and exit");
    play->add_option("--frames", options.frames,
                     "Frames to run at most (default: 600 for a scene, 10 minutes for an episode)")
        ->check(CLI::Validator(
            [](std::string& value) {
                // CLI11 takes an empty string as "valid" and other text as the error. Only digits
                // pass, so "-5" and "1.5" are refused: a negative count is what Run reads as "use
                // the default length", and it cannot be typed in. 0 passes and steps no frame.
                return !value.empty() && value.find_first_not_of("0123456789") == std::string::npos
                           ? std::string()
                           : "a number of frames, 0 or more, is needed; got " + value;
            },
            "N >= 0"));
    play->add_option("--content", options.contentDir, "Content folder")->capture_default_str();
    play->add_option("--save-dir", options.saveDir, "Folder of the saved settings (default: the user's data folder)");
    play->add_option("--analytics", options.analyticsFile,
                     "JSON Lines file of analytics events and crash reports (default: in the save folder)");
    play->add_option("--seed", options.seed, "Seed of the random stream")->capture_default_str();
    play->add_option("--log-level", options.logLevel,
                     "Lowest level of the game's own lines printed: log, warning or error")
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

    // Help and version requests arrive as exceptions derived from ParseError, so they must be
    // caught before it; otherwise `--help` would end as a usage error. For them cli.exit prints
    // the text and returns 0.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        return UsageError(e.what());
    }

    if (setup->parsed()) {
        SetupObject tool(setupName, "", setupMode, setupNoBundles, {}, {}, false, "", "", "");
        tool.ProjectPath(setupProject);
        tool.ProjectSymbols(setupSymbols);
        tool.NoBundles(setupNoBundles);
        // Finds the enum value by comparing names from 0 up to WEB, so WEB must stay the last
        // value and the numbers must have no gaps. A platform added after WEB would not be found
        // here, and its name must also join the list that `--platform` accepts.
        for (int p = 0; p <= static_cast<int>(SetupObject::SETUP_PLATFORM::WEB); ++p)
            if (setupPlatform == SetupObject::PlatformName(static_cast<SetupObject::SETUP_PLATFORM>(p)))
                tool.platform = static_cast<SetupObject::SETUP_PLATFORM>(p);
        return tool.Setup() ? 0 : 1; // the report is logged, which prints it
    }

    // Answers before Run is called, so no engine starts and no save folder is opened. A folder
    // that cannot be read gives an empty list and still exit code 0.
    if (list) {
        for (const std::string& name : app::EpisodeNames(options.contentDir))
            std::printf("%s\n", name.c_str());
        return 0;
    }
    const app::RunResult result = app::Run(options);
    // The full game and a single episode each have their own completion flag. A scene run has no
    // end to reach, so the outcome and the exit code below do not consult `completed` for it.
    const bool game = options.episode.empty() && options.scene.empty();
    const bool completed = game ? result.gameCompleted : result.episodeCompleted;
    // The first match wins, so the order matters: a missing content folder also means that no
    // scene was loaded, and must be tested earlier to be named as the cause. An episode played to
    // its end with an unwritable save folder reads "not saved", not "completed".
    const char* outcome = result.stopSignal != 0             ? "interrupted"
                          : result.contentMissing            ? "content folder missing"
                          : !result.sceneLoaded              ? "scene not loaded"
                          : !result.saveWritable             ? "not saved (the save folder cannot be written)"
                          : options.episode.empty() && !game ? "ran"
                          : completed                        ? "completed"
                                                             : "not completed";
    if (game && result.sceneLoaded) std::printf("Game: %d episodes played\n", result.episodesPlayed);
    // A plain scene run keeps no EpisodeReport, so it has no course to print.
    if ((!options.episode.empty() || game) && result.sceneLoaded) {
        const app::EpisodeCourse& c = result.course;
        std::printf("Course: %d parts, %d beam hits, %d damage dealt, %d overheats, %d lassoes, %d captures, "
                    "%d battles won, %d hits taken\n",
                    c.partsStarted, c.hits, c.damageDealt, c.overheats, c.lassoes, c.captures, c.battlesWon,
                    c.playerHits);
        // Only a single-episode run fills in `stuckReason`; an unfinished full game shows just its
        // outcome in the summary.
        if (!result.episodeCompleted && !result.stuckReason.empty())
            std::printf("Not completed: %s\n", result.stuckReason.c_str());
    }
    std::printf("Summary: %lld frames, %.2f game seconds, %.3f s wall time, result: %s\n",
                static_cast<long long>(result.frames), result.gameSeconds, result.wallSeconds, outcome);
    // Follows the shell's convention: SIGINT (2) gives 130 and SIGTERM (15) gives 143. It comes
    // first, so an interrupted run reports the signal even when something else failed too.
    if (result.stopSignal != 0) return 128 + result.stopSignal;
    if (result.contentMissing || !result.sceneLoaded || !result.saveWritable) return 1;
    // A scene run succeeds by having run, while an episode or the full game must complete: one
    // that uses up its frames first returns 1.
    return (options.episode.empty() && !game) || completed ? 0 : 1;
}
