/*
 * Turns game events into analytics events. OnEnable subscribes the handlers, and these pass an
 * event name, usually with the episode number as text, to LogEvent, which rewrites spaces and
 * leaves the delivery to SendWhenReady. Awake has to run before OnEnable, because it decides
 * whether this copy is a duplicate that must not subscribe. Pausing and quitting take another
 * path: ScreenName describes the active scene, and an empty answer means that no exit event is
 * sent. The static timers are shared by the logging calls: LogEvent starts them, LogEventTimer
 * reads and removes them.
 */
#include "game/services/AnalyticsEvents.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "device/analytics/Analytics.h"
#include "game/episodes/EpisodeManager.h"
#include "game/puzzles/Puzzle.h"
#include "game/ui/menus/EpisodeUIPrefab.h"

namespace {

// Works on its own copy, so the caller's text is unchanged: "Episode Click Open" gives
// "Episode_Click_Open". Tabs and other characters stay as they are.
std::string Underscored(std::string text) {
    std::replace(text.begin(), text.end(), ' ', '_');
    return text;
}

// Hands the event to the SDK once its dependency check completes, whatever its result.
template <class Send>
void SendWhenReady(const char* errorLine, Send send) {
    try {
        // The continuation may run after the caller has returned, so send is captured by copy, and
        // the callers' lambdas in turn hold copies of their texts.
        device::Analytics::CheckDependenciesAsync().ContinueWithOnMainThread(
            [send](const device::SdkTask<device::DependencyStatus>&) { send(); });
    } catch (const std::exception& e) {
        Debug::LogError(std::string(errorLine) + "\n" + e.what() + "\n");
    }
}

} // namespace

void AnalyticsEvents::LogEvent(const std::string& name, const std::string& startTimer) {
    const std::string event = Underscored(name);
    // The timer starts at the call, not when the SDK gets the event. Its key is the text as given,
    // without underscores, so LogEventTimer must be passed exactly the same text.
    if (!startTimer.empty()) CheckTimer(startTimer);
    SendWhenReady("Error in Analytics::LogEvent1().", [event] { device::Analytics::LogEvent(event); });
}

void AnalyticsEvents::LogEvent(const std::string& name, const std::string& parameterName, float parameterValue,
                               const std::string& startTimer) {
    const std::string event = Underscored(name);
    const std::string parameter = Underscored(parameterName);
    if (!startTimer.empty()) CheckTimer(startTimer);
    // The widening is exact and adds no precision: 0.1f goes out as about 0.1000000015.
    const double value = parameterValue;
    SendWhenReady("Error in Analytics::LogEvent2().",
                  [event, parameter, value] { device::Analytics::LogEvent(event, parameter, value); });
}

void AnalyticsEvents::LogEvent(const std::string& name, const std::string& parameterName,
                               const std::string& parameterValue, const std::string& startTimer) {
    // Only the two names are rewritten; the parameter's value keeps its spaces.
    const std::string event = Underscored(name);
    const std::string parameter = Underscored(parameterName);
    if (!startTimer.empty()) CheckTimer(startTimer);
    SendWhenReady("Error in Analytics::LogEvent3().", [event, parameter, parameterValue] {
        device::Analytics::LogEvent(event, parameter, parameterValue);
    });
}

void AnalyticsEvents::LogEventTimer(const std::string& name, const std::string& parameterName,
                                    const std::string& useTimer) {
    const std::string event = Underscored(name);
    const std::string parameter = Underscored(parameterName);
    int value = 0;
    if (!useTimer.empty()) {
        // The age has to be read before the erase. Once the timer is gone, a second call with the
        // same name sends 0 until a LogEvent starts it again.
        value = GetTimerInSeconds(useTimer);
        timers.erase(useTimer);
    }
    SendWhenReady("Error in Analytics::LogEvent2().",
                  [event, parameter, value] { device::Analytics::LogEvent(event, parameter, value); });
}

// Assignment through [] inserts a new timer or overwrites a running one, whose earlier start is
// then lost.
void AnalyticsEvents::CheckTimer(const std::string& timer) { timers[timer] = device::Clock::UtcNow(); }

int AnalyticsEvents::GetTimerInSeconds(const std::string& timer) {
    const auto it = timers.find(timer);
    if (it == timers.end()) return 0;
    const double seconds = std::chrono::duration<double>(device::Clock::UtcNow() - it->second).count();
    // With the default rounding mode, 2.5 s gives 2 and 3.5 s gives 4.
    return static_cast<int>(std::nearbyint(seconds)); // halves to even
}

void AnalyticsEvents::Awake() {
    if (_live && _live.Get() != this) {
        // OnEnable and the pause and quit handlers test this flag, so the copy stays silent even
        // if those calls still reach it after Destroy.
        _duplicate = true;
        engine::Destroy(this);
        return;
    }
    _live = this;
    engine::DontDestroyOnLoad(&GetGameObject());
}

void AnalyticsEvents::OnEnable() {
    if (_duplicate) return;
    // Each enable adds the whole set and OnDisable clears it. Without that pairing, switching the
    // component off and on would send each event twice.
    _subs.Add(Menus::EpisodeUIPrefab::OnOpen, this, &AnalyticsEvents::EpisodeOpened);
    _subs.Add(Puzzle::EventPuzzleComplete, this, &AnalyticsEvents::PuzzleComplete);
    _subs.Add(EpisodeManager::OnBattleWon, this, &AnalyticsEvents::BattleWon);
    _subs.Add(EpisodeManager::OnBattleLost, this, &AnalyticsEvents::BattleLost);
    _subs.Add(EpisodeManager::OnTryAgain, this, &AnalyticsEvents::TryAgain);
    _subs.Add(EpisodeManager::OnGameComplete, this, &AnalyticsEvents::GameComplete);
}

void AnalyticsEvents::OnDisable() { _subs.Clear(); }

// The number is made text so that the string overload is chosen: episode 7 sends
// "Episode_Click_Open" with "Episode" = "7".
void AnalyticsEvents::EpisodeOpened(int episode) { LogEvent(EPISODE_OPEN, "Episode", std::to_string(episode)); }
void AnalyticsEvents::PuzzleComplete(int episode) { LogEvent(PUZZLE_COMPLETE, "Episode", std::to_string(episode)); }
void AnalyticsEvents::BattleWon(int episode) { LogEvent(WON_BATTLE, "Episode", std::to_string(episode)); }
void AnalyticsEvents::BattleLost(int episode) { LogEvent(LOST_BATTLE, "Episode", std::to_string(episode)); }
void AnalyticsEvents::TryAgain(int episode) { LogEvent(TRY_AGAIN, "Episode", std::to_string(episode)); }
void AnalyticsEvents::GameComplete() { LogEvent(GAME_COMPLETE); }
void AnalyticsEvents::ExitGame(const std::string& screen) { LogEvent(EXIT_APP, "screen", screen); }

void AnalyticsEvents::OnApplicationPause(bool paused) {
    // The callback also reports the return from a pause, with false, which is not an exit. Each
    // real pause counts, so one session can send several exit events.
    if (!paused || _duplicate) return;
    Debug::Log("AnalyticsEvents: the app was paused");
    SendExitGameEvent();
}

void AnalyticsEvents::OnApplicationQuit() {
    if (_duplicate) return;
    Debug::Log("AnalyticsEvents: the app is quitting");
    SendExitGameEvent();
}

std::string AnalyticsEvents::ScreenName(const std::string& sceneName) {
    if (sceneName == "Menu") return "MenuScene";
    if (sceneName == "KalventoCard") return "IntroCardsScene";
    if (sceneName != "Main") return "";
    // Before the episode manager has set up there is no part to name.
    const EpisodeManager* flow = EpisodeManager::Instance.Get();
    if (!flow || !flow->episode) return "";
    const auto& parts = flow->episode->EpisodeParts;
    const int index = flow->CurrentEpisodePart();
    // The index is signed and is checked at both ends before the cast below, so a position outside
    // the episode's parts gives no screen instead of a bad read. The index is sent zero-based: the
    // third part of an episode "E1" gives "MainScene_E1_2_" and the kind.
    if (index < 0 || index >= static_cast<int>(parts.size())) return "";
    return "MainScene_" + flow->episode->name + "_" + std::to_string(index) + "_" +
           EpisodePart::PartTypeName(parts[static_cast<size_t>(index)].Type);
}

void AnalyticsEvents::SendExitGameEvent() {
    const std::string screen = ScreenName(SceneManager::GetActiveScene().name);
    if (screen.empty()) return;
    Debug::Log("Leaving app with data: " + screen);
    ExitGame(screen);
}
