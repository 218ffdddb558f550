// The rank meter: filling while the beam damages a ghost, the levels, draining and the idle fade, the break on a
// player hit and its shake, the kill count of the small-ghost waves, the glow fill, the win flash, game over,
// and the stored overrides.
#include <functional>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIParticle.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyManager.h"
#include "game/media/AudioCaller.h"
#include "game/player/Player.h"
#include "game/player/RankMeter.h"
#include "game/saves/PlayerData.h"
#include "game/tools/ToolsTest.h"
#include "game/ui/GameoverPanel.h"

namespace {

using namespace nauro::test;
using engine::Vector3;

class RankMeterTest : public ToolsTest {
protected:
    void SetUp() override {
        ToolsTest::SetUp();
        PlayerData::QuorilGun_Damage(0);           // the ghost takes the beam for as long as the test needs
        PlayerData::QuorilGun_TimeToOverheat(600); // and the beam never overheats
    }

    // The rack, a ghost ahead and the meter; `beforeStart` runs before the meter's first frame.
    void Build(const std::function<void(RankMeter&)>& beforeStart = {}) {
        BuildRig();
        managerObject = engine::GameObject::Create("EnemyManager");
        managerObject->AddComponent<EnemyManager>();
        ghost = managerObject->GetComponent<EnemyManager>()->SpawnEnemy("GhostWisp", nullptr, Vector3(0, 0.3f, 3),
                                                                        engine::QuaternionIdentity);
        ASSERT_NE(ghost, nullptr);
        const auto* hud = engine::Resources::Load<engine::Template>("Templates/HUD/RankMeter");
        ASSERT_NE(hud, nullptr);
        rank = engine::Instantiate(*hud)->GetComponent<RankMeter>();
        ASSERT_NE(rank, nullptr);
        if (beforeStart) beforeStart(*rank);
        StepFrames(1);
    }
    // Fires at the ghost until the beam damages it.
    void StartDamaging() {
        EquipGun();
        engine::Input::Scripted().Tap(engine::Vector2(540, 960), 100000);
        StepFrames(1);
        InputManager::EventPress.Raise(PressData(0, engine::Vector2(540, 960)));
        ASSERT_TRUE(StepUntil([&] { return gun->CurrentEnemyBeingDamaged() != nullptr; }, 3.0f));
    }
    // Turns the phone off the ghost (the beam keeps firing at nothing) or back onto it.
    void Aim(bool atGhost) {
        camera->GetTransform().SetRotation(engine::Euler(Vector3(0, atGhost ? 0.0f : 180.0f, 0)));
    }
    bool Shown() const { return rank->IsAssetsVisible(); }
    void Kills(int n) {
        for (int i = 0; i < n; ++i)
            rank->GlorbKilled();
        StepFrames(1);
    }

    engine::GameObject* managerObject = nullptr;
    Enemy* ghost = nullptr;
    RankMeter* rank = nullptr;
};

TEST_F(RankMeterTest, TheBarFillsAtTheStoredSpeedAndTheRankRisesToTheLastLevel) {
    PlayerData::RankMeter_MeterIncreaseFillSpeed(2.0f);
    Build();
    EXPECT_FALSE(Shown());
    StartDamaging();
    StepFrames(1);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(rank->CurrentRankLevel(), 0);
    EXPECT_EQ(rank->text->GetSprite(), "RankMeter/Text_Good");
    // Half a second of damage at 2 per second fills the bar once.
    ASSERT_TRUE(StepUntil([&] { return rank->CurrentRankLevel() == 1; }, 0.55f));
    EXPECT_EQ(rank->text->GetSprite(), "RankMeter/Text_Great");
    EXPECT_EQ(rank->meter->GetSprite(), "RankMeter/Meter_Great");
    EXPECT_LT(rank->meter->GetFillAmount(), 0.05f);
    EXPECT_TRUE(rank->audioCaller->AudioSources()[0]->IsPlaying());
    StepSeconds(2.2f);
    EXPECT_EQ(rank->CurrentRankLevel(), 4);
    EXPECT_EQ(rank->text->GetSprite(), "RankMeter/Text_Spectacular");
    StepSeconds(1.0f);
    EXPECT_EQ(rank->CurrentRankLevel(), 4);
    EXPECT_FLOAT_EQ(rank->meter->GetFillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(rank->glow->GetFillAmount(), 1.0f);
}

TEST_F(RankMeterTest, IdleTimeStartsTheFadeWhichDamageDoesNotCancel) {
    PlayerData::RankMeter_ThresholdTimeBeforeResetting(0.5f);
    Build([](RankMeter& r) { r.afterDamageFadeTime = 2.0f; });
    StartDamaging();
    StepSeconds(1.3f); // level 1 and some fill
    ASSERT_EQ(rank->CurrentRankLevel(), 1);
    const float fill = rank->CurrentRankFillAmmount();
    Aim(false);
    StepSeconds(0.2f);
    EXPECT_NEAR(rank->CurrentRankFillAmmount(), std::max(0.0f, fill - 0.2f), 0.04f);
    EXPECT_FALSE(rank->IsFading());
    StepSeconds(0.35f);
    ASSERT_TRUE(rank->IsFading());
    Aim(true);
    StepSeconds(0.5f);
    EXPECT_TRUE(rank->IsFading());
    EXPECT_LT(rank->meter->GetAlpha(), 0.8f);
    // The 2 s fade ends about 1.45 s later in a reset to GOOD.
    StepSeconds(1.3f);
    EXPECT_TRUE(Shown());
    ASSERT_TRUE(StepUntil([&] { return !Shown(); }, 0.3f));
    EXPECT_EQ(rank->CurrentRankLevel(), 0);
    // Still damaging: shown again from GOOD on the next frame.
    StepFrames(2);
    EXPECT_TRUE(Shown());
    EXPECT_FLOAT_EQ(rank->meter->GetAlpha(), 1.0f);
}

TEST_F(RankMeterTest, APlayerHitBreaksTheComboRedShakingForOneSecondThenFades) {
    Build();
    gun->chargingTimeToShoot = 0.05f;           // the beam is back soon after the hit's 0.5 s hold
    Player::EventPlayerDamaged.Raise(1, false); // hidden: nothing
    EXPECT_FALSE(rank->PlayerDamaged());
    StartDamaging();
    StepSeconds(1.9f); // level 1, the bar nearly full
    ASSERT_TRUE(Shown());
    const Vector2 home = rank->meterContainerRectTransform->GetAnchoredPosition();
    Player::EventPlayerDamaged.Raise(1, false);
    EXPECT_TRUE(rank->PlayerDamaged());
    EXPECT_EQ(Vector3(rank->text->GetColor()), Vector3(1, 0, 0));
    EXPECT_EQ(rank->text->GetSprite(), "RankMeter/Text_Great_White");
    EXPECT_EQ(rank->meter->GetSprite(), "RankMeter/Meter_White");
    EXPECT_EQ(rank->glow->GetSprite(), "RankMeter/Glow_White");
    EXPECT_TRUE(rank->IsShaking());
    EXPECT_TRUE(rank->IsFading());
    StepFrames(1);
    EXPECT_NE(rank->meterContainerRectTransform->GetAnchoredPosition(), home);
    // Once the beam damages again the bar still drains: the combo is broken.
    int frames = 1;
    for (; frames < 45 && !gun->CurrentEnemyBeingDamaged(); ++frames)
        StepFrames(1);
    ASSERT_NE(gun->CurrentEnemyBeingDamaged(), nullptr);
    const float drained = rank->CurrentRankFillAmmount();
    StepFrames(6);
    frames += 6;
    ASSERT_NE(gun->CurrentEnemyBeingDamaged(), nullptr);
    ASSERT_GT(drained, 0.1f);
    EXPECT_NEAR(rank->CurrentRankFillAmmount(), drained - 0.1f, 1e-3f);
    StepFrames(50 - frames);
    EXPECT_TRUE(rank->PlayerDamaged());
    StepSeconds(0.25f);
    EXPECT_FALSE(rank->PlayerDamaged());
    EXPECT_FALSE(rank->IsShaking());
}

TEST_F(RankMeterTest, KillCountModeRaisesTheRankEveryTwentyKills) {
    Build();
    rank->SetGlorbMode(true);
    StepSeconds(2.0f);
    EXPECT_FALSE(Shown());
    Kills(19);
    ASSERT_TRUE(Shown());
    EXPECT_FLOAT_EQ(rank->meter->GetFillAmount(), 0.95f);
    Kills(1);
    EXPECT_EQ(rank->CurrentRankLevel(), 1);
    EXPECT_EQ(rank->GlorbKillCount(), 0);
    // Idle time never fades it in this mode.
    StepSeconds(3.0f);
    EXPECT_TRUE(Shown());
    Kills(5);
    Player::EventPlayerDamaged.Raise(1, false);
    EXPECT_EQ(rank->GlorbKillCount(), 0);
    StepSeconds(5.5f);
    EXPECT_FALSE(Shown());
    StepSeconds(1.0f);
    EXPECT_FALSE(Shown());
    Kills(1);
    EXPECT_TRUE(Shown());
    // At the last level the count grows on and the bar stays full.
    for (int level = 1; level <= 4; ++level)
        Kills(20);
    EXPECT_EQ(rank->CurrentRankLevel(), 4);
    Kills(25);
    EXPECT_EQ(rank->GlorbKillCount(), 25);
    EXPECT_FLOAT_EQ(rank->meter->GetFillAmount(), 1.0f);
}

TEST_F(RankMeterTest, TheGlowFillFollowsTheBarAndIsExactAtTheEnds) {
    Build();
    rank->SetGlorbMode(true);
    struct Row {
        int kills;
        float glow;
    };
    int total = 0;
    for (const Row row : {Row{1, 0.795f * (0.05f - 0.5f) + 0.5f}, Row{10, 0.5f}, Row{19, 0.795f * 0.45f + 0.5f}}) {
        Kills(row.kills - total);
        total = row.kills;
        EXPECT_NEAR(rank->glow->GetFillAmount(), row.glow, 1e-5f) << row.kills;
    }
    rank->SetGlorbMode(true); // count back to 0: an empty bar
    StepFrames(1);
    EXPECT_FLOAT_EQ(rank->glow->GetFillAmount(), 0.0f);
}

TEST_F(RankMeterTest, AWonBattleFlashesWhiteForThreeSeconds) {
    Build();
    rank->SetGlorbMode(true);
    Kills(3);
    EnemyManager::EventAllEnemiesKilled.Raise();
    EXPECT_TRUE(rank->rankMeterWinSparks->IsActiveSelf());
    EXPECT_EQ(rank->meter->material, rank->rankMeterGlowMat);
    EXPECT_FALSE(rank->thunderParticlesUI->IsEnabled());
    StepSeconds(2.9f);
    EXPECT_TRUE(rank->IsFlashing());
    StepSeconds(0.2f);
    EXPECT_FALSE(rank->IsFlashing());
    EXPECT_FALSE(rank->rankMeterWinSparks->IsActiveSelf());
    EXPECT_EQ(rank->meter->material, nullptr);
    EXPECT_FLOAT_EQ(rank->rankMeterGlowMat->GetFloat("_WhiteBlend"), 0.0f);
}

TEST_F(RankMeterTest, GameOverDeactivatesAndHidesIt) {
    Build();
    rank->SetGlorbMode(true);
    Kills(3);
    GameoverPanel::EventGameOverPanelEnabled.Raise();
    EXPECT_FALSE(rank->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(Shown());
    Player::EventPlayerDamaged.Raise(1, false); // no longer listening
    EXPECT_FALSE(rank->PlayerDamaged());
}

TEST_F(RankMeterTest, OverridesApplyAndAMissingOrNegativeValueKeepsTheMetersOwn) {
    // Nothing stored and no HUD canvas manager: the meter's own values stand.
    Build([](RankMeter& r) {
        r.meterIncreaseFillSpeed = 3.0f;
        r.thresholdTimeBeforeResetting = 0.7f;
    });
    EXPECT_FLOAT_EQ(rank->meterIncreaseFillSpeed, 3.0f);
    EXPECT_FLOAT_EQ(rank->thresholdTimeBeforeResetting, 0.7f);
    EXPECT_FLOAT_EQ(PlayerData::RankMeter_MeterIncreaseFillSpeed(), 3.0f);
    // The debug options write through to the live meter.
    PlayerData::RankMeter_MeterDecreaseFillSpeed(0.25f);
    EXPECT_FLOAT_EQ(rank->meterDecreaseFillSpeed, 0.25f);
}

TEST_F(RankMeterTest, AStoredNegativeOverrideIsIgnoredWithAWarning) {
    PlayerData::RankMeter_MeterIncreaseFillSpeed(-1000.0f);
    PlayerData::RankMeter_ThresholdTimeBeforeResetting(1.5f);
    Build([](RankMeter& r) { r.meterIncreaseFillSpeed = 3.0f; });
    EXPECT_FLOAT_EQ(rank->meterIncreaseFillSpeed, 3.0f);
    EXPECT_FLOAT_EQ(rank->thresholdTimeBeforeResetting, 1.5f);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "RankMeter: stored 'RankMeter_MeterIncreaseFillSpeed'"));
}

TEST_F(RankMeterTest, WithoutABeamWeaponItLogsAndTreatsTheBeamAsDamagingNothing) {
    WeaponSelector::Instance = nullptr;
    const auto* hud = engine::Resources::Load<engine::Template>("Templates/HUD/RankMeter");
    rank = engine::Instantiate(*hud)->GetComponent<RankMeter>();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "No QuorilGun found on RankMeter!"));
    StepSeconds(2.0f);
    EXPECT_FALSE(Shown());
}

} // namespace
