// The damage flash, damage particles, beam explosion, teleport effect and sudden appearance.
#include "EnemyTestSupport.h"

#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/ParticleSystem.h"
#include "game/effects/GlitchCameraEffect.h"

// Counts the times its effect object is switched on: a restart is an off and on again.
class EffectStartCounter : public engine::Component {
    NAURO_TYPE(EffectStartCounter, engine::Component)
public:
    // Tests compare with a count read just before the restart, since adding the counter to an
    // active object may already count as a start.
    int starts = 0;
    static void Describe(engine::TypeBuilder<EffectStartCounter>&) {}

protected:
    void OnEnable() override { ++starts; }
};

namespace nauro::test {
namespace {

class EnemyEffectsTest : public EnemyTest {
protected:
    engine::Renderer* RendererOf(Enemy* e) { return e->GetRenderer(); }
    Color Emission(Enemy* e) {
        engine::MaterialPropertyBlock block;
        // The fade is written to the renderer's property block, so the material's own colour would
        // not show it.
        RendererOf(e)->GetPropertyBlock(block);
        return block.GetColor("_Emission_color");
    }
    // A child effect object with a particle system, inactive like the templates keep it.
    GameObject* AddEffect(Enemy* e, const char* name) {
        auto* fx = GameObject::Create(name, &e->GetTransform());
        fx->AddComponent<engine::ParticleSystem>();
        fx->SetActive(false);
        // The effect sits one unit above its enemy; the position checks depend on this offset.
        fx->GetTransform().SetLocalPosition(Vector3(0, 1, 0));
        return fx;
    }
};

TEST_F(EnemyEffectsTest, AHitFadesTheEmissionOnceOnAFreeEnemy) {
    Enemy* enemy = MakeEnemy();
    enemy->damageColorSpeed = 2.0f; // half a second per fade
    // A stunned enemy would go on blinking; without the stun the fade runs once and ends.
    enemy->preventDefaultStun = true;
    auto* body = GameObject::Create("Body", &enemy->GetTransform());
    auto* renderer = body->AddComponent<engine::MeshRenderer>();
    engine::Material original, blank;
    renderer->SetSharedMaterial(&original);
    enemy->blankDamageMaterial = &blank;
    Activate(enemy);

    enemy->Damage(1);
    EXPECT_TRUE(enemy->ShowingVisualDamage());
    StepFrames(1);
    const Color first = Emission(enemy);
    // The fade starts from full and falls, so one frame later it is just below 1.
    EXPECT_LT(first.r, 1.0f);
    EXPECT_GT(first.r, 0.9f);
    EXPECT_FLOAT_EQ(first.a, 1.0f);
    // The keyword is switched on in the shared material itself, not in the property block.
    EXPECT_TRUE(original.IsKeywordEnabled("_EMISSION"));

    // A second hit during the fade does not restart it.
    StepFrames(10);
    const float midway = Emission(enemy).r;
    enemy->Damage(1);
    StepFrames(1);
    // A restarted fade would be back near 1 here, above the midway value.
    EXPECT_LT(Emission(enemy).r, midway);

    StepSeconds(0.5f);
    EXPECT_FALSE(enemy->ShowingVisualDamage());
    EXPECT_EQ(renderer->GetSharedMaterial(), &original);
}

TEST_F(EnemyEffectsTest, AStunnedEnemyBlinksBetweenTheMaterialsUntilFree) {
    Enemy* enemy = MakeFullEnemy();
    enemy->damageColorSpeed = 4.0f; // a quarter second per fade
    engine::Material* original = RendererOf(enemy)->GetSharedMaterial();
    enemy->Damage(1);
    ASSERT_TRUE(enemy->IsStunned());
    // Longer than one fade of 0.25 seconds: a free enemy would be done by now, but the stun keeps
    // the flash going.
    StepSeconds(0.3f);
    EXPECT_TRUE(enemy->ShowingVisualDamage());
    // Do not read the flag as the material now on the renderer: it is true just before the blank
    // one is seen and false once the original is back.
    EXPECT_TRUE(enemy->UsingOriginalMaterialForDamage());
    StepFrames(2);
    EXPECT_EQ(RendererOf(enemy)->GetSharedMaterial(), enemy->blankDamageMaterial);
    StepSeconds(0.25f);
    EXPECT_FALSE(enemy->UsingOriginalMaterialForDamage());
    EXPECT_EQ(RendererOf(enemy)->GetSharedMaterial(), original);

    enemy->SetStunned(false);
    // The release does not cut the flash off at once; this leaves time for the running fade to
    // finish, after which the original material must stay.
    StepSeconds(0.3f);
    EXPECT_FALSE(enemy->ShowingVisualDamage());
    EXPECT_EQ(RendererOf(enemy)->GetSharedMaterial(), original);
}

TEST_F(EnemyEffectsTest, WithoutABlankMaterialThereIsNoFlash) {
    Enemy* enemy = MakeEnemy();
    // The enemy does get a renderer, so the missing blank material is the only reason for having
    // no flash.
    GameObject::Create("Body", &enemy->GetTransform())->AddComponent<engine::MeshRenderer>();
    Activate(enemy);
    // Activation turns the option off, so the hit below has nothing to start.
    EXPECT_FALSE(enemy->showDamageColorChange);
    enemy->Damage(1);
    EXPECT_FALSE(enemy->ShowingVisualDamage());
}

TEST_F(EnemyEffectsTest, DamageParticlesFollowTheBeam) {
    Enemy* enemy = MakeEnemy();
    GameObject* fx = AddEffect(enemy, "DamageVFX");
    enemy->damageVFX = fx;
    Activate(enemy);
    auto* ps = fx->GetComponent<engine::ParticleSystem>();
    enemy->EnableDamageVFX();
    EXPECT_TRUE(fx->IsActiveSelf());
    EXPECT_TRUE(ps->emissionEnabled);
    enemy->DisableDamageVFX();
    // Switching the effect off stops new particles but leaves the object active.
    EXPECT_FALSE(ps->emissionEnabled);
    EXPECT_TRUE(fx->IsActiveSelf());
    // Switched off by hand so that the next check can only pass if the hit itself turns it on,
    // with no call to EnableDamageVFX.
    fx->SetActive(false);
    enemy->DamageNoAnimation(1, -1);
    EXPECT_TRUE(fx->IsActiveSelf());
}

TEST_F(EnemyEffectsTest, EffectsStartAtTheirReferenceAndStayThere) {
    Enemy* enemy = MakeEnemy();
    GameObject* boom = AddEffect(enemy, "Boom");
    enemy->beamExplosionVFX = boom;
    enemy->beamExplosionVFXTime = 1.0f;
    Activate(enemy);
    ASSERT_NE(enemy->GetBeamExplosionRef(), nullptr);
    EXPECT_EQ(enemy->GetBeamExplosionRef()->GetGameObject().name, "BeamExplosionRef");
    // Activation takes the effect out of the enemy's hierarchy and leaves a reference to mark its
    // place, which is why it can stay behind when the enemy moves.
    EXPECT_EQ(boom->GetTransform().GetParent(), nullptr);

    enemy->GetTransform().SetPosition(Vector3(5, 0, 0));
    enemy->PlayBeamExplosionVFX();
    EXPECT_TRUE(boom->IsActiveSelf());
    // The enemy's x of 5 plus the effect's height of 1 gives (5, 1, 0): the place is read when the
    // effect is played, not at activation.
    EXPECT_NEAR(glm::distance(boom->GetTransform().GetPosition(), Vector3(5, 1, 0)), 0.0f, 1e-5f);
    enemy->GetTransform().SetPosition(Vector3(9, 0, 0));
    StepSeconds(0.5f);
    EXPECT_NEAR(boom->GetTransform().GetPosition().x, 5.0f, 1e-5f);

    // A second play restarts it, where the enemy is now; the first routine's end still switches it off.
    auto* counter = boom->AddComponent<EffectStartCounter>();
    const int startsBefore = counter->starts;
    enemy->PlayBeamExplosionVFX();
    EXPECT_EQ(counter->starts, startsBefore + 1) << "switched off and on again";
    EXPECT_NEAR(boom->GetTransform().GetPosition().x, 9.0f, 1e-5f);
    // This is 1.1 seconds after the first play but only 0.6 after the second. With a time of 1
    // second, it is the first routine that switches the effect off.
    StepSeconds(0.6f);
    EXPECT_FALSE(boom->IsActiveSelf());

    enemy->GetGameObject().SetActive(false);
    // Switching the enemy off takes the effect back as its child, so the two stay together for the
    // next use.
    EXPECT_EQ(boom->GetTransform().GetParent(), &enemy->GetTransform());
}

TEST_F(EnemyEffectsTest, ASecondTeleportRestartsTheEffectAndItsTime) {
    Enemy* enemy = MakeEnemy();
    GameObject* tp = AddEffect(enemy, "Teleport");
    enemy->teleportVFX = tp;
    enemy->teleportVFXTime = 1.0f;
    Activate(enemy);
    enemy->PlayTeleportVFX();
    StepSeconds(0.6f);
    auto* counter = tp->AddComponent<EffectStartCounter>();
    const int startsBefore = counter->starts;
    enemy->PlayTeleportVFX();
    EXPECT_EQ(counter->starts, startsBefore + 1) << "switched off and on again";
    // Now 1.2 seconds after the first play, past its time of 1 second, yet the effect must still
    // be on. Unlike the beam explosion, a second teleport does away with the first one's end.
    StepSeconds(0.6f);
    EXPECT_TRUE(tp->IsActiveSelf());
    // Brings the second play to 1.1 seconds, past its own end.
    StepSeconds(0.5f);
    EXPECT_FALSE(tp->IsActiveSelf());
}

TEST_F(EnemyEffectsTest, SuddenAppearanceShowsTheObjectAnnouncesAndGlitches) {
    auto* camObject = GameObject::Create("Camera");
    camObject->tag = "MainCamera";
    camObject->AddComponent<engine::Camera>();
    auto* glitchImage = camObject->AddComponent<engine::DigitalGlitchEffect>();
    // The image effect starts disabled, so a glitch seen later comes from the enemy's call.
    glitchImage->SetEnabled(false);
    auto* glitch = camObject->AddComponent<GlitchCameraEffect>();

    Enemy* enemy = MakeEnemy();
    auto* scare = GameObject::Create("Scare", &enemy->GetTransform());
    scare->SetActive(false);
    enemy->scareObject = scare;
    enemy->scarePlayDigitalGlitch = true;
    enemy->scareGlitchDelay = 0.5f;
    enemy->scareGlitchDuration = 0.5f;
    Activate(enemy);

    BusRecorder bus;
    enemy->ActivateJumpScare();
    EXPECT_TRUE(scare->IsActiveSelf());
    EXPECT_EQ(bus.calls, (std::vector<std::string>{"Jumpscare:Ghost"}));
    // The object and the event come at once; only the glitch waits for its delay of 0.5 seconds.
    EXPECT_FALSE(glitch->IsGlitching());
    StepSeconds(0.55f);
    EXPECT_TRUE(glitch->IsGlitching());
    // At 1.15 seconds the delay and the duration, 0.5 each, are both over.
    StepSeconds(0.6f);
    EXPECT_FALSE(glitch->IsGlitching());

    // The enemy takes its scare object with it, wherever the player put it.
    scare->GetTransform().SetParent(&camObject->GetTransform());
    // The plain pointer must not be used once the object is destroyed; the Ref can still be asked
    // and then reads as false.
    engine::Ref<GameObject> scareRef(scare);
    engine::Destroy(&enemy->GetGameObject());
    // Destroy does not act at once as DestroyImmediate does, so the check needs frames to pass
    // first.
    StepFrames(2);
    EXPECT_FALSE(scareRef);
}

} // namespace
} // namespace nauro::test
