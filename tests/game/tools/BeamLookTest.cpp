// The beam weapon's look: its noisy lines and their retraction, the crosshair that follows the enemy being hit,
// the heat effects and the full-screen heat overlay.
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/math/VectorMath.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyManager.h"
#include "game/player/LineRendererNoise.h"
#include "game/player/OverheatCanvas.h"
#include "game/player/QuorilGunOverheatVfx.h"
#include "game/player/QuorilgunCrosshair.h"
#include "game/saves/PlayerData.h"
#include "game/tools/ToolsTest.h"

namespace {

using namespace nauro::test;
using engine::AnimationCurve;
using engine::Vector2;
using engine::Vector3;
using NauroAR::Weapons::LineRendererNoise;

// Adds to the tools fixture a hand-made noisy line, a ghost to aim at and a finger that stays
// down, so that lines, crosshair and heat effects can be checked on their own or with the real
// weapon.
class BeamLook : public ToolsTest {
protected:
    // A line of `points` points with its noise component; noise only in the middle of the line.
    LineRendererNoise* MakeLine(int points, float amplitude = 2.0f) {
        engine::GameObject* go = engine::GameObject::Create("Line");
        // Stays inactive while the components are filled in, so that the noise component starts
        // with its point count and curves in place.
        go->SetActive(false);
        auto* line = go->AddComponent<engine::LineRenderer>();
        line->useWorldSpace = false;
        // The noise component takes this count as its initial one and returns to it on a reset; a
        // count of 0 tests the fallback.
        line->SetPositionCount(points);
        auto* noise = go->AddComponent<LineRendererNoise>();
        noise->timeSpeed = 3.0f;
        noise->timeScale = 4.0f;
        // Zero at both ends and one in the middle: the first and last points stay exact while the
        // noise peaks halfway.
        noise->beamAccuracy = AnimationCurve{{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}};
        // The same amplitude at every distance from 0 to 100, so the expected value does not
        // depend on the beam's length.
        noise->amplitudeWithDistance = AnimationCurve::Constant(0.0f, 100.0f, amplitude);
        // Grows from 1 at distance 0 to 3 at distance 10, which is 0.2 per unit.
        noise->lineWidthMultiplierWithDistance = AnimationCurve::Linear(0.0f, 1.0f, 10.0f, 3.0f);
        go->SetActive(true);
        return noise;
    }
    Enemy* SpawnGhost(const Vector3& at) {
        manager = engine::GameObject::Create("EnemyManager")->AddComponent<EnemyManager>();
        return manager->SpawnEnemy("GhostWisp", nullptr, at, engine::QuaternionIdentity);
    }
    // A finger put down at the screen centre and kept there, `frames` frames on.
    void PressAndKeep(int frames) {
        // Held far longer than any test runs, so the finger stays down until LetGo.
        engine::Input::Scripted().Tap(engine::Vector2(540, 960), 100000);
        // Lets the scripted finger register before the press is announced.
        StepFrames(1);
        // Raised by hand, so the weapon hears a press at the same spot where the finger rests.
        InputManager::EventPress.Raise(PressData(0, engine::Vector2(540, 960)));
        StepFrames(frames);
    }
    // Clears the scripted finger; the weapon notices on the frames stepped afterwards.
    static void LetGo() { engine::Input::Scripted().Clear(); }
    EnemyManager* manager = nullptr;
};

TEST_F(BeamLook, ALineBendsFromItsOriginToItsEndWithNoiseOnlyWhereTheCurveAllowsIt) {
    LineRendererNoise* noise = MakeLine(32);
    engine::GameObject* end = engine::GameObject::Create("End");
    end->GetTransform().SetPosition(Vector3(0.0f, 0.0f, 10.0f));
    noise->SetBeamEnd(&end->GetTransform());
    StepFrames(2);
    engine::LineRenderer& line = *noise->LineRenderer();
    ASSERT_EQ(line.GetPositionCount(), 32);
    // The control point lies at three quarters of the beam: 0.75 * 10 = 7.5.
    EXPECT_FLOAT_EQ(noise->bezierControlPoint.z, 7.5f);
    EXPECT_EQ(line.GetPosition(0), Vector3(0.0f));
    EXPECT_NEAR(glm::length(line.GetPosition(31) - Vector3(0.0f, 0.0f, 10.0f)), 0.0f, 1e-4f);
    // The expected 2.5 is the width curve's value at 7.5, the control point's distance; at the
    // end's distance of 10 it would be 3.
    EXPECT_FLOAT_EQ(line.widthMultiplier, 1.0f + 2.0f * 0.75f);
    EXPECT_FLOAT_EQ(noise->Amplitude(), 2.0f);
    // The middle point is the curve's point plus noise sideways, never along the line.
    const Vector3 middle = line.GetPosition(15);
    // 32 points have 31 gaps between them, so point 15 sits at 15/31, just short of the middle and
    // close to the noise's peak.
    const Vector3 plain = noise->GetCurvePoint(Vector3(0.0f, 0.0f, 10.0f), 15.0f / 31.0f, 0.0f);
    EXPECT_NEAR(middle.z, plain.z, 1e-4f);
    // The noise moves in real time, also while the game is paused.
    const Vector3 before = line.GetPosition(15);
    // Game time stands still for five frames, so a change in the point can only come from real
    // time.
    engine::Time::timeScale = 0.0f;
    StepFrames(5);
    engine::Time::timeScale = 1.0f;
    EXPECT_NE(line.GetPosition(15), before);

    // Without an end the beam is straight ahead, beamLength long.
    noise->SetBeamEnd(nullptr);
    noise->SetBeamLength(4.0f);
    noise->SetAmplitude(0.0f);
    // The amplitude is read from this curve, as the 2 above shows, so the curve has to go to zero
    // too or the noise would return with the next frame.
    noise->amplitudeWithDistance = AnimationCurve::Constant(0.0f, 100.0f, 0.0f);
    StepFrames(1);
    // Again three quarters of the length, now 0.75 * 4 = 3.
    EXPECT_FLOAT_EQ(noise->bezierControlPoint.z, 3.0f);
    EXPECT_NEAR(line.GetPosition(31).z, 4.0f, 1e-4f);
    EXPECT_NEAR(line.GetPosition(16).x, 0.0f, 1e-6f);
}

TEST_F(BeamLook, ALineThatHadNoPointsIsResetToThirtyTwoWithAnError) {
    LineRendererNoise* noise = MakeLine(0);
    // With an initial count of 0 the reset falls back to 32 and logs the error.
    noise->ResetPositionsSize();
    EXPECT_TRUE(log.Contains(
        "LineRendererNoise _initPositionsCount == 0! Forcing to 32, or else we won't be able to see the beam!"));
    EXPECT_EQ(noise->LineRenderer()->GetPositionCount(), 32);
    // Changes the line but not the remembered initial count, so the next reset goes back to 32 and
    // not to 5.
    noise->SetPositionsSize(5);
    noise->ResetPositionsSize();
    EXPECT_EQ(noise->LineRenderer()->GetPositionCount(), 32);
}

TEST_F(BeamLook, TheWeaponsLinesRunToItsAimEndAndCollapseOntoItWhenTheBeamGoesIn) {
    BuildRig();
    ASSERT_EQ(gun->lineRendererNoises.size(), 2u);
    LineRendererNoise* noise = gun->lineRendererNoises[0].Get();
    ASSERT_NE(noise, nullptr);
    EquipGun();
    // Equipping ties the line to the weapon's aim end and sets its length to the distance from the
    // beam to that end.
    EXPECT_EQ(noise->lineEnd.Get(), &gun->aimEnd->GetTransform());
    EXPECT_NEAR(noise->beamLength,
                engine::Distance(gun->beam->GetTransform().GetPosition(), gun->aimEnd->GetTransform().GetPosition()),
                1e-4f);
    // 45 frames are 0.75 s at 60 a second, past the charge of about half a second, so the beam is
    // out.
    PressAndKeep(45);
    ASSERT_TRUE(gun->IsShooting());
    engine::LineRenderer& line = *noise->LineRenderer();
    const int n = line.GetPositionCount();
    // The line's points are in its own space and the aim end is in world space, so it is converted
    // before comparing.
    const Vector3 endLocal = noise->GetTransform().InverseTransformPoint(gun->aimEnd->GetTransform().GetPosition());
    EXPECT_NEAR(glm::length(line.GetPosition(n - 1) - endLocal), 0.0f, 0.05f);
    EXPECT_TRUE(noise->UpdateValues());

    // Let go: three points per frame fall onto the end point, the lines stop drawing themselves meanwhile.
    LetGo();
    StepFrames(2);
    // While this is false the noise component leaves the points alone; otherwise it would draw the
    // full line again over the collapsing one.
    ASSERT_FALSE(noise->UpdateValues());
    const Vector3 last = line.GetPosition(n - 1);
    EXPECT_EQ(line.GetPosition(0), last);
    EXPECT_EQ(line.GetPosition(2), last);
    // The collapse runs from the origin towards the end, so the last but one point has not been
    // reached yet.
    EXPECT_NE(line.GetPosition(n - 2), last);
    // At three points a frame, a line of 32 points needs 11 frames; 32 / 3 + 2 gives 12, so the
    // rounding down is covered.
    StepFrames(n / 3 + 2);
    // Once collapsed, the beam object is switched off and the line gets its updating and full
    // point count back, ready for the next shot.
    EXPECT_FALSE(gun->beam->IsActiveSelf());
    EXPECT_TRUE(noise->UpdateValues());
    EXPECT_EQ(line.GetPositionCount(), noise->InitPositionsCount());
}

TEST_F(BeamLook, TheCrosshairGlidesToTheEnemyBeingHitAndTintsWhileAnyDamageableIsAimedAt) {
    BuildRig();
    engine::GameObject* canvas = engine::GameObject::Create("HUD");
    auto* space = canvas->AddComponent<engine::ui::RectTransform>();
    engine::GameObject* go = engine::GameObject::Create("Crosshair", &canvas->GetTransform());
    // Inactive until the images, scale and speed are set, since the crosshair needs them when it
    // starts.
    go->SetActive(false);
    go->AddComponent<engine::ui::RectTransform>();
    auto* crosshair = go->AddComponent<QuorilgunCrosshair>();
    crosshair->crosshairImage = go->AddComponent<engine::ui::Image>();
    engine::GameObject* centre = engine::GameObject::Create("Centre", &go->GetTransform());
    crosshair->crosshairCenterImage = centre->AddComponent<engine::ui::Image>();
    crosshair->aimedCrosshairScale = 1.5f;
    crosshair->crosshairFollowSpeed = 30.0f;
    go->SetActive(true);
    StepFrames(1);
    // The canvas size is used below to turn a viewport position into a canvas position.
    const Vector2 size(space->GetRect().width, space->GetRect().height);

    // A ghost a little right of the centre, still under it.
    Enemy* enemy = SpawnGhost(Vector3(0.15f, 0.3f, 3.0f));
    ASSERT_NE(enemy, nullptr);
    EquipGun();
    StepFrames(2);
    // Aiming alone tints the centre; nothing has been fired yet.
    EXPECT_EQ(crosshair->crosshairCenterImage->GetColor(), engine::Colors::red);
    PressAndKeep(60);
    ASSERT_TRUE(gun->IsShooting());
    ASSERT_EQ(gun->CurrentAimedEnemy(), enemy);
    // The crosshair aims for the damage effect's position when the enemy has one, otherwise for
    // the enemy's own.
    const engine::GameObject* vfx = enemy->damageVFX.Get();
    const Vector3 v =
        camera->WorldToViewportPoint(vfx ? vfx->GetTransform().GetPosition() : enemy->GetTransform().GetPosition());
    // Viewport positions run from 0 to 1 and canvas positions from the centre. On a canvas 1000
    // wide, 0.5 becomes 0 and 0.6 becomes 600 - 500 = 100.
    const Vector2 expected(v.x * size.x - size.x * 0.5f, v.y * size.y - size.y * 0.5f);
    const Vector2 at = go->GetComponent<engine::ui::RectTransform>()->GetAnchoredPosition();
    EXPECT_NEAR(at.x, expected.x, 2.0f);
    EXPECT_NEAR(at.y, expected.y, 2.0f);
    // Sixty frames bring the scale close to the aimed 1.5 but need not reach it exactly.
    EXPECT_GT(go->GetTransform().GetLocalScale().x, 1.3f);

    // The beam goes in: back to the centre.
    LetGo();
    StepSeconds(1.0f);
    const Vector2 back = go->GetComponent<engine::ui::RectTransform>()->GetAnchoredPosition();
    EXPECT_NEAR(back.x, 0.0f, 0.5f);
    EXPECT_NEAR(back.y, 0.0f, 0.5f);
    // Aim away: white again and back to its own scale.
    camera->GetTransform().SetEulerAngles(Vector3(0.0f, 90.0f, 0.0f));
    StepSeconds(3.0f);
    EXPECT_EQ(crosshair->crosshairCenterImage->GetColor(), engine::Colors::white);
    EXPECT_NEAR(go->GetTransform().GetLocalScale().x, 1.0f, 0.01f);
    // A point behind the camera never lands away from the centre.
    EXPECT_EQ(crosshair->WorldToCanvasPos(Vector3(-3.0f, 1.4f, 0.5f)), Vector2(0.0f));

    crosshair->Hide();
    EXPECT_FALSE(crosshair->IsCrosshairVisible());
    crosshair->Show();
    EXPECT_TRUE(crosshair->crosshairImage->IsEnabled());
}

TEST_F(BeamLook, TheHeatEffectsFollowTheWeaponsHeat) {
    BuildRig();
    engine::GameObject* go = engine::GameObject::Create("HeatFX");
    go->SetActive(false);
    auto* fx = go->AddComponent<NauroAR::Weapons::QuorilGunOverheatVfx>();
    fx->quorilGun = gun;
    // Copies the weapon's heat into intensity each frame, and intensity then feeds the curves.
    fx->useGunIntensity = true;
    fx->glow = engine::GameObject::Create("Glow", &go->GetTransform())->AddComponent<engine::ParticleSystem>();
    fx->barrelSmoke = engine::GameObject::Create("Smoke", &go->GetTransform())->AddComponent<engine::ParticleSystem>();
    // Blue without heat and red at full heat, so the red part equals the level and the blue part
    // is 1 minus it.
    fx->glowNoEffectColor = engine::Color(0, 0, 1, 1);
    fx->glowFullEffectColor = engine::Color(1, 0, 0, 1);
    fx->glowColorCurve = AnimationCurve::Linear(0, 0, 1, 1);
    fx->glowEmissionRateCurve = AnimationCurve::Linear(0, 0, 1, 1);
    fx->barrelSmokeSizeCurve = AnimationCurve::Linear(0, 0, 1, 1);
    // Constant, so the smoke's rate must stay the same whatever the heat, while its size follows
    // the heat.
    fx->barrelSmokeEmissionRateCurve = AnimationCurve::Constant(0, 1, 0.5f);
    go->SetActive(true);
    EquipGun();
    PressAndKeep(150); // about 2 s of fire after the charge
    const float heat = gun->Heat();
    ASSERT_GT(heat, 0.2f);
    StepFrames(1);
    const float level = fx->intensity;
    EXPECT_NEAR(level, gun->Heat(), 0.01f); // read before or after the weapon's own step
    // At a level of 0.4, for example, red is 0.4, blue 0.6, the glow's rate 4 and the smoke's size
    // 0.24.
    EXPECT_NEAR(fx->glow->startColor.r, level, 1e-4f);
    EXPECT_NEAR(fx->glow->startColor.b, 1.0f - level, 1e-4f);
    EXPECT_NEAR(fx->glow->rateOverTime, level * 10.0f, 1e-3f);
    EXPECT_NEAR(fx->barrelSmoke->startSizeMultiplier, level * 0.6f, 1e-4f);
    EXPECT_NEAR(fx->barrelSmoke->rateOverTime, 8.0f, 1e-4f);
    // Driven by content or animation instead.
    fx->useGunIntensity = false;
    fx->intensity = 1.0f;
    StepFrames(1);
    EXPECT_EQ(fx->glow->startColor, engine::Color(1, 0, 0, 1));
}

TEST_F(BeamLook, TheHeatWarningBlinksWithinItsBoundsAndHidesDuringAnOverheat) {
    // The instance is static and could be left from an earlier test, so it is cleared to check the
    // calls without an overlay.
    OverheatCanvas::instance = nullptr;
    OverheatCanvas::DistortScreen(); // no overlay yet: nothing happens
    OverheatCanvas::DisableEffect();
    // Stored before the rig is built, so the weapon starts with the short time and overheats soon.
    PlayerData::QuorilGun_TimeToOverheat(1.5f);
    BuildRig();
    engine::GameObject* go = engine::GameObject::Create("OverheatCanvas");
    go->SetActive(false);
    auto* overlay = go->AddComponent<OverheatCanvas>();
    overlay->_overheatAnimator = go->AddComponent<engine::Animator>();
    overlay->_overheatAnimator->controller = Resources::Load<engine::AnimatorController>("Animators/OverheatCanvas");
    overlay->_heatingUpWarningGroup = go->AddComponent<engine::ui::CanvasGroup>();
    overlay->_heatingWarningCurve = AnimationCurve::Linear(0, 0, 1, 5); // far above 1 near full heat
    // The noise moves by up to 8 a second at full heat, which is 8 / 60 or about 0.13 in one
    // frame.
    overlay->_noiseFrequency = AnimationCurve::Linear(0, 1, 1, 8);
    engine::Material warp;
    overlay->_warpMaterial = &warp;
    overlay->_warpIntensity = 0.3f;
    go->SetActive(true);
    EXPECT_EQ(OverheatCanvas::instance.Get(), overlay);
    int overheats = 0;
    engine::Subscriptions subs;
    subs.Add(QuorilGun::EventWeaponOverheated, [&] { ++overheats; });
    EquipGun();
    PressAndKeep(0);
    float highest = 0.0f, lowestNoise = 1.0f;
    // Samples frame by frame, since the blinking could be missed between longer steps. Once game
    // time is past 30 s the loop gives up, and the assertion after it fails instead of the test
    // hanging.
    while (!gun->IsOverheated() && StepUntil([] { return true; }, 0.1f)) {
        StepFrames(1);
        highest = std::max(highest, overlay->_heatingUpWarningGroup->GetAlpha());
        lowestNoise = std::min(lowestNoise, overlay->fluctuatingNoise);
        if (engine::Time::time > 30.0f) break;
    }
    ASSERT_TRUE(gun->IsOverheated());
    // The curve passes 1 from a fifth of full heat upwards, yet the alpha must stop at 1.
    EXPECT_LE(highest, 1.0f);
    EXPECT_GT(highest, 0.9f);
    // The noise turns round at 0.4 but may overshoot by a frame's step: 0.4 - 0.133 is about
    // 0.267.
    EXPECT_GT(lowestNoise, 0.4f - 8.0f / 60.0f - 1e-3f); // at most one step below the turning point
    EXPECT_EQ(overheats, 1);
    StepFrames(1);
    // Once overheated, the warning gives way to the screen warp, whose intensity is written to the
    // material.
    EXPECT_EQ(overlay->_heatingUpWarningGroup->GetAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(warp.GetFloat("_warp"), 0.3f);
    EXPECT_FLOAT_EQ(overlay->WarpSpeed(), 0.71f);
}

} // namespace
