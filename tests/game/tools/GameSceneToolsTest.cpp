// The game scene's tool rack and HUD: the selector finds the detector meter and the goggles, and the rank meter
// sits on the HUD with the beam weapon in hand, all loading without errors.
#include "engine/assets/SceneManager.h"
#include "game/player/LineRendererNoise.h"
#include "game/player/LumoGoggles.h"
#include "game/player/OverheatCanvas.h"
#include "game/player/QuorilGun.h"
#include "game/player/RankMeter.h"
#include "game/player/VeskMeter.h"
#include "game/player/WeaponSelector.h"
#include "game/saves/PlayerData.h"
#include "game/ui/CanvasManager.h"
#include "support/EngineTest.h"

namespace {

using namespace nauro::test;

// Loads the real "Main" scene from the game content, instead of building a small rig, and checks
// how its objects are wired to each other. Each test names the episode in PlayerData before
// loading, lets the scene run briefly, then looks in the log for load errors and compares the
// references held by scene objects with what a search of the scene finds. The fixture switches to
// the game content after the base set-up, so a load in a test body reads that content.
class GameSceneTools : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseGameContent();
    }
};

TEST_F(GameSceneTools, TheSelectorFindsEveryToolAndTheRankMeterIsOnTheHud) {
    PlayerData::CurrentEpisodeFile("Episode Dummy Test");
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Main"));
    StepSeconds(0.5f);
    // These are the messages of a failed lookup, so their absence shows that the lookups
    // succeeded. The checks do not stop the test, and each failure prints the text it found.
    for (const char* missing : {"VeskMeter NOT Found!", "Lumo Goggles NOT Found!", "No QuorilGun found on RankMeter!"})
        EXPECT_FALSE(log.Contains(engine::LogType::Error, missing)) << missing;
    for (const char* file : {"WeaponRack.json", "RankMeter.json"})
        EXPECT_FALSE(log.Contains(engine::LogType::Error, file)) << file;
    WeaponSelector* selector = WeaponSelector::Instance.Get();
    ASSERT_NE(selector, nullptr);
    auto* meter = engine::FindObjectOfType<VeskMeter>(true);
    auto* goggles = engine::FindObjectOfType<LumoGoggles>(true);
    // Fatal, because both pointers are dereferenced further down.
    ASSERT_TRUE(meter && goggles);
    // Compares identity, not just non-null: the selector must hold the very objects that live in
    // the scene.
    EXPECT_EQ(selector->veskMeter.Get(), meter);
    EXPECT_EQ(selector->lumoGoggles.Get(), goggles);
    selector->SetWeaponEquipped(WeaponSelector::E_WEAPON_EQUIPPED::VESK_METER);
    StepSeconds(0.6f);
    EXPECT_TRUE(meter->GetGameObject().IsActiveInHierarchy());
    // Switching straight from one tool to the other shows that choosing the goggles also puts the
    // meter away.
    selector->SetWeaponEquipped(WeaponSelector::E_WEAPON_EQUIPPED::LUMO_GOGGLES);
    StepSeconds(0.6f);
    EXPECT_FALSE(meter->GetGameObject().IsActiveInHierarchy());
    EXPECT_TRUE(goggles->GetGameObject().IsActiveInHierarchy());

    auto* rank = engine::FindObjectOfType<RankMeter>(true);
    ASSERT_NE(rank, nullptr);
    EXPECT_EQ(rank->rankAssetsLevels.size(), 5u);
    EXPECT_FALSE(rank->IsAssetsVisible());
}

} // namespace

namespace {

// The game scene's beam look and enemy overlays: the heat overlay finds the weapon, the HUD carries the overlay
// templates and the weapon's lines are its noisy lines.
TEST_F(GameSceneTools, TheHeatOverlayAndTheEnemyOverlaysAreWiredInTheGameScene) {
    PlayerData::CurrentEpisodeFile("Episode Dummy Test");
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Main"));
    StepFrames(2);
    for (const char* file : {"OverheatCanvas.json", "HealthBar.json", "AttackWarning.json", "ConfusedWarning.json",
                             "CircleHealthBar.json", "Main.json"})
        EXPECT_FALSE(log.Contains(engine::LogType::Error, file)) << file;
    OverheatCanvas* overlay = OverheatCanvas::instance.Get();
    ASSERT_NE(overlay, nullptr);
    EXPECT_NE(overlay->_quorGun.Get(), nullptr);
    EXPECT_NE(overlay->_heatingUpWarningGroup.Get(), nullptr);
    CanvasManager* hud = CanvasManager::Instance.Get();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->healthBarPrefab && hud->attackWarningPrefab && hud->confusedWarningPrefab);
    EXPECT_TRUE(hud->healthBarsContainer && hud->warningsContainer);
    auto* gun = engine::FindObjectOfType<QuorilGun>(true);
    ASSERT_NE(gun, nullptr);
    // Fatal on a wrong count, since the next line indexes entries 0 and 1.
    ASSERT_EQ(gun->lineRendererNoises.size(), 2u);
    EXPECT_TRUE(gun->lineRendererNoises[0] && gun->lineRendererNoises[1]);
}

} // namespace
