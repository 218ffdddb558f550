// The screen-effect switches: the proximity blur follows the nearest object caught by its trigger and the
// puzzles' distances come and go; the particle controller moves, detaches and destroys its systems.
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/ParticleSystem.h"
#include "game/effects/BlurActivator.h"
#include "game/effects/ParticleSystemController.h"
#include "game/effects/RenderColorMask.h"
#include "game/effects/RippleController.h"
#include "support/EngineTest.h"

namespace {

using engine::Vector3;

// Puts a camera at the origin with a reach of 1, so a box's z is its distance from the camera. The
// blur effect starts disabled, so finding it enabled later shows that the activator switched it
// on.
class BlurActivatorTest : public nauro::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* cam = GameObject::Create("ARCamera");
        blur = cam->AddComponent<engine::BlurEffect>();
        blur->SetEnabled(false);
        activator = cam->AddComponent<BlurActivator>();
        activator->SetDistanceValues(1.0f);
        StepFrames(2); // the trigger switches on after a frame
    }
    // The position is set before the collider is added, so the box does not first appear at the
    // camera and get caught there.
    GameObject* Box(const char* name, const Vector3& at) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform().SetPosition(at);
        go->AddComponent<engine::BoxCollider>()->size = Vector3(0.1f);
        return go;
    }
    engine::BlurEffect* blur = nullptr;
    BlurActivator* activator = nullptr;
};

TEST_F(BlurActivatorTest, TheBlurGrowsAsTheCameraNearsTheCaughtObjectAndStopsWhenItLeaves) {
    // At 0.8 the box lies inside the trigger's radius of 1 but far enough out to give only a weak
    // blur.
    GameObject* far = Box("Far", Vector3(0.0f, 0.0f, 0.8f));
    StepFrames(4);
    ASSERT_TRUE(blur->IsEnabled());
    ASSERT_EQ(activator->CollidedTransform(), &far->GetTransform());
    EXPECT_FLOAT_EQ(activator->distanceToActivate, 1.0f) << "never below the minimum";
    const int weak = blur->iterations;
    GameObject* near = Box("Near", Vector3(0.0f, 0.0f, 0.2f));
    StepFrames(4);
    EXPECT_EQ(activator->CollidedTransform(), &near->GetTransform()) << "the closer one is tracked";
    EXPECT_GT(blur->iterations, weak);
    // The distance is taken to the object's position, not to its surface: the box's near face at
    // 0.15 would give ceil(8.5) = 9.
    EXPECT_EQ(blur->iterations, 8) << "ceil((1 - 0.2 / 1) * 10)";
    EXPECT_EQ(blur->downsample, 4);

    // The tracked object disappears without moving out of the trigger, so the activator has to let
    // go of it and find Far again by itself.
    engine::DestroyImmediate(near);
    near = nullptr;
    StepFrames(4);
    EXPECT_EQ(activator->CollidedTransform(), &far->GetTransform()) << "caught again in a later step";
    // At 5 the box is well outside the radius of 1, and with nothing else caught the blur must
    // switch off.
    far->GetTransform().SetPosition(Vector3(0.0f, 0.0f, 5.0f));
    StepFrames(4);
    EXPECT_FALSE(blur->IsEnabled());
    EXPECT_EQ(activator->CollidedTransform(), nullptr);
}

TEST_F(BlurActivatorTest, APuzzlesDistanceIsRestoredWithTheTrigger) {
    // The set-up has already changed the distances to 1, so getting 0.5 back shows that the reset
    // goes to the creation values and not to the last ones set. The second round shows that they
    // survive repeated changes.
    activator->ResetToInitialValues();
    EXPECT_FLOAT_EQ(activator->distanceToActivate, 0.5f);
    activator->SetDistanceValues(2.0f);
    EXPECT_FLOAT_EQ(activator->triggerRadius, 2.0f);
    activator->ResetToInitialValues();
    EXPECT_FLOAT_EQ(activator->triggerRadius, 0.5f);
    EXPECT_FLOAT_EQ(activator->GetComponent<engine::SphereCollider>()->radius, 0.5f);
}

// Builds a controller on Card with one particle system on a child, offset 0.5 upwards. The system
// is silent at first, so any playing seen in a test was started by the controller.
class ParticleControllerTest : public nauro::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* owner = GameObject::Create("Card");
        owner->GetTransform().SetPosition(Vector3(1.0f, 2.0f, 3.0f));
        controller = owner->AddComponent<ParticleSystemController>();
        GameObject* burst = GameObject::Create("Burst", &owner->GetTransform());
        burst->GetTransform().SetLocalPosition(Vector3(0.0f, 0.5f, 0.0f));
        target = burst->AddComponent<engine::ParticleSystem>();
        target->playOnAwake = false;
        // The system was added to an active object before playOnAwake could be cleared, so it is
        // stopped explicitly as well.
        target->Stop();
        controller->_pSystems = {target};
        controller->_destroyDelay = 2;
    }
    ParticleSystemController* controller = nullptr;
    engine::ParticleSystem* target = nullptr;
};

TEST_F(ParticleControllerTest, TheTargetIsPlayedWhereTheControllerStandsAndCanLeaveIt) {
    controller->DetatchTarget();
    EXPECT_EQ(target->GetTransform().GetParent(), nullptr);
    // Leaving the parent keeps the world position: Card's height of 2 plus the local 0.5 gives
    // 2.5.
    EXPECT_EQ(target->GetTransform().GetPosition(), Vector3(1.0f, 2.5f, 3.0f)) << "it stays where it was";
    controller->GetTransform().SetPosition(Vector3(4.0f, 0.0f, 0.0f));
    // The target no longer follows the controller, so this call has to move it. It lands exactly
    // on the controller, without the old 0.5 offset.
    controller->ResetPosAndPlayTargetPS();
    EXPECT_EQ(target->GetTransform().GetPosition(), Vector3(4.0f, 0.0f, 0.0f));
    EXPECT_TRUE(target->IsPlaying());
    controller->StopEmission();
    EXPECT_FALSE(target->IsEmitting());
    controller->StartEmission();
    EXPECT_TRUE(target->IsEmitting());
}

TEST_F(ParticleControllerTest, ADestroyedTargetGoesAfterTheDelayAndABadIndexIsReported) {
    // A Ref turns false once its object is destroyed, which lets the test watch the object's end
    // without touching a dead pointer.
    Ref<GameObject> burst = &target->GetGameObject();
    controller->DestroyTarget();
    // The target leaves its parent at once; only the destruction waits. The two steps below stand
    // at 1.5 s and 2.5 s, on either side of the delay of 2 s.
    EXPECT_EQ(target->GetTransform().GetParent(), nullptr);
    StepSeconds(1.5f);
    EXPECT_TRUE(burst);
    StepSeconds(1.0f);
    EXPECT_FALSE(burst) << "gone after 2 s of game time";
    EXPECT_TRUE(controller) << "the controller itself stays";

    // The list has one entry, so index 3 is past its end. The call must log an error instead of
    // reading there.
    controller->_targetIndex = 3;
    controller->PlayTargetPS();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "target index 3"));
}

} // namespace

namespace {

class RenderColorMaskTest : public nauro::test::EngineTest {};

TEST_F(RenderColorMaskTest, TheMaskFollowsTheCameraSizeFeedsTheBloomAndRendersBothLayerPasses) {
    engine::GameObject* go = engine::GameObject::Create("Camera");
    go->AddComponent<engine::Camera>();
    auto* bloom = go->AddComponent<engine::BloomEffect>();
    auto* maskCam = engine::GameObject::Create("MaskCamera")->AddComponent<engine::Camera>();
    auto* mask = go->AddComponent<RenderColorMask>();
    mask->maskCamera = maskCam;
    // A bit mask and not a layer number: 1 << 9 selects layer 9 alone.
    mask->layerMask = 1 << 9;
    mask->invertMask = true;
    // Set before the first frame, so the mask texture is built at this size from the start.
    Screen::SetResolution(320, 480);
    StepFrames(1);
    ASSERT_NE(mask->MaskTexture(), nullptr);
    EXPECT_EQ(mask->MaskTexture()->GetWidth(), 320);
    EXPECT_EQ(bloom->maskTexture, mask->MaskTexture());
    EXPECT_FALSE(maskCam->IsEnabled()) << "rendered by hand only";
    EXPECT_EQ(maskCam->targetTexture.Get(), mask->MaskTexture());

    StepFrames(1); // the camera's render in the frame's render pass
    ASSERT_EQ(maskCam->ReplacementPasses().size(), 4u) << "two shaders, each over the rest and then the mask layers";
    // The two masks complement each other, so between them the passes cover each layer exactly
    // once per shader.
    EXPECT_EQ(maskCam->ReplacementPasses()[0].cullingMask, engine::LayerMask::Everything & ~(1 << 9));
    EXPECT_EQ(maskCam->ReplacementPasses()[1].cullingMask, 1 << 9);
    EXPECT_EQ(maskCam->ReplacementPasses()[0].tag, "RenderType");
    // The scene holds nothing to draw, so the pixel shows the clear colour.
    EXPECT_EQ(mask->MaskTexture()->GetPixel(5, 5), engine::Colors::black) << "inverted: cleared to black";

    engine::RenderTexture* first = mask->MaskTexture();
    StepFrames(1);
    EXPECT_EQ(mask->MaskTexture(), first) << "rebuilt only when the size changes";
    // Swapping the sides keeps the pixel count the same, so the rebuild has to compare the
    // dimensions themselves. The bloom must then be handed the new texture, or it would go on
    // using the old one.
    Screen::SetResolution(480, 320);
    StepFrames(1);
    EXPECT_EQ(mask->MaskTexture()->GetWidth(), 480);
    EXPECT_EQ(bloom->maskTexture, mask->MaskTexture());
}

TEST_F(RenderColorMaskTest, RipplesRunAtOneSpeedAndTheMaterialFadesInOverHalfASecond) {
    engine::Material ripple;
    // A value other than 0, so that the check after activation can tell a reset from an untouched
    // material.
    ripple.SetFloat("_Fade", 0.7f);
    engine::GameObject* go = engine::GameObject::Create("Ripples");
    go->SetActive(false);
    auto* animator = go->AddComponent<engine::Animator>();
    auto* controller = go->AddComponent<RippleController>();
    controller->_animatorSpeed = 0.4f;
    controller->_rippleAnimators = {animator};
    controller->_sharedRippleMaterial = &ripple;
    go->SetActive(true);
    EXPECT_FLOAT_EQ(ripple.GetFloat("_Fade"), 0.0f) << "enabling starts the fade from nothing";
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(animator->speed, 0.4f);
    EXPECT_FLOAT_EQ(ripple.GetFloat("_Fade"), 0.0f) << "no fade until asked";
    controller->_fadeRipple = true;
    StepSeconds(0.25f);
    // A quarter of a second out of the half-second fade gives 0.5. One frame at 60 Hz is worth
    // about 0.033, so the tolerance allows for being a frame off.
    EXPECT_NEAR(ripple.GetFloat("_Fade"), 0.5f, 0.04f);
    // The time since the fade began is now 0.75 s, which would be 1.5 unclamped, so the value must
    // stop at 1.
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(ripple.GetFloat("_Fade"), 1.0f);
}

} // namespace
