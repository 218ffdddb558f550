// The hit flash and the camera-material earthquake: how long each lasts, what pausing does to it, and that the
// camera rig and the material are left where they were.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "game/effects/EarthquakeEffect.h"
#include "game/effects/ScreenShaker.h"
#include "support/EngineTest.h"

namespace {

using engine::Vector3;
using NauroAR::Effects::EarthquakeEffect;

// Gives each test a rig tagged MainCamera at a non-zero position. The tests read that position
// back at the end, so a shake that moved the rig, or reset it to the origin, would show.
class ShakesTest : public nauro::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        rig = GameObject::Create("Camera");
        rig->tag = "MainCamera";
        rig->AddComponent<engine::Camera>();
        rig->GetTransform().SetPosition(Vector3(0.3f, 1.5f, -2.0f));
    }
    ScreenShaker* MakeShaker() {
        GameObject* hud = GameObject::Create("HUD");
        hud->SetActive(false); // woken once its fields are set
        GameObject* overlay = GameObject::Create("Overlay", &hud->GetTransform());
        overlay->AddComponent<engine::ui::RectTransform>();
        auto* screen = overlay->AddComponent<engine::ui::Image>();
        screen->SetColor(Color(1.0f, 0.2f, 0.1f, 0.8f));
        // The overlay starts inactive, so finding it active after ShowShakingScreen proves that
        // the call switched it on.
        overlay->SetActive(false);
        GameObject* picture = GameObject::Create("Picture", &hud->GetTransform());
        picture->AddComponent<engine::ui::RectTransform>();
        auto* shot = picture->AddComponent<engine::ui::RawImage>();
        shot->SetEnabled(false);
        GameObject* cam = GameObject::Create("CaptureCamera");
        auto* captureCamera = cam->AddComponent<engine::Camera>();
        auto* shaker = hud->AddComponent<ScreenShaker>();
        shaker->screen = screen;
        shaker->screenshot = shot;
        shaker->screenCamera = captureCamera;
        shaker->screenStrength = 40.0f;
        hud->SetActive(true);
        return shaker;
    }
    GameObject* rig = nullptr;
};

TEST_F(ShakesTest, AHitFlashLastsHalfASecondJumpsSideToSideAndLeavesTheRigAlone) {
    ScreenShaker* shaker = MakeShaker();
    const Vector3 rigAt = rig->GetTransform().GetPosition();
    // No frame has been stepped since MakeShaker, so the capture camera is attached to the rig and
    // switched off while the HUD is being activated, not on a later update.
    EXPECT_EQ(shaker->screenCamera->GetTransform().GetParent(), &rig->GetTransform());
    EXPECT_FALSE(shaker->screenCamera->IsEnabled());
    // A quarter of the screen in each direction, which makes the captured picture a sixteenth of
    // the screen's pixels.
    EXPECT_EQ(shaker->ScreenshotTexture()->GetWidth(), Screen::width / 4);
    EXPECT_EQ(shaker->ScreenshotTexture()->GetHeight(), Screen::height / 4);

    shaker->ShowShakingScreen();
    EXPECT_TRUE(shaker->screen->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(shaker->screenCamera->IsEnabled()); // on for the capture only
    StepFrames(4);
    EXPECT_FALSE(shaker->screenCamera->IsEnabled());
    EXPECT_TRUE(shaker->screenshot->IsEnabled());
    EXPECT_EQ(shaker->screenshot->texture.Get(), shaker->ScreenshotTexture());
    // The picture swaps sides every frame while the jump shrinks.
    auto* rect = shaker->screenshot->GetGameObject().GetComponent<engine::ui::RectTransform>();
    const float x1 = rect->GetAnchoredPosition().x;
    StepFrames(1);
    const float x2 = rect->GetAnchoredPosition().x;
    // The product is negative only if the two offsets have opposite signs. It also fails if either
    // is zero, so the picture has to be displaced in both frames.
    EXPECT_LT(x1 * x2, 0.0f);
    EXPECT_LE(std::abs(x2), std::abs(x1) + 1e-4f);
    // The tint has gone by a quarter of the shake.
    StepSeconds(0.1f);
    // Five frames at 60 a second plus 0.1 s is about 0.18 s, past the 0.125 s that makes a quarter
    // of the half second.
    EXPECT_NEAR(shaker->screen->GetColor().a, 0.0f, 1e-4f);
    EXPECT_TRUE(shaker->IsShakingScreen());
    StepSeconds(0.28f); // 0.465 s in
    EXPECT_TRUE(shaker->IsShakingScreen());
    // This carries the time from about 0.465 s to just over 0.5 s, so the two checks around it
    // bracket the flash's length.
    StepSeconds(0.05f);
    EXPECT_FALSE(shaker->IsShakingScreen());
    EXPECT_FALSE(shaker->screenshot->IsEnabled());
    EXPECT_FALSE(shaker->screen->GetGameObject().IsActiveSelf());
    EXPECT_EQ(rig->GetTransform().GetPosition(), rigAt);
}

TEST_F(ShakesTest, AHitFlashStandsAtItsStartWhilePausedAndEndsAfterResuming) {
    ScreenShaker* shaker = MakeShaker();
    shaker->ShowShakingScreen();
    StepFrames(2);
    Time::timeScale = 0.0f;
    // One second is twice the flash's length, so a flash that ended by unscaled time during the
    // pause would already be gone.
    StepSeconds(1.0f);
    EXPECT_TRUE(shaker->IsShakingScreen());
    EXPECT_NEAR(shaker->screenshot->GetColor().a, 1.0f, 1e-4f);
    Time::timeScale = 1.0f;
    // Only about three frames have run unpaused, far less than half a second, yet one more frame
    // ends the flash. It does not play out its remaining time after a pause.
    StepFrames(1);
    EXPECT_FALSE(shaker->IsShakingScreen());
}

TEST_F(ShakesTest, HidingTheFlashEndsItAtOnce) {
    ScreenShaker* shaker = MakeShaker();
    shaker->ShowShakingScreen();
    StepFrames(5);
    // Five frames are about 0.08 s, well before the flash would end by itself. No frame is stepped
    // before the checks, so the hiding has to be complete when the call returns.
    shaker->HideShakingScreen();
    EXPECT_FALSE(shaker->IsShakingScreen());
    EXPECT_FALSE(shaker->screenshot->IsEnabled());
    EXPECT_FALSE(shaker->screen->GetGameObject().IsActiveSelf());
}

// Adds a quake to the rig of the base fixture. The effect is handed only a pointer to the
// material, which is a member here so that it stays alive through the whole test and its offsets
// can be read directly.
class EarthquakeEffectTest : public ShakesTest {
protected:
    EarthquakeEffect* MakeQuake() {
        GameObject* go = GameObject::Create("Quake");
        auto* quake = go->AddComponent<EarthquakeEffect>();
        quake->material = &material;
        quake->fallingDustParticle =
            GameObject::Create("Dust", &go->GetTransform())->AddComponent<engine::ParticleSystem>();
        // The dust is silenced both on waking and now, so IsPlaying can turn true only through
        // Activate.
        quake->fallingDustParticle->playOnAwake = false;
        quake->fallingDustParticle->Stop();
        return quake;
    }
    // Steps the game and samples both offsets after each frame, returning the largest distance
    // from rest on either axis. Sampling each frame matters because the offsets swing, and a
    // single reading could catch them near zero.
    float MaxOffsetOver(float seconds) {
        float most = 0.0f;
        // The cast drops a partial frame: 3.0 s gives 180 steps, and 0.99 s would give 59.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            StepFrames(1);
            most = std::max({most, std::abs(material.GetFloat("_OffsetX")), std::abs(material.GetFloat("_OffsetY"))});
        }
        return most;
    }
    engine::Material material;
};

TEST_F(EarthquakeEffectTest, TheQuakeFadesInShakesWithinItsAmplitudeAndFadesBackToRest) {
    EarthquakeEffect* quake = MakeQuake();
    EXPECT_EQ(EarthquakeEffect::Instance.Get(), quake);
    quake->Activate();
    EXPECT_TRUE(quake->fallingDustParticle->IsPlaying());
    StepSeconds(0.5f);
    EXPECT_NEAR(quake->Fade(), 1.0f, 1e-4f);
    const float most = MaxOffsetOver(3.0f);
    // The upper bound is the amplitude plus a little float slack. The lower bound rules out a
    // quake that passes by hardly moving.
    EXPECT_LE(most, 0.025f + 1e-6f);
    EXPECT_GT(most, 0.002f);
    quake->Deactivate();
    EXPECT_FALSE(quake->fallingDustParticle->IsPlaying());
    // The fade-out takes 0.5 s, so 0.55 s leaves about three frames to spare.
    StepSeconds(0.55f);
    EXPECT_FALSE(quake->IsActive());
    // The comparison with zero is exact: the offsets have to be put back to rest, not merely faded
    // until they are small.
    EXPECT_EQ(material.GetFloat("_OffsetX"), 0.0f);
    EXPECT_EQ(material.GetFloat("_OffsetY"), 0.0f);
    EXPECT_EQ(rig->GetTransform().GetPosition(), Vector3(0.3f, 1.5f, -2.0f));
}

TEST_F(EarthquakeEffectTest, ActivatingWhileFadingOutTurnsBackWithoutAJump) {
    EarthquakeEffect* quake = MakeQuake();
    quake->Activate();
    StepSeconds(0.6f);
    quake->Deactivate();
    // Half of the 0.5 s fade-out brings the fade from 1 to about 0.5. The bounds below only make
    // sure that it is caught midway.
    StepSeconds(0.25f);
    const float fade = quake->Fade();
    EXPECT_GT(fade, 0.3f);
    EXPECT_LT(fade, 0.7f);
    quake->Activate();
    StepFrames(1);
    // One frame adds (1/60) / 0.5, about 0.033, so a fade of 0.5 becomes about 0.533. Starting
    // over from zero would give only 0.033.
    EXPECT_NEAR(quake->Fade(), fade + (1.0f / 60.0f) / 0.5f, 1e-3f);
}

// Nothing in this test creates an overlay, so both calls have to return without a target and
// without logging an error.
TEST_F(EarthquakeEffectTest, TheOverlayForwardersDoNothingWithoutAnOverlay) {
    auto* forwarder = GameObject::Create("Forwarder")->AddComponent<EarthquakeScreenFXController>();
    forwarder->StartEarthquake();
    forwarder->StopEarthquake();
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

} // namespace
