// The battle HUD of the game scene, driven by the real episode flow: what shows for each part kind, the lives row
// on the battle that wakes it, the pause and its countdown, and game over with "try again" and "quit".
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/episodes/EpisodeManager.h"
#include "game/framework/GameManager.h"
#include "game/media/VideoManager.h"
#include "game/player/Player.h"
#include "game/player/RankMeter.h"
#include "game/saves/PlayerData.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/GameoverPanel.h"
#include "game/ui/LivesPanel.h"
#include "game/ui/PausePanel.h"
#include "support/EngineTest.h"

namespace nauro::test {
namespace {

using PartType = EpisodePart::PartType;

// Loads the Main scene with an episode that holds each part kind and checks the HUD as the episode
// advances. A subscription records the last kind announced; Next moves the flow on by one part and
// compares that record with the kind expected. The tests therefore have to walk the parts in the
// episode's order, and ToTheBattle is the usual way in. From there they pause, heal, damage or
// restart, and step time to pass the delays. The HUD and flow pointers are borrowed from the
// loaded scene.
class HudSceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseGameContent();
        engine::Resources::AddRoot(TestContentRoot() + "/GameFlow");
        // Subscribed before the scene loads, as the first part is announced while SetUp is still
        // running and would be missed later.
        subs.Add(EpisodeManager::EventStartedEpisodePart, [this](int, PartType t) { announced = t; });
        PlayerData::CurrentEpisodeFile("Flow All Kinds");
        ASSERT_TRUE(SceneManager::LoadSceneNow("Main"));
        StepFrames(2);
        hud = CanvasManager::Instance.Get();
        flow = EpisodeManager::Instance.Get();
        // A fatal failure in SetUp keeps the test body from running, so the tests may use both
        // pointers unchecked.
        ASSERT_NE(hud, nullptr);
        ASSERT_NE(flow, nullptr);
        ASSERT_EQ(announced, PartType::Video);
    }
    void TearDown() override {
        // The callbacks refer to this fixture and to locals of a finished test, so they have to go
        // before the teardown can raise another event.
        subs.Clear();
        EngineTest::TearDown();
    }
    // The next part of the episode, started by the flow itself.
    void Next(PartType expected) {
        // A video is skipped, so that its end cannot come later and end another part.
        if (announced == PartType::Video)
            engine::FindObjectOfType<VideoManager>()->ForceVideoEnded();
        else
            flow->NextEpisodePart();
        // The announcement is checked one frame later. The assertion leaves only this helper, so a
        // test carries on after a mismatch.
        StepFrames(1);
        ASSERT_EQ(announced, expected);
    }
    // A null object counts as not shown, and so does an active one under a hidden parent.
    static bool Shows(const GameObject* object) { return object && object->IsActiveInHierarchy(); }
    bool LivesShown() const { return Shows(&hud->livesPanelUI->GetGameObject()); }
    bool RankShown() const { return Shows(&hud->rankMeterPanelUI->GetGameObject()); }
    bool PauseButtonShown() const { return Shows(hud->pausePanelUI->pauseButtonUI.Get()); }
    // Every battery slot is drawn.
    bool BatteriesDrawn() const {
        const auto& slots = hud->livesPanelUI->LivesImages();
        // A row that was never built must not pass as drawn.
        if (slots.empty()) return false;
        for (const auto& slot : slots)
            if (!slot || !slot->IsEnabled()) return false;
        return true;
    }
    int FullBatteries() const {
        int n = 0;
        // Adds 1 for each slot that carries the full-battery sprite. It says nothing about
        // visibility, so a hidden row can still count 3; BatteriesDrawn covers that side.
        for (const auto& slot : hud->livesPanelUI->LivesImages())
            n += slot->GetSprite() == hud->livesPanelUI->activeLifeSprite;
        return n;
    }
    Player& ThePlayer() const { return *GameManager::Instance()->player; }
    // Expects the flow to stand on the opening video, as SetUp leaves it; the first step skips
    // that video.
    void ToTheBattle() {
        Next(PartType::Scanning);
        Next(PartType::Puzzle);
        Next(PartType::Menu);
        Next(PartType::Battle);
    }

    CanvasManager* hud = nullptr;
    EpisodeManager* flow = nullptr;
    // Starts as a kind that the episode does not open with, so SetUp's check for Video cannot pass
    // without an announcement.
    PartType announced = PartType::Audio;
    Subscriptions subs{nullptr};
};

TEST_F(HudSceneTest, TheHudFollowsEachPartKindTheFlowAnnounces) {
    struct Expected {
        PartType kind;
        bool scanning, lives, rank, arrows, pause;
    };
    // The flow's own order: Video, Scanning, Puzzle, Menu, Battle, Audio.
    const Expected parts[] = {
        {PartType::Video, false, false, false, false, false}, {PartType::Scanning, true, false, false, false, true},
        {PartType::Puzzle, false, false, false, true, true},  {PartType::Menu, false, false, false, false, false},
        {PartType::Battle, false, true, true, true, true},    {PartType::Audio, false, false, false, false, false},
    };
    for (const Expected& e : parts) {
        // SetUp already stands on the video part, so the first row is checked without advancing.
        if (e.kind != PartType::Video) Next(e.kind);
        const std::string kind = EpisodePart::PartTypeName(e.kind);
        EXPECT_EQ(Shows(hud->scanningPanelUI.Get()), e.scanning) << kind;
        EXPECT_EQ(LivesShown(), e.lives) << kind;
        EXPECT_EQ(RankShown(), e.rank) << kind;
        EXPECT_EQ(Shows(hud->indicatorArrowsContainer.Get()), e.arrows) << kind;
        EXPECT_EQ(PauseButtonShown(), e.pause) << kind;
        if (e.kind == PartType::Battle) {
            EXPECT_TRUE(BatteriesDrawn()) << "the battle's batteries show";
        }
    }
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "PausePanel.HandleEventStartedEpisodePart: Scanning"));
}

TEST_F(HudSceneTest, APanelPartInsideABattleKeepsTheLivesAndRankMeterAndHidesTheArrowsAndInfoButton) {
    ToTheBattle();
    // Shown on purpose, so that finding it hidden below is the work of the panel part.
    hud->ShowInfoButton();
    // Starts a menu part inside the battle. The episode's own menu part hides the lives and the
    // rank meter; this one must leave them, although both are announced as Menu.
    flow->StartSubEpisode(engine::Resources::Load<EpisodeStructure>("Episodes/Flow Tutorial"));
    StepFrames(1);
    ASSERT_EQ(announced, PartType::Menu);
    EXPECT_TRUE(LivesShown());
    EXPECT_TRUE(RankShown());
    EXPECT_FALSE(Shows(hud->indicatorArrowsContainer.Get()));
    EXPECT_FALSE(Shows(hud->infoButton.Get()));
}

TEST_F(HudSceneTest, TheLivesRowHiddenByAHealShowsOnTheBattleThatWakesItAgain) {
    Next(PartType::Scanning);
    // A heal outside a battle (as the statue puzzle gives one) shows the row, then hides it again.
    hud->livesPanelUI->GetGameObject().SetActive(true);
    ThePlayer().Heal(1);
    // Long enough for the row to hide again after the heal. The battery images are what gets
    // disabled, and that state could outlast the row's next activation.
    StepSeconds(4.0f);
    ASSERT_FALSE(hud->livesPanelUI->LivesImages().front()->IsEnabled());
    Next(PartType::Puzzle);
    ASSERT_FALSE(LivesShown());
    Next(PartType::Menu);
    Next(PartType::Battle);
    EXPECT_TRUE(LivesShown());
    EXPECT_TRUE(BatteriesDrawn()) << "the announcement that woke the row must still show its batteries";
}

TEST_F(HudSceneTest, PausingStopsGameTimeUntilTheCountdownsResumePoint) {
    ToTheBattle();
    int paused = 0, resumed = 0;
    subs.Add(PausePanel::EventPauseMenuEnabled, [&] { ++paused; });
    subs.Add(PausePanel::EventPauseMenuDisable, [&] { ++resumed; });
    PausePanel& pause = *hud->pausePanelUI;
    pause.ButtonPressed_Pause();
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_TRUE(Shows(pause.pauseMenuUI.Get()));
    EXPECT_FALSE(PauseButtonShown());
    // With a time scale of 0 each frame adds nothing, so the two times can be compared exactly.
    const float gameTime = Time::time;
    StepSeconds(2.0f);
    EXPECT_EQ(Time::time, gameTime) << "game time stands still while paused";

    pause.ButtonPressed_ResumeGame();
    EXPECT_TRUE(Shows(pause.resumeAnimationUI.Get())) << "the countdown runs";
    EXPECT_FALSE(Shows(pause.pauseMenuUI.Get()));
    EXPECT_EQ(resumed, 0) << "the resume button does not resume the game";
    // One second into the countdown the game must still stand still.
    StepSeconds(1.0f);
    EXPECT_EQ(Time::timeScale, 0.0f);
    // Pressed again during the countdown: the same pause, reopened.
    pause.ButtonPressed_Pause();
    // The first pause never ended, so reopening the menu raises no second event.
    EXPECT_EQ(paused, 1);
    EXPECT_FALSE(Shows(pause.resumeAnimationUI.Get()));
    pause.ButtonPressed_ResumeGame();
    // Game time is stopped during the countdown, so the countdown has to run on unscaled time or
    // it would never reach this point.
    ASSERT_TRUE(StepUntil([&] { return resumed > 0; }, 5.0f)) << "the countdown's resume point ends the pause";
    EXPECT_EQ(paused, 1);
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(Time::timeScale, 1.0f);
    // The game resumes before the countdown's animation is over, so its hiding is awaited
    // separately.
    ASSERT_TRUE(StepUntil([&] { return !Shows(pause.resumeAnimationUI.Get()); }, 2.0f))
        << "the countdown hides once its state has played";
    EXPECT_GT(Time::time, gameTime);
    EXPECT_EQ(resumed, 1);
    EXPECT_TRUE(PauseButtonShown());
}

TEST_F(HudSceneTest, GameOverOpensAfterTheDeathsDelay) {
    ToTheBattle();
    StepSeconds(3.5f); // past the battle-start invulnerability
    // More damage than the three lives, so a single hit kills.
    ThePlayer().Damage(5, true);
    ASSERT_TRUE(ThePlayer().IsDead() || ThePlayer().Health() <= 0);
    EXPECT_FALSE(PauseButtonShown()) << "the pause button goes at once";
    EXPECT_FALSE(Shows(hud->gameoverPanelUI.Get()));
    // The two steps bracket the delay: still closed at 1.9 s, open by 2.1 s.
    StepSeconds(1.9f);
    EXPECT_FALSE(Shows(hud->gameoverPanelUI.Get()));
    StepSeconds(0.2f);
    EXPECT_TRUE(Shows(hud->gameoverPanelUI.Get()));
    EXPECT_FALSE(RankShown()) << "the rank meter hides under the game-over panel";
}

// The player resets its health on the restart, before or after the lives row reads it.
class HudRestartTest : public HudSceneTest, public ::testing::WithParamInterface<bool> {};

// Runs once for each order of the handlers. Reading the health before the player has reset it
// would leave the row with empty batteries.
TEST_P(HudRestartTest, TryAgainRestartsTheBattleWithFullLivesAndAClearedHud) {
    ToTheBattle();
    if (GetParam()) {
        // The player's handlers now come after the lives row's.
        ThePlayer().GetGameObject().SetActive(false);
        ThePlayer().GetGameObject().SetActive(true);
    }
    StepSeconds(3.5f);
    ThePlayer().Damage(5, true);
    // Longer than the delay before the game-over panel opens.
    StepSeconds(2.5f);
    ASSERT_TRUE(Shows(hud->gameoverPanelUI.Get()));
    EXPECT_EQ(hud->bottomText->GetText(), "GAME OVER");
    EXPECT_EQ(FullBatteries(), 0);

    // Tap "try again" as a player would.
    const auto* button = hud->gameoverPanelUI->GetTransform().Find("TryAgainButton");
    ASSERT_NE(button, nullptr);
    // Corners 0 and 2 lie opposite each other, so their mean is the button's centre: (100, 50) and
    // (300, 150) would give a tap at (200, 100).
    const auto corners = button->GetGameObject().GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    // The last announcement was already Battle. Without this reset the wait below would succeed at
    // once, before the tap had done anything.
    announced = PartType::Video;
    Script().Tap(Vector2((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f), 3);
    ASSERT_TRUE(StepUntil([&] { return announced == PartType::Battle; }, 1.0f)) << "the tap restarts the part";
    StepFrames(1);
    EXPECT_EQ(announced, PartType::Battle) << "the flow starts the battle again";
    EXPECT_FALSE(Shows(hud->gameoverPanelUI.Get()));
    EXPECT_EQ(hud->bottomText->GetText(), "");
    EXPECT_EQ(ThePlayer().Health(), 3);
    // The player's health, the row's count and the full sprites are separate state, and all three
    // must be back at 3.
    EXPECT_EQ(hud->livesPanelUI->CurrentLives(), 3);
    EXPECT_EQ(FullBatteries(), 3);
    EXPECT_TRUE(BatteriesDrawn());
    EXPECT_TRUE(PauseButtonShown());
}

// False keeps the scene's own order of handlers; true moves the player's to the end.
INSTANTIATE_TEST_SUITE_P(EitherHandlerFirst, HudRestartTest, ::testing::Bool());

TEST_F(HudSceneTest, QuitReturnsToTheMenu) {
    ToTheBattle();
    // Opened by hand, since quitting needs no death before it.
    hud->gameoverPanelUI->SetActive(true);
    hud->gameoverPanelUI->GetComponent<GameoverPanel>()->ButtonPressed_Quit();
    ASSERT_TRUE(StepUntil([] { return SceneManager::GetActiveScene().name == "Menu"; }, 10.0f));
}

} // namespace
} // namespace nauro::test
