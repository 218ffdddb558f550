// The game scene's tool rack and HUD: the selector finds the detector meter and the goggles, and the rank meter
// sits on the HUD with the beam weapon in hand, all loading without errors.
#include "engine/assets/SceneManager.h"
#include "game/player/LumoGoggles.h"
#include "game/player/QuorilGun.h"
#include "game/player/RankMeter.h"
#include "game/player/VeskMeter.h"
#include "game/player/WeaponSelector.h"
#include "game/saves/PlayerData.h"
#include "support/EngineTest.h"

namespace {

using namespace nauro::test;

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
    for (const char* missing : {"VeskMeter NOT Found!", "Lumo Goggles NOT Found!", "No QuorilGun found on RankMeter!"})
        EXPECT_FALSE(log.Contains(engine::LogType::Error, missing)) << missing;
    for (const char* file : {"WeaponRack.json", "RankMeter.json"})
        EXPECT_FALSE(log.Contains(engine::LogType::Error, file)) << file;
    WeaponSelector* selector = WeaponSelector::Instance.Get();
    ASSERT_NE(selector, nullptr);
    auto* meter = engine::FindObjectOfType<VeskMeter>(true);
    auto* goggles = engine::FindObjectOfType<LumoGoggles>(true);
    ASSERT_TRUE(meter && goggles);
    EXPECT_EQ(selector->veskMeter.Get(), meter);
    EXPECT_EQ(selector->lumoGoggles.Get(), goggles);
    selector->SetWeaponEquipped(WeaponSelector::E_WEAPON_EQUIPPED::VESK_METER);
    StepSeconds(0.6f);
    EXPECT_TRUE(meter->GetGameObject().IsActiveInHierarchy());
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
