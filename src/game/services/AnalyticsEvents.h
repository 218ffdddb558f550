#pragma once
// The game's analytics event catalogue: one SDK event for each episode-flow, puzzle and episodes-menu event,
// and an exit event naming the screen the player left when the app is paused or quits. Kept across scene
// loads; a second copy (its scene loaded again) stays silent, so nothing is sent twice.
#include <map>
#include <string>

#include "device/clock/Clock.h"
#include "game/Prelude.h"

class AnalyticsEvents : public engine::Component {
    NAURO_TYPE(AnalyticsEvents, engine::Component)
public:
    static inline std::string EPISODE_OPEN = "Episode Click Open";
    static inline std::string PUZZLE_COMPLETE = "Puzzle Complete";
    static inline std::string WON_BATTLE = "Won Battle";
    static inline std::string LOST_BATTLE = "Lost Battle";
    static inline std::string TRY_AGAIN = "Try Again";
    static inline std::string GAME_COMPLETE = "Game Completed";
    static inline std::string EXIT_APP = "Exit game";

    // Timers by name: when each was (re)started.
    static inline std::map<std::string, device::TimePoint> timers;

    // Spaces in names become "_"; a non-empty startTimer (re)starts that timer. The event goes to the SDK once
    // its dependency check completes, on the main thread; a failure to start is logged, never thrown.
    static void LogEvent(const std::string& name, const std::string& startTimer = "");
    static void LogEvent(const std::string& name, const std::string& parameterName, float parameterValue,
                         const std::string& startTimer = "");
    static void LogEvent(const std::string& name, const std::string& parameterName, const std::string& parameterValue,
                         const std::string& startTimer = "");
    // One integer parameter: the age in whole seconds of the timer useTimer (0 without one), which is removed.
    static void LogEventTimer(const std::string& name, const std::string& parameterName,
                              const std::string& useTimer = "");

    // The exit event's screen for a scene: "MenuScene", "MainScene_<episode>_<part>_<kind>", "IntroCardsScene",
    // or empty for any other scene.
    static std::string ScreenName(const std::string& sceneName);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    static void CheckTimer(const std::string& timer);
    static int GetTimerInSeconds(const std::string& timer);
    void EpisodeOpened(int episode);
    void PuzzleComplete(int episode);
    void BattleWon(int episode);
    void BattleLost(int episode);
    void TryAgain(int episode);
    void GameComplete();
    void ExitGame(const std::string& screen);
    void SendExitGameEvent();

    bool _duplicate = false;
    Subscriptions _subs{this};
    static inline Ref<AnalyticsEvents> _live;
};
