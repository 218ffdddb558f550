/*
 * Drives the analytics catalogue and the crash-reporting start-up with raised game events, pauses,
 * quits and direct calls, then compares the records that result. Sending takes two stages, a
 * dependency check on the SDK thread and a continuation on the main thread, so a test calls Settle
 * between the trigger and its look at Events. The timers, the crash-reporting flag and the episode
 * manager instance are static and outlive a test, so the fixture clears them in SetUp or TearDown.
 * The crash-reporting tests reuse that fixture but read the log and exception records instead.
 */
#include "game/services/AnalyticsEvents.h"

#include <stdexcept>

#include "ServicesTest.h"
#include "device/analytics/SdkTask.h"
#include "game/episodes/EpisodeManager.h"
#include "game/player/Player.h"
#include "game/puzzles/Puzzle.h"
#include "game/services/CrashReportingInit.h"
#include "game/ui/menus/EpisodeUIPrefab.h"

namespace {

class AnalyticsEventsTest : public services_test::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // Static state: a timer or a set flag left by one test would change the results of the
        // next.
        AnalyticsEvents::timers.clear();
        CrashReportingInit::crashReportingInitialized = false;
        // The timer test needs an elapsed time of exactly 2.5 s, so the clock starts from a set
        // moment and not from real time.
        device::Clock::Set(device::Clock::FromUtcCivil({2025, 1, 2, 3, 4, 5, 0}));
    }
    void TearDown() override {
        Application::Reset();
        // StandInEpisode leaves the static instance pointing at a flow that points at _episode, a
        // member of this fixture, so it is let go before the fixture is destroyed.
        EpisodeManager::Instance.Reset();
        CrashReportingInit::crashReportingInitialized = false;
        ServicesTest::TearDown();
    }
    AnalyticsEvents& MakeCatalogue() { return *GameObject::Create("AnalyticsEvents")->AddComponent<AnalyticsEvents>(); }
    // Lets the SDK's dependency checks complete and their main-thread continuations run.
    void Settle() {
        // The order inside a round matters: draining first finishes the SDK's work, and the frame
        // then runs what that work handed to the main thread. The rounds repeat because such a
        // continuation can queue SDK work of its own.
        for (int i = 0; i < 3; ++i) {
            device::SdkThread::Drain();
            StepFrames(1);
        }
    }
    // Only records of kind "event" are taken. The parameters are compared as JSON text, so a
    // number and a string differ: 12.5 is not "12.5".
    static std::vector<std::pair<std::string, std::string>> Events() {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& r : RecordsOf("event"))
            out.emplace_back(r.name, r.data.dump());
        return out;
    }
    // A game-scene flow standing at part `index` of an episode asset.
    void StandInEpisode(const std::string& asset, std::vector<EpisodePart::PartType> kinds) {
        // The flow keeps the address of _episode, so one episode can stand at a time; the parts
        // are cleared so that a second call does not add to the first one's.
        _episode.name = asset;
        _episode.EpisodeParts.clear();
        for (auto kind : kinds) {
            EpisodePart part;
            part.Type = kind;
            _episode.EpisodeParts.push_back(part);
        }
        GameObject* go = GameObject::Create("EpisodeManager");
        go->SetActive(false); // its own start-up is not what is tested here
        auto* flow = go->AddComponent<EpisodeManager>();
        flow->episode = &_episode;
        // With its start-up held back, the flow has to be published by hand; ScreenName reads the
        // episode through this instance.
        EpisodeManager::Instance = flow;
    }
    EpisodeStructure _episode;
};

TEST_F(AnalyticsEventsTest, EachGameEventSendsItsCatalogueEvent) {
    MakeCatalogue();
    // A solved puzzle whose tutorial belongs to the third episode.
    GameObject::Create("Player")->AddComponent<Player>();
    EpisodeStructure tutorial;
    tutorial.name = "Tutorial Chess";
    tutorial.episodeIndex = 2;
    GameObject* puzzleObject = GameObject::Create("Puzzle");
    // Kept inactive until the tutorial is assigned, so start-up code that runs on activation finds
    // the field filled.
    puzzleObject->SetActive(false);
    Puzzle* puzzle = puzzleObject->AddComponent<Puzzle>();
    puzzle->subepisodeTutorial = &tutorial;
    puzzleObject->SetActive(true);
    using Raise = std::function<void()>;
    struct Case {
        Raise action;
        std::string name;
        std::string parameters;
    };
    // A raised number is passed on unchanged, but as text: Raise(3) gives {"Episode":"3"}. The
    // puzzle takes its number from the tutorial's episodeIndex, which counts from zero, so 2
    // becomes "3". An event without an argument has empty parameters.
    const Case cases[] = {
        {[] { Menus::EpisodeUIPrefab::OnOpen.Raise(3); }, "Episode_Click_Open", R"({"Episode":"3"})"},
        {[puzzle] { engine::CallMethod(*puzzle, "PuzzleSolved"); }, "Puzzle_Complete", R"({"Episode":"3"})"},
        {[] { EpisodeManager::OnBattleWon.Raise(1); }, "Won_Battle", R"({"Episode":"1"})"},
        {[] { EpisodeManager::OnBattleLost.Raise(2); }, "Lost_Battle", R"({"Episode":"2"})"},
        {[] { EpisodeManager::OnTryAgain.Raise(5); }, "Try_Again", R"({"Episode":"5"})"},
        {[] { EpisodeManager::OnGameComplete.Raise(); }, "Game_Completed", "{}"},
    };
    for (const Case& c : cases) {
        // Clears the previous case's records, so the comparison below also proves that exactly one
        // event was sent.
        device::Analytics::Reset();
        c.action();
        EXPECT_TRUE(Events().empty()) << c.name << ": sent only after the dependency check";
        Settle();
        EXPECT_EQ(Events(), (std::vector<std::pair<std::string, std::string>>{{c.name, c.parameters}})) << c.name;
    }
}

TEST_F(AnalyticsEventsTest, PausingSendsTheScreenThePlayerLeft) {
    MakeCatalogue();
    StandInEpisode("Episode 2", {EpisodePart::PartType::Battle});
    // The name is built from the episode's asset name, the current part's index and that part's
    // kind: "Episode 2", 0 and Battle here.
    EXPECT_EQ(AnalyticsEvents::ScreenName("Main"), "MainScene_Episode 2_0_Battle");
    struct Case {
        std::string scene;
        std::string screen; // empty: nothing is sent
    };
    const Case cases[] = {
        {"Main", "MainScene_Episode 2_0_Battle"},
        {"Menu", "MenuScene"},
        {"KalventoCard", "IntroCardsScene"},
        {"Demo", ""},
    };
    for (const Case& c : cases) {
        device::Analytics::Reset();
        // The screen is chosen by the scene's name, so renaming the active scene is enough and no
        // scene has to be loaded. A name with no screen, such as "Demo", sends nothing.
        engine->GetActiveScene().name = c.scene;
        Application::SetPaused(true);
        Settle();
        // The resume is settled as well before the events are read; an event sent on resume would
        // otherwise be missed here and turn up in the next case.
        Application::SetPaused(false);
        Settle();
        // The JSON is joined around the raw screen name, which works as long as the names in the
        // table hold no character that JSON escapes.
        const auto expected = c.screen.empty() ? std::vector<std::pair<std::string, std::string>>{}
                                               : std::vector<std::pair<std::string, std::string>>{
                                                     {"Exit_game", R"({"screen":")" + c.screen + R"("})"}};
        EXPECT_EQ(Events(), expected) << c.scene << ": one exit event on pause, none on resume";
        if (!c.screen.empty()) {
            EXPECT_TRUE(log.Contains("Leaving app with data: " + c.screen));
        }
    }
}

TEST_F(AnalyticsEventsTest, ScreenNamesTheCurrentPartAndItsKind) {
    using K = EpisodePart::PartType;
    // The first and last parts differ in kind, so a name that always used part 0 would show: the
    // index must go from 0 to 3 and the kind from Audio to Battle together.
    StandInEpisode("Episode 2", {K::Audio, K::Audio, K::Audio, K::Battle});
    EXPECT_EQ(AnalyticsEvents::ScreenName("Main"), "MainScene_Episode 2_0_Audio");
    // The flow moves on to part 3, a battle (its own waits need the rest of the game scene, which is absent).
    for (int i = 0; i < 3; ++i)
        EpisodeManager::Instance->NextEpisodePart();
    // An assert and not an expectation, because the event checked below says nothing if the flow
    // stands at another part.
    ASSERT_EQ(EpisodeManager::Instance->CurrentEpisodePart(), 3);
    MakeCatalogue();
    engine->GetActiveScene().name = "Main";
    Application::SetPaused(true);
    Settle();
    EXPECT_EQ(Events(), (std::vector<std::pair<std::string, std::string>>{
                            {"Exit_game", R"({"screen":"MainScene_Episode 2_3_Battle"})"}}));
    // Two separate ways to have no episode: a manager without an asset, and then no manager at
    // all. Both must give an empty name and neither may dereference null.
    EpisodeManager::Instance->episode = nullptr;
    EXPECT_EQ(AnalyticsEvents::ScreenName("Main"), "") << "no episode set up: no screen";
    EpisodeManager::Instance.Reset();
    EXPECT_EQ(AnalyticsEvents::ScreenName("Main"), "");
}

// No pause comes before the quit, so the event can only come from the quit path.
TEST_F(AnalyticsEventsTest, QuittingSendsTheExitEventToo) {
    MakeCatalogue();
    engine->GetActiveScene().name = "Menu";
    Application::Quit();
    StepFrames(1);
    Settle();
    EXPECT_EQ(Events(), (std::vector<std::pair<std::string, std::string>>{{"Exit_game", R"({"screen":"MenuScene"})"}}));
}

// Two listening catalogues would give four records. Both triggers are fired before a frame has
// passed, so the second copy must already be silent while it still exists, and not merely after
// its removal.
TEST_F(AnalyticsEventsTest, ASecondCopyStaysSilent) {
    AnalyticsEvents& first = MakeCatalogue();
    MakeCatalogue();
    EpisodeManager::OnBattleWon.Raise(1); // before the copy has gone at the end of the frame
    engine->GetActiveScene().name = "Menu";
    Application::SetPaused(true);
    Settle();
    EXPECT_EQ(Events().size(), 2u) << "one Won_Battle and one Exit_game, not two of each";
    EXPECT_TRUE(engine::IsAlive(&first));
    EXPECT_EQ(engine::FindObjectsOfType<AnalyticsEvents>().size(), 1u);
}

TEST_F(AnalyticsEventsTest, NamesAndTimers) {
    // The second argument is a timer key and not a parameter: it starts the timer "start", and the
    // event itself goes out with empty parameters. Spaces in the event name become underscores.
    AnalyticsEvents::LogEvent("Level Start Time", "start");
    // With a third argument the second one is a parameter name, which gets underscores too, and
    // the value stays a JSON number.
    AnalyticsEvents::LogEvent("Score Now", "Best Score", 12.5f);
    device::Clock::Advance(std::chrono::milliseconds(2500));
    // Sends the whole seconds since the timer with this key was started, then removes that timer.
    AnalyticsEvents::LogEventTimer("Level Time", "Time Taken", "start");
    // A key with no timer does not suppress the event; it reports 0, the same as a timer that has
    // already been used.
    AnalyticsEvents::LogEventTimer("Never Started", "Time Taken", "missing");
    AnalyticsEvents::LogEventTimer("Level Time", "Time Taken", "start");
    Settle();
    EXPECT_EQ(Events(), (std::vector<std::pair<std::string, std::string>>{
                            {"Level_Start_Time", "{}"},
                            {"Score_Now", R"({"Best_Score":12.5})"},
                            {"Level_Time", R"({"Time_Taken":2})"}, // 2.5 s rounds to the even 2
                            {"Never_Started", R"({"Time_Taken":0})"},
                            {"Level_Time", R"({"Time_Taken":0})"}, // the timer was removed by its first use
                        }));
}

// The check delays an event but does not decide whether it is sent. Crash reporting differs: it
// stays off when dependencies remain unresolved.
TEST_F(AnalyticsEventsTest, AFailedDependencyCheckStillSendsTheEvent) {
    device::Analytics::SetDependencyStatus(device::DependencyStatus::UnavailableMissing,
                                           device::DependencyStatus::UnavailableMissing);
    AnalyticsEvents::LogEvent("Still Sent");
    Settle();
    EXPECT_EQ(Events(), (std::vector<std::pair<std::string, std::string>>{{"Still_Sent", "{}"}}));
}

// Shares the analytics fixture because its SetUp and TearDown already reset
// crashReportingInitialized.
class CrashReportingTest : public AnalyticsEventsTest {};

TEST_F(CrashReportingTest, LinesAndExceptionsAreRecordedOnceReportingRuns) {
    // The key gets a value the test can search for, and is then read once with the result thrown
    // away. The later line that holds this value must arrive with *** in its place.
    SetSetting(device::Settings::BackendSigningKey, "top-secret-key");
    (void)device::Settings::GetSecret(device::Settings::BackendSigningKey);
    CrashReportingInit::Log("too early");
    GameObject::Create("Crash")->AddComponent<CrashReportingInit>();
    // Adding the component only begins the start-up; the flag turns true after the dependency
    // check has been answered.
    EXPECT_FALSE(CrashReportingInit::crashReportingInitialized);
    StepFrames(1);
    Settle();
    ASSERT_TRUE(CrashReportingInit::crashReportingInitialized);
    EXPECT_TRUE(log.Contains("crash reporting has started"));
    CrashReportingInit::Log("signing with top-secret-key failed");
    CrashReportingInit::LogException(std::runtime_error("boom"));
    // Once reporting runs, draining the SDK thread is enough: lines and exceptions are handed
    // straight to it and need no further frame.
    device::SdkThread::Drain();
    const auto lines = RecordsOf("crash_log");
    ASSERT_EQ(lines.size(), 1u) << "the line from before the start is dropped";
    EXPECT_EQ(lines[0].data["message"], "signing with *** failed") << "no secret reaches the crash reporter";
    EXPECT_TRUE(lines[0].onSdkThread);
    const auto exceptions = RecordsOf("exception");
    ASSERT_EQ(exceptions.size(), 1u);
    // The recorded name is the exception's type with its namespace, and the message is its what()
    // text.
    EXPECT_EQ(exceptions[0].name, "std::runtime_error");
    EXPECT_EQ(exceptions[0].data["message"], "boom");
}

TEST_F(CrashReportingTest, UnresolvedDependenciesLeaveReportingOff) {
    // The two statuses differ on purpose, so the error log shows which one is reported: the
    // second.
    device::Analytics::SetDependencyStatus(device::DependencyStatus::UnavailableMissing,
                                           device::DependencyStatus::UnavailableUpdateRequired);
    GameObject::Create("Crash")->AddComponent<CrashReportingInit>();
    StepFrames(1);
    Settle();
    EXPECT_FALSE(CrashReportingInit::crashReportingInitialized);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "UnavailableUpdateRequired"));
    // After a failed start a line is dropped just as it is before the start, so callers need not
    // test the flag before they log.
    CrashReportingInit::Log("dropped");
    device::SdkThread::Drain();
    EXPECT_TRUE(RecordsOf("crash_log").empty());
}

} // namespace
