/*
 * Checks the episode catalogue, the rules that hang on player progress, and the tuning values that
 * GameConfig gives for the current episode. PlayerData holds the input: a test writes progress,
 * batteries or the current episode there, and the static rules and config getters then answer from
 * it. Assets are shared instances within one engine, so a value written to a loaded catalogue is
 * seen by later loads until the engine is replaced. The static GameConfig instance is cleared
 * after each test.
 */
#include <gtest/gtest.h>

#include "device/prefs/Prefs.h"
#include "game/episodes/Episodes.h"
#include "game/episodes/GameConfig.h"
#include "game/framework/GameManager.h"
#include "game/saves/PlayerData.h"
#include "support/EngineTest.h"

namespace {

class EpisodesTest : public nauro::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        device::Prefs::UseInMemory();
    }
    // The instance is static and may point to an asset of this test's engine, so it is cleared
    // before the base class tears down. Otherwise the next test could start with it set, and the
    // check for a null instance would fail.
    void TearDown() override {
        GameConfig::Instance(nullptr);
        EngineTest::TearDown();
    }
};

TEST_F(EpisodesTest, TheCatalogueAndItsRunTimeField) {
    auto* episodes = Resources::Load<Episodes>("Game/Config/Catalogue");
    ASSERT_NE(episodes, nullptr);
    ASSERT_EQ(episodes->allEpisodes.size(), 3u);
    EXPECT_EQ(episodes->allEpisodes[0].scriptableObjectName, "Episode 1");
    EXPECT_EQ(episodes->allEpisodes[2].episodeName, "Three");
    EXPECT_EQ(episodes->lastEpisodeIndexComplete, Episodes::NO_INDEX);
    EXPECT_TRUE(episodes->IsExcludedFromContainment(1));
    EXPECT_FALSE(episodes->IsExcludedFromContainment(0));

    // The one shared instance carries the value from one scene to the next within a run.
    episodes->lastEpisodeIndexComplete = 2;
    EXPECT_EQ(Resources::Load<Episodes>("Game/Config/Catalogue")->lastEpisodeIndexComplete, 2);

    // A new run (a fresh engine) reads NO_INDEX again.
    engine.reset();
    // The old engine is destroyed by the reset before this one is built; the assignment alone
    // would construct the new one while the old still lived. The episodes pointer from above must
    // not be used from here on.
    engine = std::make_unique<engine::Engine>();
    Resources::SetRoot(nauro::test::TestContentRoot());
    EXPECT_EQ(Resources::Load<Episodes>("Game/Config/Catalogue")->lastEpisodeIndexComplete, Episodes::NO_INDEX);
}

TEST_F(EpisodesTest, GhostCaptureFollowsProgress) {
    EXPECT_FALSE(Episodes::IsGhostCapture(0));
    // Progress is compared with the index strictly: at progress 1, episode 0 counts as done and
    // episode 1 does not.
    PlayerData::PlayerEpisodeProgress(1);
    EXPECT_TRUE(Episodes::IsGhostCapture(0));
    EXPECT_FALSE(Episodes::IsGhostCapture(1));
}

TEST_F(EpisodesTest, OverrideRule) {
    const auto* config = Resources::Load<GameConfig>("Game/Config/Tuning");
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "playerLevelConfigs[0].episodeIndex"))
        << "an entry outside the catalogue is a content error";
    struct Case {
        const char* currentEpisode;
        float damage, slime, delay;
    };
    const Case cases[] = {
        {"Episode 1", 1.5f, 2.0f, 4.0f},                  // no entry: base values
        {"Episode 2", 0.5f, 0.25f, 4.0f},                 // two entries: the first wins, with its own defaults
        {"Episode 3", 0.0f, 0.0f, 6.0f},                  // an entry's untouched fields are its own defaults
        {"Episode 0 (Battle Testing)", 1.5f, 2.0f, 4.0f}, // not in the catalogue
        {"", 1.5f, 2.0f, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currentEpisode);
        // The getters look up the current episode at each call, so one loaded config serves all
        // the cases. For "Episode 2" the damage cooldown is 0.5 in place of the base 1.5, while
        // the delay stays at 4.
        PlayerData::CurrentEpisodeFile(c.currentEpisode);
        EXPECT_FLOAT_EQ(config->GetPlayerDamageCooldown(), c.damage);
        EXPECT_FLOAT_EQ(config->GetPlayerSlimeClearedCooldown(), c.slime);
        EXPECT_FLOAT_EQ(config->GetEpisodeDelayAfterCatchingKillingAllEnemies(), c.delay);
    }

    const auto* untouched = Resources::Load<GameConfig>("Game/Config/Untouched");
    ASSERT_NE(untouched, nullptr);
    EXPECT_FLOAT_EQ(untouched->GetEpisodeDelayAfterCatchingKillingAllEnemies(), 4.0f);
    EXPECT_EQ(untouched->GetPlayerHealthWithExtraBatteries(), 0);
}

TEST_F(EpisodesTest, HealthWithBatteries) {
    const auto* config = Resources::Load<GameConfig>("Game/Config/Tuning");
    // The base health is 3, and each of the two collected batteries adds one, which gives 5 below.
    EXPECT_EQ(config->GetPlayerHealthWithExtraBatteries(), 3);
    PlayerData::BatteryCollectedEpisode4(true);
    PlayerData::BatteryCollectedEpisode6(true);
    EXPECT_EQ(config->GetPlayerHealthWithExtraBatteries(), 5);
}

TEST_F(EpisodesTest, InstanceComesFromTheGameManagerWhenNoneWasSet) {
    EXPECT_EQ(GameConfig::Instance(), nullptr) << "no asset and no game manager";
    auto* tuning = Resources::Load<GameConfig>("Game/Config/Tuning");
    GameObject* go = GameObject::Create("Game");
    // The object stays inactive until gameConfig is assigned, so the manager never becomes active
    // without its config.
    go->SetActive(false);
    go->AddComponent<GameManager>()->gameConfig = tuning;
    go->SetActive(true);
    EXPECT_EQ(GameConfig::Instance(), tuning);
    auto* other = Resources::Load<GameConfig>("Game/Config/Untouched");
    // A value set explicitly takes the place of the one found through the manager.
    GameConfig::Instance(other);
    EXPECT_EQ(GameConfig::Instance(), other);
}

TEST_F(EpisodesTest, TheGameContentLoadsCleanly) {
    UseGameContent();
    const auto* episodes = Resources::Load<Episodes>("Config/Episodes");
    ASSERT_NE(episodes, nullptr);
    ASSERT_EQ(episodes->allEpisodes.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        const std::string name = "Episode " + std::to_string(i + 1);
        EXPECT_EQ(episodes->allEpisodes[i].scriptableObjectName, name);
        EXPECT_FALSE(episodes->allEpisodes[i].episodeName.empty());
    }
    const auto* config = Resources::Load<GameConfig>("Config/GameConfig");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->PlayerHealth, 3);
    // Compares pointers: the config must refer to the same shared catalogue that loading by path
    // returns, not to an equal copy.
    EXPECT_EQ(config->episodesData, episodes);
    PlayerData::CurrentEpisodeFile("Episode 1");
    EXPECT_FLOAT_EQ(config->GetPlayerDamageCooldown(), 1.5f);
    PlayerData::CurrentEpisodeFile("Episode 4");
    // Episode 4 has an override entry, so its damage cooldown is 1.0 where Episode 1 falls back to
    // the base 1.5.
    EXPECT_FLOAT_EQ(config->GetPlayerDamageCooldown(), 1.0f);
    EXPECT_FLOAT_EQ(config->GetEpisodeDelayAfterCatchingKillingAllEnemies(), 6.0f);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

} // namespace
