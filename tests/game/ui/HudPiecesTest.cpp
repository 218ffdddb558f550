// The smaller HUD pieces: the bottom line, extra overlay panels adopted by the HUD, a battery prize's new slot,
// the slime flag, the pause button by part kind, and the earthquake overlay's two class-level calls.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/effects/ScreenShaker.h"
#include "game/effects/Slime2DScreenEffect.h"
#include "game/enemies/DynamiteBullet.h"
#include "game/enemies/Enemy.h"
#include "game/episodes/EpisodeManager.h"
#include "game/episodes/GameConfig.h"
#include "game/framework/MessageSystem.h"
#include "game/player/Player.h"
#include "game/player/QuorilGun.h"
#include "game/player/QuorilgunCrosshair.h"
#include "game/saves/PlayerData.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/DustCanvas.h"
#include "game/ui/EarthquakeCanvas.h"
#include "game/ui/ExtraUIPanel.h"
#include "game/ui/LivesPanel.h"
#include "game/ui/PausePanel.h"
#include "support/EngineTest.h"

namespace nauro::test {
namespace {

using PartType = EpisodePart::PartType;

// Raises the game's static events and calls the HUD's own methods on small hand-built objects,
// then reads the resulting state back from the widgets. The base fixture wires a CanvasManager
// with a few of its fields and activates it last; a derived fixture adds a crosshair, while the
// earthquake and dust fixtures build their own canvas with no HUD. Events and instances are
// class-level state, so the object under test has to be active before an event is raised. Checks
// that directly follow a call prove an immediate effect, and those after StepFrames or StepSeconds
// a delayed one.
class HudPiecesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseGameContent();
        // The fixture owns the config and hands out a raw pointer to it, so it must outlive
        // whatever reads it through GameConfig::Instance.
        config = std::make_unique<GameConfig>();
        // The battery test counts from this number: three slots at first, four after the prize.
        config->PlayerHealth = 3;
        GameConfig::Instance(config.get());
        GameObject* go = GameObject::Create("HUD");
        // Inactive while it is being built, so that the HUD is activated with its text, container
        // and lives row already assigned.
        go->SetActive(false);
        go->AddComponent<engine::ui::RectTransform>();
        go->AddComponent<engine::ui::Canvas>();
        hud = go->AddComponent<CanvasManager>();
        GameObject* back = GameObject::Create("Bottom", &go->GetTransform());
        hud->bottomTextBackground = back->AddComponent<engine::ui::Image>();
        hud->bottomText = GameObject::Create("Text", &back->GetTransform())->AddComponent<engine::ui::Text>();
        GameObject* extra = GameObject::Create("ExtraUI", &go->GetTransform());
        extra->AddComponent<engine::ui::RectTransform>();
        hud->extraUiContainer = extra;
        GameObject* lives = engine::Instantiate(*engine::Resources::Load<engine::Template>("Templates/HUD/LivesPanel"),
                                                &go->GetTransform());
        // The row starts hidden, which lets the battery test see that the prize is what wakes it.
        lives->SetActive(false);
        hud->livesPanelUI = lives->GetComponent<LivesPanel>();
        go->SetActive(true);
    }
    void TearDown() override {
        // The base teardown goes first, while the config still exists. Freeing the config before
        // it would leave the remaining objects with a dangling pointer.
        EngineTest::TearDown();
        config.reset();
    }
    std::unique_ptr<GameConfig> config;
    CanvasManager* hud = nullptr;
};

TEST_F(HudPiecesTest, TheBottomLineShowsItsBackdropOnlyWithAText) {
    MessageSystem::SetScreenBottomMessage("Step back to start the Battle");
    EXPECT_EQ(hud->bottomText->GetText(), "Step back to start the Battle");
    EXPECT_TRUE(hud->bottomTextBackground->IsEnabled());
    MessageSystem::HideScreenBottomMessage();
    // Hiding has to do both: empty the text and disable the backdrop image. An empty text alone
    // would leave the bare backdrop on the screen.
    EXPECT_EQ(hud->bottomText->GetText(), "");
    EXPECT_FALSE(hud->bottomTextBackground->IsEnabled());
}

TEST_F(HudPiecesTest, AnExtraPanelIsAdoptedFilledIntoTheContainerAndHidden) {
    GameObject* go = GameObject::Create("Counter");
    go->SetActive(false);
    auto* rect = go->AddComponent<engine::ui::RectTransform>();
    // Size, position and scale all start away from the values expected below, so those checks pass
    // only if the adoption really reset them.
    rect->SetSizeDelta(Vector2(300.0f, 120.0f));
    rect->SetAnchoredPosition(Vector2(40.0f, -75.0f));
    go->GetTransform().SetLocalScale(Vector3(2.5f));
    go->AddComponent<ExtraUIPanel>();
    go->SetActive(true);
    EXPECT_EQ(go->GetTransform().GetParent(), &hud->extraUiContainer->GetTransform());
    EXPECT_EQ(go->GetTransform().GetLocalScale(), Vector3(1.0f));
    EXPECT_EQ(rect->GetSizeDelta(), Vector2(0.0f));
    EXPECT_EQ(rect->GetAnchoredPosition(), Vector2(0.0f));
    EXPECT_FALSE(go->IsActiveSelf()) << "the panel waits for its owner";
}

TEST_F(HudPiecesTest, AnExtraPanelWithoutAHudStillHidesItself) {
    // An inactive HUD counts as no HUD here: the panel stays at the root of the scene, yet it must
    // still hide itself.
    hud->GetGameObject().SetActive(false);
    GameObject* go = GameObject::Create("Counter");
    // The object is already active, so the panel reacts as soon as it is added; no frame is
    // stepped before the checks.
    go->AddComponent<ExtraUIPanel>();
    EXPECT_FALSE(go->IsActiveSelf());
    EXPECT_EQ(go->GetTransform().GetParent(), nullptr);
}

TEST_F(HudPiecesTest, ABatteryPrizeWakesTheLivesRowAndAddsItsSlotOneFrameLater) {
    // Storing the prize is enough to wake the row, with no frame in between. The row builds its
    // slots from the health known at that moment, hence 3 and not yet 4.
    PlayerData::BatteryCollectedEpisode4(true);
    LivesPanel& lives = *hud->livesPanelUI;
    EXPECT_TRUE(lives.GetGameObject().IsActiveSelf());
    EXPECT_EQ(lives.LivesImages().size(), 3u) << "built before the prize was stored";
    // The prize's slot arrives with the next frame: 3 + 1 = 4.
    StepFrames(1);
    EXPECT_EQ(lives.LivesImages().size(), 4u);
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Player New HP slot Added!"));
}

TEST_F(HudPiecesTest, TheInstanceReadsAsNoneOnceTheHudIsGone) {
    EXPECT_EQ(CanvasManager::Instance, hud);
    // Destroyed at once and not at the end of a frame, so the next line already has to read the
    // instance as empty.
    engine::DestroyImmediate(&hud->GetGameObject());
    EXPECT_FALSE(CanvasManager::Instance) << "a later scene must not reach a destroyed HUD";
}

// Adds a hidden crosshair to the finished HUD and fixes its delay at 0.4 s. The steps in the tests
// are chosen around that number, so changing the delay means changing them too.
class HudCrosshairTest : public HudPiecesTest {
protected:
    void SetUp() override {
        HudPiecesTest::SetUp();
        GameObject* go = engine::Instantiate(*engine::Resources::Load<engine::Template>("Templates/HUD/Crosshair"),
                                             &hud->GetTransform());
        go->SetActive(false);
        hud->quorilGunCrosshair = go->GetComponent<QuorilgunCrosshair>();
        hud->crosshairShowDelay = 0.4f;
    }
    // Reads the crosshair's own active flag, whatever the state of its parents.
    bool Shown() const { return hud->quorilGunCrosshair->GetGameObject().IsActiveSelf(); }
};

TEST_F(HudCrosshairTest, TheCrosshairShowsADelayAfterTheEquipAndHidesAtOnce) {
    QuorilGun::EventWeaponEquipped.Raise();
    // 0.3 s is short of the 0.4 s delay; the further 0.15 s makes 0.45 s and passes it.
    StepSeconds(0.3f);
    EXPECT_FALSE(Shown());
    StepSeconds(0.15f);
    EXPECT_TRUE(Shown());
    QuorilGun::EventWeaponBlocked.Raise();
    EXPECT_FALSE(Shown()) << "hidden in the same frame";
    // Unblocking goes through the same delay as equipping, so it needs another 0.45 s.
    QuorilGun::EventWeaponUnblocked.Raise();
    StepSeconds(0.45f);
    EXPECT_TRUE(Shown());
}

TEST_F(HudCrosshairTest, AnUnequipBeforeTheDelayCancelsTheShow) {
    QuorilGun::EventWeaponEquipped.Raise();
    StepSeconds(0.2f);
    // Comes 0.2 s into the 0.4 s delay. The full second that follows would reveal a show that was
    // still pending.
    QuorilGun::EventWeaponUnequipped.Raise();
    StepSeconds(1.0f);
    EXPECT_FALSE(Shown());
}

TEST_F(HudCrosshairTest, UnderTheSlimeTheCrosshairWaitsForTheNextEquip) {
    Slime2DScreenEffect::EventSlimeActivated.Raise(true);
    // An equip under the slime is dropped, not postponed: 0.5 s would be enough for the delay, and
    // nothing shows then or after the slime has cleared.
    QuorilGun::EventWeaponEquipped.Raise();
    StepSeconds(0.5f);
    EXPECT_FALSE(Shown());
    Slime2DScreenEffect::EventSlimeActivated.Raise(false);
    StepSeconds(0.5f);
    EXPECT_FALSE(Shown()) << "the slime clearing shows nothing by itself";
    // Once the slime is gone, an unblock is enough to start the delay again; it need not be an
    // equip.
    QuorilGun::EventWeaponUnblocked.Raise();
    StepSeconds(0.5f);
    EXPECT_TRUE(Shown());
}

TEST_F(HudPiecesTest, APlayerHitShakesTheScreenAndTheRestartCutsItOff) {
    GameObject* go = engine::Instantiate(*engine::Resources::Load<engine::Template>("Templates/HUD/ScreenShaker"),
                                         &hud->GetTransform());
    // Assigned after the HUD woke, so the HUD has to look the shaker up when the event comes and
    // not keep what it found at activation.
    hud->screenShaker = go->GetComponent<ScreenShaker>();
    Player::EventPlayerDamaged.Raise(1, true);
    EXPECT_TRUE(hud->screenShaker->IsShakingScreen());
    // No frame passes before the check, so the restart must stop the shake inside its handler.
    EpisodeManager::EventEpisodeRestarted.Raise();
    EXPECT_FALSE(hud->screenShaker->IsShakingScreen());
}

TEST_F(HudPiecesTest, TheSlimeFlagFollowsTheSlimeAnnouncements) {
    Slime2DScreenEffect::EventSlimeActivated.Raise(true);
    EXPECT_TRUE(hud->SlimeActive());
    Slime2DScreenEffect::EventSlimeActivated.Raise(false);
    EXPECT_FALSE(hud->SlimeActive());
}

TEST_F(HudPiecesTest, TheInfoButtonWithNoPuzzleListeningDoesNothing) {
    // Makes sure that the first press really meets an event without listeners; that press passes
    // if it simply returns.
    EXPECT_FALSE(CanvasManager::EventInfoButtonPressed.HasListeners());
    hud->ButtonPressed_InfoButton();
    int pressed = 0;
    Subscriptions subs{nullptr};
    subs.Add(CanvasManager::EventInfoButtonPressed, [&] { ++pressed; });
    hud->ButtonPressed_InfoButton();
    // The first press came before the subscription, so only the second one is counted.
    EXPECT_EQ(pressed, 1);
}

TEST_F(HudPiecesTest, ThePauseButtonShowsForPuzzlesBattlesAndScans) {
    GameObject* go = engine::Instantiate(*engine::Resources::Load<engine::Template>("Templates/HUD/PausePanel"),
                                         &hud->GetTransform());
    auto* pause = go->GetComponent<PausePanel>();
    // Walks the part kinds by their numeric values, 0 to 5. A kind added with a higher number is
    // not covered until this bound grows.
    for (int kind = 0; kind <= 5; ++kind) {
        const auto type = static_cast<PartType>(kind);
        EpisodeManager::EventStartedEpisodePart.Raise(kind, type);
        const bool shown = type == PartType::Puzzle || type == PartType::Battle || type == PartType::Scanning;
        // The panel is not assigned to the HUD, so the button's state comes from the panel's own
        // handling of the event.
        EXPECT_EQ(pause->pauseButtonUI->IsActiveSelf(), shown) << EpisodePart::PartTypeName(type);
        EXPECT_TRUE(log.Contains(engine::LogType::Log, std::string("PausePanel.HandleEventStartedEpisodePart: ") +
                                                           EpisodePart::PartTypeName(type)));
    }
}

TEST_F(HudPiecesTest, APauseMenuTutorialOutsideTheListIsRefusedWithAnError) {
    GameObject* go = engine::Instantiate(*engine::Resources::Load<engine::Template>("Templates/HUD/PausePanel"),
                                         &hud->GetTransform());
    // An index past the end of the tutorial list must end in a logged error and not in an access
    // outside the list.
    go->GetComponent<PausePanel>()->ButtonPressed_HowToPlay_OpenTutorialPanel(7);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "ERROR: the pause menu has no tutorial at index 7"));
}

class EarthquakeCanvasTest : public EngineTest {
protected:
    // Sets the animator before activating the object. By the time this returns, the new canvas is
    // the one that Current() gives.
    EarthquakeCanvas* Make(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        auto* canvas = go->AddComponent<EarthquakeCanvas>();
        canvas->_animator = go->AddComponent<engine::Animator>();
        go->SetActive(true);
        return canvas;
    }
};

TEST_F(EarthquakeCanvasTest, TheCallsReachTheLastCanvasAndNoneOnceItIsGone) {
    EarthquakeCanvas::StartEarthquake(); // no canvas yet: nothing happens
    EarthquakeCanvas* first = Make("First");
    EXPECT_EQ(EarthquakeCanvas::Current(), first);
    EarthquakeCanvas* second = Make("Second");
    EXPECT_EQ(EarthquakeCanvas::Current(), second);
    // "First" still exists, but Current() does not fall back to it: just the latest canvas is
    // remembered, and it reads as null once destroyed.
    engine::DestroyImmediate(&second->GetGameObject());
    EXPECT_EQ(EarthquakeCanvas::Current(), nullptr) << "a destroyed canvas is no target";
    // Stopping without a canvas has to be as harmless as starting without one above; getting past
    // the call is the whole check.
    EarthquakeCanvas::StopEarthquake();
}

TEST_F(EarthquakeCanvasTest, TheAnimatedWarpValuesReachTheMaterialEveryFrame) {
    EarthquakeCanvas* canvas = Make("Quake");
    engine::Material material;
    canvas->_warpMaterial = &material;
    // Two different numbers, so that swapped parameters would be noticed.
    canvas->_warpSpeed = 2.5f;
    canvas->_warpIntensity = 0.75f;
    // One frame is enough for the canvas to copy both fields into the material.
    StepFrames(1);
    EXPECT_FLOAT_EQ(material.GetFloat("_AnimationSpeed"), 2.5f);
    EXPECT_FLOAT_EQ(material.GetFloat("_warp"), 0.75f);
}

} // namespace
} // namespace nauro::test

namespace nauro::test {
namespace {

// Uses the real dust template and steps one frame, so that Start has run before a test raises an
// explosion.
class DustCanvasTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseGameContent();
        GameObject* go = engine::Instantiate(*engine::Resources::Load<engine::Template>("Templates/HUD/DustCanvas"));
        dust = go->GetComponent<DustCanvas>();
        StepFrames(1); // Start
    }
    // The flare is read from the colour parameter of the image's material, not from the image's
    // own colour.
    float Alpha() const { return dust->_dustImage->material->GetColor(DustCanvas::_COLOR_PARAM).a; }
    // Passes no bullet, so the handler must manage without one.
    void Explode() { DynamiteBullet::EventBulletExplodedOnPlayer.Raise(nullptr); }
    DustCanvas* dust = nullptr;
};

TEST_F(DustCanvasTest, AnExplosionFlaresTheDustAlongItsCurveForTwoSeconds) {
    EXPECT_FLOAT_EQ(Alpha(), 0.0f) << "no dust at start";
    Explode();
    EXPECT_TRUE(dust->_explosionScreenFX->IsPlaying());
    StepSeconds(0.2f);
    // 0.2 s of a 2 s flare is 0.1 of the curve. The wide tolerance leaves room for progress that
    // moves in whole frames.
    EXPECT_NEAR(Alpha(), dust->_alphaCurve.Evaluate(0.1f), 0.05f);
    // 0.2 + 1.9 = 2.1 s, just past the end. The alpha then rests on the curve's last value, so the
    // tolerance can be tight.
    StepSeconds(1.9f);
    EXPECT_FALSE(dust->IsFlaring());
    EXPECT_NEAR(Alpha(), dust->_alphaCurve.Evaluate(1.0f), 1e-4f);
}

TEST_F(DustCanvasTest, ASecondExplosionRestartsTheFlare) {
    Explode();
    StepSeconds(0.5f);
    // A copy of the rotation after the first explosion. The second must turn the image's parent
    // again, or the same dust picture would repeat.
    const Quaternion turned = dust->_dustImage->GetTransform().GetParent()->GetLocalRotation();
    Explode();
    // 2.4 s after the first explosion but 1.9 s after the second, so the flare is still on only if
    // its clock was restarted. The next 0.2 s takes it to 2.1 s and ends it.
    StepSeconds(1.9f);
    EXPECT_TRUE(dust->IsFlaring()) << "the dust lasts 2 s after the second explosion";
    StepSeconds(0.2f);
    EXPECT_FALSE(dust->IsFlaring());
    EXPECT_NE(dust->_dustImage->GetTransform().GetParent()->GetLocalRotation(), turned);
}

TEST_F(DustCanvasTest, APausedGameHoldsTheFlare) {
    Explode();
    StepSeconds(0.5f);
    Time::timeScale = 0.0f;
    // Twice the 1.5 s that the flare has left, so it survives only if it counts scaled game time.
    StepSeconds(3.0f);
    EXPECT_TRUE(dust->IsFlaring());
    // The time scale is global. The check above is not fatal, so this line is reached even when it
    // fails.
    Time::timeScale = 1.0f;
}

} // namespace
} // namespace nauro::test
