// The lives row on its own: the blink of a lost battery, a heal's fade-in, a battery prize's new slot, and the
// game-over panel's batteries.
#include <gtest/gtest.h>

#include <cmath>

#include "device/prefs/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/episodes/GameConfig.h"
#include "game/framework/GameManager.h"
#include "game/player/Player.h"
#include "game/saves/PlayerData.h"
#include "game/ui/GameoverPanel.h"
#include "game/ui/LivesPanel.h"
#include "support/EngineTest.h"

namespace nauro::test {
namespace {

using engine::ui::Image;

// Builds a lives row from the game's own template under a bare HUD canvas and drives it by raising
// the player's events directly, with no enemy or pickup involved. Make() has to run before Slot,
// Overlay, Sprites or OverlaysOn, since they read the row through `lives`.
class LivesPanelTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseGameContent();
        device::Prefs::UseInMemory();
        config = std::make_unique<GameConfig>();
        config->PlayerHealth = 3;
        GameConfig::Instance(config.get());
        GameObject* game = GameObject::Create("GameManager");
        // The manager is added while its object is inactive, so `player` is already set when the
        // object is switched on.
        game->SetActive(false);
        manager = game->AddComponent<GameManager>();
        manager->player = GameObject::Create("Player")->AddComponent<Player>();
        game->SetActive(true);
        canvas = GameObject::Create("HUD");
        canvas->AddComponent<engine::ui::RectTransform>();
        canvas->AddComponent<engine::ui::Canvas>();
    }
    void TearDown() override {
        // The engine goes first and the config after it, because GameConfig::Instance was handed a
        // raw pointer that objects may still use while the engine is torn down.
        EngineTest::TearDown();
        config.reset();
    }
    LivesPanel& Make() {
        // The path resolves against the game's content root, which is why SetUp calls
        // UseGameContent first.
        GameObject* go = engine::Instantiate(*engine::Resources::Load<engine::Template>("Templates/HUD/LivesPanel"),
                                             &canvas->GetTransform());
        lives = go->GetComponent<LivesPanel>();
        return *lives;
    }
    // Index 0 is the leftmost battery and the last index is the base slot.
    Image& Slot(int i) const { return *lives->LivesImages()[static_cast<size_t>(i)]; }
    // The blink is drawn by a separate image, the slot's first child, so its alpha and enabled
    // state are independent of the slot's own.
    Image& Overlay(int i) const { return *Slot(i).GetTransform().GetChild(0)->GetGameObject().GetComponent<Image>(); }
    // One letter per slot from left to right: F for the active sprite, E for whatever else the
    // slot shows. Two lives left of three read "FFE".
    std::string Sprites() const {
        std::string s;
        for (const auto& slot : lives->LivesImages())
            s += slot->GetSprite() == lives->activeLifeSprite ? 'F' : 'E';
        return s;
    }
    int OverlaysOn() const {
        int n = 0;
        for (int i = 0; i < static_cast<int>(lives->LivesImages().size()); ++i)
            n += Overlay(i).IsEnabled();
        return n;
    }

    std::unique_ptr<GameConfig> config;
    GameManager* manager = nullptr;
    GameObject* canvas = nullptr;
    LivesPanel* lives = nullptr;
};

TEST_F(LivesPanelTest, TheRowGrowsLeftOfTheBaseSlotOneBatteryPerMaximumLife) {
    PlayerData::BatteryCollectedEpisode4(true);
    LivesPanel& row = Make();
    ASSERT_EQ(row.LivesImages().size(), 4u);
    EXPECT_EQ(row.LivesImages().back(), row.baseLifeImage);
    const Vector2 base = row.baseLifeImage->GetRectTransform().GetAnchoredPosition();
    // Slot 3 is the base itself at offset 0, and slot 0 lies three spacings to its left.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Slot(i).GetRectTransform().GetAnchoredPosition(),
                  base - Vector2(row.imageSpacing * static_cast<float>(3 - i), 0.0f));
}

TEST_F(LivesPanelTest, DamageEmptiesTheLostBatteriesAndBlinksTheFirstOfThem) {
    struct Case {
        int damage;
        const char* sprites;
        int blinking;
    };
    // From 3 lives, the blinking index is the number of lives left: 3 - 1 = 2 and 3 - 2 = 1. A
    // damage of 5 exceeds what is left, so the row stops at empty and slot 0 blinks.
    for (const Case c : {Case{1, "FFE", 2}, Case{2, "FEE", 1}, Case{5, "EEE", 0}}) {
        SCOPED_TRACE(c.damage);
        manager->player->Health(3);
        Make();
        Player::EventPlayerDamaged.Raise(c.damage, true);
        EXPECT_EQ(Sprites(), c.sprites);
        EXPECT_EQ(OverlaysOn(), 1);
        EXPECT_TRUE(Overlay(c.blinking).IsEnabled());
        EXPECT_FLOAT_EQ(Overlay(c.blinking).GetAlpha(), 1.0f) << "opaque at the start";
        // The row is destroyed and a frame stepped before the next case, so that an old row
        // doesn't answer the next damage event as well.
        engine::Destroy(&lives->GetGameObject());
        StepFrames(1);
    }
}

TEST_F(LivesPanelTest, TheBlinkPulsesForItsTimeThenTheRowHoldsAndShows) {
    manager->player->Health(3);
    Make();
    Player::EventPlayerDamaged.Raise(1, true);
    StepFrames(24); // a quarter turn of cos(4 t): the overlay near half
    // 24 frames are 0.4 s, and cos(1.6) is about -0.03, so the expected alpha is about 0.49. Alpha
    // changes by roughly 0.03 a frame here, so the tolerance allows a one-frame offset but not
    // two.
    EXPECT_NEAR(Overlay(2).GetAlpha(), std::cos(24.0f / 60.0f * 4.0f) * 0.5f + 0.5f, 0.05f);
    // Together with the 24 frames this makes 4.6 s, just past the end of the blink; the row itself
    // must still be showing.
    StepSeconds(4.2f);
    EXPECT_FALSE(Overlay(2).IsEnabled()) << "the blink is over after 4.5 s";
    EXPECT_EQ(Sprites(), "FFE");
    EXPECT_TRUE(Slot(0).IsEnabled());
}

TEST_F(LivesPanelTest, ASecondHitDuringABlinkMovesTheBlinkToTheNewFirstLostBattery) {
    manager->player->Health(3);
    Make();
    Player::EventPlayerDamaged.Raise(1, true);
    // One second in, the first blink on slot 2 is still running, so the second hit has to switch
    // that overlay off as well as start the one on slot 1.
    StepSeconds(1.0f);
    Player::EventPlayerDamaged.Raise(1, true);
    EXPECT_EQ(Sprites(), "FEE");
    EXPECT_TRUE(Overlay(1).IsEnabled());
    EXPECT_EQ(OverlaysOn(), 1) << "the cut-short blink leaves no overlay behind";
}

TEST_F(LivesPanelTest, NoDamageAtFullHealthIsWarnedAndShowsNothing) {
    manager->player->Health(3);
    Make();
    Player::EventPlayerDamaged.Raise(0, false);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Damage done by enemy was 0 at full health. Was this intended"));
    EXPECT_EQ(OverlaysOn(), 0);
    EXPECT_EQ(Sprites(), "FFF");
}

TEST_F(LivesPanelTest, AHealFadesTheHighestBatteryInThenHidesTheRow) {
    manager->player->Health(3);
    Make();
    // The heal arrives with three lives, so the highest full battery is slot 2. Its own image
    // fades, not the overlay.
    Player::EventPlayerHealed.Raise(1);
    EXPECT_FLOAT_EQ(Slot(2).GetAlpha(), 0.0f);
    StepSeconds(0.5f);
    // The fade takes about one second, so half a second gives half alpha; at 1.1 s it is complete
    // and the row is still held on screen.
    EXPECT_NEAR(Slot(2).GetAlpha(), 0.5f, 0.05f);
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(Slot(2).GetAlpha(), 1.0f);
    EXPECT_TRUE(Slot(0).IsEnabled());
    StepSeconds(2.5f);
    EXPECT_FALSE(Slot(0).IsEnabled()) << "hidden once the fade and the hold are over";
}

TEST_F(LivesPanelTest, ABatteryPrizeAddsASlotAtTheLeftBehindItsAnimation) {
    manager->player->Health(3);
    LivesPanel& row = Make();
    // Taken before the prize, to show that the base slot stays put and the new slot is placed
    // three spacings to its left.
    const Vector2 base = row.baseLifeImage->GetRectTransform().GetAnchoredPosition();
    row.HandleNewLifeAdded();
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Player New HP slot Added!"));
    ASSERT_EQ(row.LivesImages().size(), 4u);
    EXPECT_EQ(row.CurrentLives(), 4);
    EXPECT_EQ(Slot(0).GetRectTransform().GetAnchoredPosition(), base - Vector2(row.imageSpacing * 3.0f, 0.0f));
    EXPECT_EQ(Sprites(), "FFFF");
    // The new slot already counts as a full battery in Sprites(), but its image stays off until
    // the animation ends.
    EXPECT_FALSE(Slot(0).IsEnabled());
    EXPECT_TRUE(row.livesPanelBatteryWonAnimation->IsActiveSelf());
    EXPECT_FALSE(row.livesPanelBatteryWonAnimationLife1->IsActiveSelf()) << "switched off at 4 lives";
    // The two steps bracket a five-second animation: at 4.9 s the slot is still hidden, at 5.1 s
    // it is shown and the animation object is off.
    StepSeconds(4.9f);
    EXPECT_FALSE(Slot(0).IsEnabled());
    StepSeconds(0.2f);
    EXPECT_TRUE(Slot(0).IsEnabled());
    EXPECT_FALSE(row.livesPanelBatteryWonAnimation->IsActiveSelf());
}

TEST_F(LivesPanelTest, TheGameOverPanelShowsOneBatteryPerMaximumLife) {
    PlayerData::BatteryCollectedEpisode4(true);
    GameObject* go = engine::Instantiate(*engine::Resources::Load<engine::Template>("Templates/HUD/GameoverPanel"),
                                         &canvas->GetTransform());
    int opened = 0;
    // Declared after `opened`, so it is destroyed first, while the counter its lambda refers to
    // still exists.
    Subscriptions subs{nullptr};
    subs.Add(GameoverPanel::EventGameOverPanelEnabled, [&] { ++opened; });
    // The panel was instantiated before the subscription, so it is switched off and on again to
    // give the counter one enabling to hear.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(opened, 1);
    const auto& batteries = go->GetComponent<GameoverPanel>()->batteryImages;
    ASSERT_EQ(batteries.size(), 5u);
    // The template carries five batteries; three configured lives plus the episode 4 battery leave
    // the first four active and the fifth off.
    for (size_t i = 0; i < batteries.size(); ++i)
        EXPECT_EQ(batteries[i]->GetGameObject().IsActiveSelf(), i < 4) << i;
}

} // namespace
} // namespace nauro::test
