// The animator-driven beam controller: its input handlers, the states reached through the animator, the beam
// reaching out and shrinking back, the nearest surface stopping it, the heat and its sound.
#include "game/player/QuorilGunController.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioMixer.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/input/InputManager.h"
#include "game/player/utilities/SmoothFollow.h"
#include "support/EngineTest.h"

namespace {

using namespace nauro::test;
using engine::Vector3;
using NauroAR::Weapons::QuorilgunAudioHeat;
using NauroAR::Weapons::QuorilGunController;

// Builds the beam controller from its game template and plays it with raised input events and
// stepped frames. A press sets the animator's triggerPressed, and frames later the animator's
// state drives the beam, the heat and the sound, which the tests read back. The waits rest on two
// rates: heat rises 40 a second, as set in the fixture, and falls 20 a second, with 100 as full.
// Changing either rate, or the template, moves the expected numbers in the tests.
class QuorilGunControllerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UseGameContent();
        engine::GameObject* cam = engine::GameObject::Create("AR Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<engine::Camera>();
        const auto* tpl = engine::Resources::Load<engine::Template>("Templates/Tools/QuorilGunController");
        ASSERT_NE(tpl, nullptr);
        gun = engine::Instantiate(*tpl)->GetComponent<QuorilGunController>();
        // A fatal failure in SetUp also keeps the test body from running, so the tests use gun
        // without checking it for null.
        ASSERT_NE(gun, nullptr);
        gun->heatIncrement = 40.0f;
        animator = gun->GetComponent<engine::Animator>();
        StepFrames(1);
    }

    static void Press() { InputManager::EventPress.Raise(PressData(0, engine::Vector2(540, 960))); }
    static void Release() {
        InputManager::EventRelease.Raise(ReleaseData(0, engine::Vector2(540, 960), engine::Vector2(540, 960), false));
    }
    bool BeamOn() const { return gun->beamFX->GetGameObject().IsActiveSelf(); }
    bool InState(const char* name) const { return animator->GetCurrentAnimatorStateInfo(0).IsName(name); }
    // A box across the view at `z`, on `layer`, with `tag`.
    engine::GameObject* Wall(float z, const char* layer, const char* tag) {
        engine::GameObject* go = engine::GameObject::Create(tag);
        go->tag = tag;
        go->layer = LayerMask::NameToLayer(layer);
        go->GetTransform().SetPosition(Vector3(0, 0, z));
        go->AddComponent<engine::BoxCollider>()->size = Vector3(2, 2, 0.2f);
        return go;
    }
    float Pitch() const {
        // Starts below the pitches the tests accept, so if GetFloat leaves it untouched the
        // lower-bound checks fail.
        float pitch = -1.0f;
        gun->audioHeat->heatMixerGroup->audioMixer->GetFloat(QuorilgunAudioHeat::kPitchParameter, pitch);
        return pitch;
    }

    QuorilGunController* gun = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(QuorilGunControllerTest, InputHandlersAreAddedOnceAndGoWithTheController) {
    EXPECT_EQ(log.Count(engine::LogType::Error), 0) << "the controller's content loads cleanly";
    EXPECT_EQ(gun->layerMask, LayerMask::GetMask({"ghost", "planesDetected", "projectile"}));
    // If enabling added the handlers again, these rounds would leave several in place and the
    // single press that follows would log more than once.
    for (int i = 0; i < 3; ++i) {
        gun->GetGameObject().SetActive(false);
        gun->GetGameObject().SetActive(true);
    }
    gun->GetGameObject().SetActive(false);
    Press(); // kept while inactive: the press still reaches the animator
    EXPECT_EQ(log.Count(engine::LogType::Log), 1);
    EXPECT_TRUE(gun->shooting);
    gun->GetGameObject().SetActive(true);
    // Destruction, unlike deactivation, must take the handlers off: the two events raised next
    // reach nothing and the log count stays at 1.
    engine::DestroyImmediate(&gun->GetGameObject());
    Press();
    Release();
    EXPECT_EQ(log.Count(engine::LogType::Log), 1);
}

TEST_F(QuorilGunControllerTest, APressShootsThroughTheAnimatorAndAReleaseShrinksTheBeamAway) {
    EXPECT_FALSE(BeamOn());
    Press();
    EXPECT_TRUE(animator->GetBool("triggerPressed"));
    EXPECT_FALSE(BeamOn()); // only the Shooting state reaches out
    // The press only set a parameter; the animator needs frames to change state before the beam
    // can come on.
    StepFrames(2);
    ASSERT_TRUE(InState("Shooting"));
    EXPECT_TRUE(BeamOn());
    StepSeconds(1.0f);
    // One second at 40 per second gives 40. The tolerance of 1.5 covers a frame or two around the
    // state change, each worth about 0.67.
    EXPECT_NEAR(gun->Heat(), 40.0f, 1.5f);
    // Nothing in front: the beam reaches its full length along the weapon's forward axis.
    EXPECT_NEAR(gun->beamEnd->GetPosition().z, 10.25f, 0.05f);
    EXPECT_NEAR(gun->heatBar->GetMaterial()->GetFloat("_Amount"), gun->Heat() / 100.0f, 1e-5f);
    EXPECT_GT(Pitch(), 0.35f);

    Release();
    StepFrames(2);
    ASSERT_TRUE(InState("ReadyToShoot"));
    // Read after the state change, so only cooling lies between this value and the next reading:
    // half a second at 20 per second takes off 10.
    const float heat = gun->Heat();
    StepSeconds(0.5f);
    EXPECT_NEAR(gun->Heat(), heat - 10.0f, 0.5f);
    // It switches off once its end is within 0.1 of its start, and not before.
    float gap = 0.0f;
    // The gap is measured before each step. If the beam is still on after it, that gap must have
    // been 0.1 or more; on the last pass gap keeps the value at which the beam went off. The cap
    // of 120 frames, 2 seconds, ends the loop if it stays on.
    for (int i = 0; i < 120 && BeamOn(); ++i) {
        gap = glm::length(gun->beamEnd->GetPosition() - gun->beamStart->GetPosition());
        StepFrames(1);
        if (BeamOn()) {
            EXPECT_GE(gap, 0.1f);
        }
    }
    EXPECT_LT(gap, 0.1f);
    EXPECT_FALSE(BeamOn());
    EXPECT_FALSE(gun->beamStart->GetGameObject().IsActiveSelf());
}

TEST_F(QuorilGunControllerTest, TheNearestSurfaceEndsTheBeamSoAWallShieldsATaggedTarget) {
    struct Row {
        const char* what;
        bool wall;
        float endZ;
        bool scorch;
    };
    for (const Row row : {Row{"tagged target alone", false, 3.9f, false}, Row{"wall in front", true, 1.9f, true}}) {
        // The box is 0.2 deep, so its near face lies 0.1 before its centre: 4.0 gives the 3.9 of
        // the first row, and the wall at 2.0 gives 1.9.
        engine::GameObject* target = Wall(4.0f, "ghost", "WeakPoint");
        engine::GameObject* wall = row.wall ? Wall(2.0f, "planesDetected", "Untagged") : nullptr;
        Press();
        StepSeconds(0.5f);
        EXPECT_NEAR(gun->beamEnd->GetPosition().z, row.endZ, 1e-3f) << row.what;
        EXPECT_EQ(gun->heatMarks->emissionEnabled, row.scorch) << row.what;
        if (row.scorch) {
            // The marks sit 0.001 off the wall's face, on the gun's side.
            EXPECT_NEAR(gun->heatMarks->GetTransform().GetPosition().z, 1.9f - 0.001f, 1e-4f);
        }
        // Readies the shared gun for the next row: half a second of firing adds about 20 heat,
        // which one second of cooling removes.
        Release();
        StepSeconds(1.0f);
        engine::DestroyImmediate(target);
        if (wall) engine::DestroyImmediate(wall);
        StepFrames(1);
    }
}

TEST_F(QuorilGunControllerTest, OverheatStopsShootingWhileTheFingerStaysDownAndTheSoundKeepsItsLastPitch) {
    Press();
    StepSeconds(2.6f); // 40 per second: full after 2.5 s
    ASSERT_TRUE(InState("Overheat"));
    // The controller clears the parameter itself, so once cool it goes to ReadyToShoot and not
    // back to Shooting, although no release was raised.
    EXPECT_FALSE(animator->GetBool("triggerPressed"));
    EXPECT_FALSE(gun->shootEnabled);
    EXPECT_TRUE(gun->audioHeat->overheatReached);
    EXPECT_NEAR(Pitch(), 1.0f, 0.03f);
    StepSeconds(5.2f); // back to 0 at 20 per second
    ASSERT_TRUE(InState("ReadyToShoot"));
    EXPECT_TRUE(gun->shootEnabled);
    EXPECT_FLOAT_EQ(gun->Heat(), 0.0f);
    EXPECT_FALSE(gun->audioHeat->wasShooting);
    EXPECT_FALSE(gun->audioHeat->overheatReached);
    // The heat is exactly 0 but the pitch is still slightly above it: the last value written while
    // cooling stays in the mixer.
    EXPECT_GT(Pitch(), 0.0f);
    EXPECT_LT(Pitch(), 0.01f);
}

TEST_F(QuorilGunControllerTest, SwappingFollowersSmoothsBothForOneSecondAndEnablesTheChosenOne) {
    using NauroAR::Utilities::SmoothFollow;
    gun->StartSwapSmoothFollow(); // no followers: nothing
    EXPECT_FALSE(gun->IsSwappingSmoothFollow());
    auto* primary = engine::GameObject::Create("Primary")->AddComponent<SmoothFollow>();
    auto* secondary = engine::GameObject::Create("Secondary")->AddComponent<SmoothFollow>();
    // Both start unsmoothed, so a true seen later can only come from the swap.
    primary->smoothPosition = secondary->smoothPosition = false;
    gun->primarySmoothFollow = primary;
    gun->secondarySmoothFollow = secondary;
    gun->primaryTool = false;
    gun->StartSwapSmoothFollow();
    // No frame has been stepped since the call, so smoothing and the choice of follower take
    // effect at once; only switching the smoothing off waits.
    EXPECT_TRUE(primary->smoothPosition && secondary->smoothPosition);
    EXPECT_FALSE(primary->IsEnabled());
    EXPECT_TRUE(secondary->IsEnabled());
    // The two waits bracket the one second: at 0.9 s the swap still runs, at 1.1 s it is over.
    StepSeconds(0.9f);
    EXPECT_TRUE(gun->IsSwappingSmoothFollow());
    StepSeconds(0.2f);
    EXPECT_FALSE(gun->IsSwappingSmoothFollow());
    EXPECT_FALSE(primary->smoothPosition || secondary->smoothPosition);
}

} // namespace
