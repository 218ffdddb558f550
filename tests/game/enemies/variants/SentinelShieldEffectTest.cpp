// The sentinel's shield effect: particles and dark smoke while the beam hits it, a glow fading out after.
#include "VariantTestSupport.h"

#include "game/enemies/variants/SentinelShieldEffect.h"
#include "game/player/QuorilGun.h"

namespace nauro::test {
namespace {

// Raises the gun's hit event by hand and steps frames to follow the shield effect through its
// cycle. A hit on the shield's transform turns the particles on and the smoke's emission to 0 at
// once; the first frame without a hit turns the particles off and starts a glow that falls from
// the material's own emission to 0. The event is shared by all targets, so the effect has to
// filter by transform and stop listening when it is deactivated.
class SentinelShieldEffectTest : public VariantTest {
protected:
    void SetUp() override {
        VariantTest::SetUp();
        shield = GameObject::Create("Shield");
        auto* go = GameObject::Create("ShieldEffect");
        // The parent stays inactive until line-up is complete: the effect's references must be set
        // before activation, when it starts to work with them.
        go->SetActive(false);
        effectObject = GameObject::Create("Sparks", &go->GetTransform());
        effectObject->SetActive(false);
        particles = GameObject::Create("Burst", &go->GetTransform())->AddComponent<engine::ParticleSystem>();
        auto* inactive = GameObject::Create("Dust", &go->GetTransform());
        inactive->SetActive(false);
        hiddenParticles = inactive->AddComponent<engine::ParticleSystem>();
        auto* smokeObject = GameObject::Create("Smoke", &go->GetTransform());
        auto* smoke = smokeObject->AddComponent<engine::MeshRenderer>();
        auto material = std::make_unique<engine::Material>();
        // This 2 is the level each glow starts from, and the fade numbers in the tests below
        // derive from it.
        material->SetFloat("_Emission", 2.0f);
        smoke->SetSharedMaterial(material.get());
        sharedSmoke = material.get();
        // The renderer and `sharedSmoke` hold plain pointers, so the fixture keeps the material
        // alive; the pointer is taken before the move empties `material`.
        ownedAssets.push_back(std::move(material));
        effect = go->AddComponent<SentinelShieldEffect>();
        effect->effectObject = effectObject;
        effect->shieldTransform = &shield->GetTransform();
        effect->quadToCircleSmoke = smoke;
        go->SetActive(true);
    }
    void Hit(const Vector3& at) { QuorilGun::EventHitTargetAtPosition.Raise(&shield->GetTransform(), at); }

    GameObject* shield = nullptr;
    GameObject* effectObject = nullptr;
    engine::ParticleSystem* particles = nullptr;
    engine::ParticleSystem* hiddenParticles = nullptr;
    engine::Material* sharedSmoke = nullptr;
    SentinelShieldEffect* effect = nullptr;
};

TEST_F(SentinelShieldEffectTest, AHitBurstsAtThePointAndDarkensTheSmoke) {
    StepFrames(1);
    Hit(Vector3(0.0f, 0.0f, 3.0f));
    EXPECT_TRUE(effectObject->IsActiveSelf());
    EXPECT_TRUE(particles->emissionEnabled);
    EXPECT_TRUE(hiddenParticles->emissionEnabled) << "inactive systems are the shield's too";
    // No frame has run since the hit, so the smoke is darkened inside the event call itself.
    EXPECT_FLOAT_EQ(effect->SmokeEmission(), 0.0f);
    EXPECT_FALSE(effect->IsFading());
    EXPECT_NEAR(effect->GetTransform().GetForward().z, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(sharedSmoke->GetFloat("_Emission"), 2.0f) << "only the renderer's own copy changes";
    // The frame right after a hit still counts as hit; only the one after it can start the fade.
    StepFrames(1);
    EXPECT_TRUE(particles->emissionEnabled) << "hit in this frame";
}

TEST_F(SentinelShieldEffectTest, HitsOnOtherTargetsAreIgnored) {
    Hit(Vector3(0.0f));
    StepFrames(3);
    auto* other = GameObject::Create("Other");
    // Emission is forced on by hand after the first hit has run out. A frame without a counted hit
    // switches it off again, so it would stay on if either foreign raise were accepted.
    particles->emissionEnabled = true;
    QuorilGun::EventHitTargetAtPosition.Raise(&other->GetTransform(), Vector3(0.0f));
    QuorilGun::EventHitTargetAtPosition.Raise(nullptr, Vector3(0.0f));
    StepFrames(1);
    EXPECT_FALSE(particles->emissionEnabled);
}

TEST_F(SentinelShieldEffectTest, WithoutHitsTheGlowFadesOutInAboutASecond) {
    Hit(Vector3(0.0f, 0.0f, 1.0f));
    // The first frame uses up the hit. The second starts the fade and already takes one step of
    // it, 2 per second times the frame time.
    StepFrames(1);
    StepFrames(1);
    EXPECT_FALSE(particles->emissionEnabled);
    EXPECT_TRUE(effect->IsFading());
    EXPECT_NEAR(effect->SmokeEmission(), 2.0f - 2.0f * kFrameStep, 1e-4f);
    StepFrames(1);
    EXPECT_NEAR(effect->SmokeEmission(), 2.0f - 4.0f * kFrameStep, 1e-4f);
    // It falls to 0 in about a second; with no hit the next glow starts in the same frame (the smoke pulses).
    int frames = 2;
    float last = effect->SmokeEmission();
    // The bound of 120 frames ends the loop even if the emission never rises again.
    while (frames < 120) {
        StepFrames(1);
        ++frames;
        if (effect->SmokeEmission() > last) break;
        last = effect->SmokeEmission();
    }
    // At 60 frames a second each step takes 2/60 = 0.033, so 2 is used up after 60 steps and the
    // rise shows about one frame later. `last` then holds the lowest value seen, less than two
    // steps above 0.
    EXPECT_NEAR(frames, 61, 2);
    EXPECT_LT(last, 0.05f);
    EXPECT_TRUE(effect->IsFading());
}

TEST_F(SentinelShieldEffectTest, AFadeCutShortByAHitGlowsAgainOnceTheBeamLeaves) {
    Hit(Vector3(0.0f, 0.0f, 1.0f));
    StepFrames(2);
    // About 0.3 s into the fade the emission is near 1.4. Resuming from there after the new hit
    // would stay below the 1.5 checked at the end, so passing means the glow restarted from 2.
    StepSeconds(0.3f);
    ASSERT_TRUE(effect->IsFading());
    Hit(Vector3(0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(effect->IsFading());
    EXPECT_FLOAT_EQ(effect->SmokeEmission(), 0.0f);
    StepFrames(2);
    EXPECT_TRUE(effect->IsFading());
    EXPECT_GT(effect->SmokeEmission(), 1.5f);
}

TEST_F(SentinelShieldEffectTest, DeactivationStopsTheFadeAndTheListening) {
    Hit(Vector3(0.0f, 0.0f, 1.0f));
    StepFrames(2);
    ASSERT_TRUE(effect->IsFading());
    effect->GetGameObject().SetActive(false);
    EXPECT_FALSE(effect->IsFading());
    // The value is kept from before the hit: an effect still listening would set it to 0.
    const float emission = effect->SmokeEmission();
    Hit(Vector3(0.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(effect->SmokeEmission(), emission);
    EXPECT_FALSE(particles->emissionEnabled);
}

} // namespace
} // namespace nauro::test
