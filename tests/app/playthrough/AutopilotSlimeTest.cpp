// The autopilot's slime wiping, in the game scene: it leaves a splash alone while the beam stays in hand, and once
// the slime takes the beam away it swipes the screen clean through touches alone until the beam comes back.
#include "app/AutopilotSlime.h"

#include <string>
#include <vector>

#include "RunCapture.h"
#include "app/Runner.h"

#include "engine/assets/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/effects/Slime2DScreenEffect.h"
#include "game/enemies/Enemy.h"
#include "game/player/Player.h"
#include "game/player/QuorilGun.h"
#include "game/player/WeaponSelector.h"
#include "game/saves/PlayerData.h"
#include "support/EngineTest.h"

namespace nauro::test {
namespace {

class AutopilotSlimeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseGameContent();
        _subscription = Slime2DScreenEffect::EventSlimeActivated.Add([this](bool on) { announced.push_back(on); });
        PlayerData::CurrentEpisodeFile("Episode Dummy Test");
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Main"));
        StepSeconds(1.0f);
        overlay = engine::FindObjectOfType<Slime2DScreenEffect>();
        ASSERT_NE(overlay, nullptr);
        ASSERT_NE(WeaponSelector::Instance, nullptr);
        gun = WeaponSelector::Instance->quorilGun.Get();
        ASSERT_NE(gun, nullptr);
        WeaponSelector::Instance->SetWeaponEquipped(WeaponSelector::E_WEAPON_EQUIPPED::QUORIL_GUN);
        StepFrames(1);
        ASSERT_TRUE(BeamShows());
        // The skill plays before every frame, as the fight calls it.
        beforeFrame = [this](int64_t) { wiping = slime.Wipe(BeamShows()); };
    }
    void TearDown() override {
        Slime2DScreenEffect::EventSlimeActivated.Remove(_subscription);
        EngineTest::TearDown();
    }

    bool BeamShows() const { return gun->GetGameObject().IsActiveInHierarchy(); }
    void Hit() {
        Player::EventPlayerDamaged.Raise(1, true);
        StepSeconds(0.5f); // the splash animates in and marks its dirt
    }

    app::AutopilotSlime slime;
    Slime2DScreenEffect* overlay = nullptr;
    QuorilGun* gun = nullptr;
    bool wiping = false;
    std::vector<bool> announced;

private:
    engine::EventToken _subscription{};
};

TEST_F(AutopilotSlimeTest, ASplashUnderItsThresholdIsLeftAloneWhileTheBeamStaysInHand) {
    EXPECT_FALSE(slime.LowestSlime().has_value()) << "a clean screen";
    Hit();
    ASSERT_TRUE(slime.LowestSlime().has_value()) << "the first splash shows";
    StepSeconds(2.0f);
    EXPECT_TRUE(announced.empty());
    EXPECT_TRUE(BeamShows());
    EXPECT_FALSE(wiping);
    EXPECT_EQ(slime.Strokes(), 0);
    EXPECT_TRUE(Script().IsIdle()) << "no touch was made";
}

TEST_F(AutopilotSlimeTest, ASlimedScreenIsSweptCleanByTouchesUntilTheBeamComesBack) {
    Hit();
    Hit();
    ASSERT_EQ(announced, std::vector<bool>{true});
    ASSERT_FALSE(BeamShows()) << "the slime took the beam away";

    ASSERT_TRUE(StepUntil([this] { return BeamShows(); }, 20.0f)) << slime.Strokes() << " strokes";
    EXPECT_EQ(announced, (std::vector<bool>{true, false}));
    EXPECT_GT(slime.Strokes(), 1);
    // A stroke or two for each row of slime that shows, not a rub of the whole screen over and over.
    EXPECT_LE(slime.Strokes(), 20);
    const int strokes = slime.Strokes();

    // The splash fades out; nothing shows, and the skill makes no further stroke.
    StepSeconds(2.0f);
    EXPECT_FALSE(overlay->ActiveSlime());
    EXPECT_FALSE(slime.LowestSlime().has_value());
    EXPECT_FALSE(wiping);
    EXPECT_EQ(slime.Strokes(), strokes);
    EXPECT_TRUE(Script().IsIdle());
}

TEST_F(AutopilotSlimeTest, SlimeThatNoLongerShowsButKeepsTheBeamAwayIsRubbedOffTheWholeScreen) {
    Hit();
    Hit();
    ASSERT_EQ(announced, std::vector<bool>{true});
    ASSERT_GT(slime.Strokes(), 0) << "the wiping has begun";
    // The splash turns clear while its dirt still counts: nothing shows where to wipe, and the beam stays away.
    overlay->slimeImageFront->SetAlpha(0.0f);
    ASSERT_FALSE(slime.LowestSlime().has_value());
    ASSERT_TRUE(StepUntil([this] { return BeamShows(); }, 20.0f)) << slime.Strokes() << " strokes";
    EXPECT_EQ(announced, (std::vector<bool>{true, false}));
}

TEST_F(AutopilotSlimeTest, WipingLockedByDeathLeavesTheSlimeForAllTheStrokes) {
    Hit();
    Hit();
    ASSERT_EQ(announced, std::vector<bool>{true});
    // The skill only touches the screen: with the game refusing the wipe, its strokes take nothing off.
    Player::EventPlayerKilled.Raise();
    StepSeconds(6.0f);
    EXPECT_GT(slime.Strokes(), 5);
    EXPECT_EQ(announced, std::vector<bool>{true});
    EXPECT_TRUE(overlay->ActiveSlime());
    EXPECT_TRUE(slime.LowestSlime().has_value());
}

} // namespace
} // namespace nauro::test

namespace {

// The Orbisk's battle in "Episode 3" with the player hit twice mid-fight, as a touch would: the slime covers the
// screen, the autopilot wipes it off and wins all the same.
TEST(SlimedBattle, TheAutopilotWipesTheSlimeOffAndStillWinsEpisode3) {
    nauro::test::ScratchSaveFolder saveDir{"slimed-battle"};
    app::RunOptions options = nauro::test::QuietRun("Episode 3", saveDir.Path());
    int beamHits = 0;
    engine::Subscriptions subs;
    subs.Add(Enemy::EventEnemyDamaged, [&beamHits](Enemy*, int, int) {
        if (++beamHits != 6 && beamHits != 8) return;
        if (Player* player = engine::FindObjectOfType<Player>()) player->Damage(1, true);
    });
    std::string course;
    const app::RunResult result = nauro::test::RunCapturingCourse(options, course);
    subs.Clear();
    EXPECT_TRUE(result.episodeCompleted) << result.stuckReason << "\n" << course;
    EXPECT_EQ(result.course.battlesWon, 1) << course;
    EXPECT_EQ(result.course.slimings, 1) << course;
    EXPECT_EQ(result.course.playerHits, 2) << "no further hit, no game over\n" << course;
    // Wiped off in the fight, before the ghost was caught.
    const size_t slimed = course.find("slime covers the screen"), cleared = course.find("slime cleared");
    ASSERT_NE(cleared, std::string::npos) << course;
    EXPECT_LT(slimed, cleared);
    EXPECT_LT(cleared, course.find("captured")) << course;
}

} // namespace
